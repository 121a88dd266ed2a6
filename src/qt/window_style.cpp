#include "qt/window_style.h"

#include <QPalette>
#include <QScreen>
#include <QStyleFactory>

namespace rod::qt {

void ApplyWindowStyle(QApplication& application) {
  application.setStyle(QStyleFactory::create("Fusion"));
  // Liberation Sans has the metrics of the narrow sans-serif the layout was drawn for; Arial,
  // which every Windows has, has the same metrics.
  QFont font;
  font.setFamilies({"Liberation Sans", "Arial"});
  font.setPixelSize(11);
  application.setFont(font);
  QPalette p = application.palette();
  p.setColor(QPalette::Window, QColor(236, 238, 241));
  p.setColor(QPalette::Button, QColor(244, 245, 247));
  p.setColor(QPalette::Base, QColor(255, 255, 255));
  p.setColor(QPalette::Highlight, QColor(48, 96, 160));
  application.setPalette(p);
  application.setStyleSheet(
      "QGroupBox { font-weight: bold; border: 1px solid #b8bec8; border-radius: 3px;"
      " margin-top: 7px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #20406a; }");
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace rod::qt
