#pragma once
// One widget per row of the form description.

#include <QFrame>
#include <QWidget>

#include "ui/form_description.h"

namespace rod::qt {

// A colour panel the operator clicks to choose a colour.
class ColourSwatch : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

struct CreatedWidget {
  QWidget* widget = nullptr;     // the widget itself (geometry, visibility, enabling)
  QWidget* container = nullptr;  // where children go (a scroll box's inner area)
};

// Creates the widget of `entry` inside `parent` (for a tab sheet, `parent` is the QTabWidget).
CreatedWidget CreateWidget(const ui::FormEntry& entry, QWidget* parent);

}  // namespace rod::qt
