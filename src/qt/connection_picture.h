#pragma once

#include <QWidget>

namespace rod::qt {

// The calibration wizard's connection pictures, drawn rather than loaded: the instrument's
// terminals with a reference voltmeter on the (+) or the (-) terminal, or an ammeter in the
// current's path.
class ConnectionPicture : public QWidget {
 public:
  enum class Kind { kVoltmeterPlus, kVoltmeterMinus, kAmmeter };
  ConnectionPicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

}  // namespace rod::qt
