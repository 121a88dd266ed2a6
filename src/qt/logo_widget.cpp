/*
 * Paints the name plate on each paint event: a rounded panel with a vertical blue gradient, a bold
 * title in its upper part and a wrapped caption below, both sized from the widget's height.
 */
#include "qt/logo_widget.h"

#include <QPainter>
#include <algorithm>

namespace rod::qt {

void LogoWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by one pixel on each side so the antialiased rounded edge stays inside the widget.
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0, QColor(32, 72, 128));
  fill.setColorAt(1, QColor(16, 40, 80));
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(r, 8, 8);

  QFont title = font();
  title.setBold(true);
  // A fifth of the height, never below 12 pixels: 100 pixels tall gives 20, 40 pixels tall gives
  // 12.
  title.setPixelSize(std::max(12, height() / 5));
  p.setFont(title);
  p.setPen(QColor(255, 255, 255));
  const QRectF top(r.left(), r.top() + r.height() * 0.12, r.width(), r.height() * 0.45);
  p.drawText(top, Qt::AlignCenter, "ЗЕМБА");

  QFont small = font();
  small.setPixelSize(std::max(9, height() / 11));
  p.setFont(small);
  p.setPen(QColor(200, 220, 245));
  const QRectF bottom(r.left() + 6, r.top() + r.height() * 0.55, r.width() - 12, r.height() * 0.4);
  p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             "Анализатор химических\nисточников тока");
}

}  // namespace rod::qt
