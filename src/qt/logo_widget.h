#pragma once

#include <QWidget>

namespace rod::qt {

// The instrument's name plate on the settings page, drawn rather than loaded from a file.
class LogoWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace rod::qt
