/*
 * Paints the calibration wizard's connection diagram on every repaint, scaling each shape to the
 * widget's current width and height. paintEvent draws the instrument box with its (+) and (-)
 * terminals, then either an ammeter wired in series between them or a voltmeter on one terminal
 * with a red supply lead on the other. DrawMeter draws the round meter face that both cases share.
 * The pen and font set on the painter carry over from one step to the next, so the order of the
 * drawing calls matters.
 */
#include "qt/connection_picture.h"

#include <QPainter>
#include <algorithm>

namespace rod::qt {

namespace {

// A round meter with its letter.
void DrawMeter(QPainter& p, QPointF centre, double radius, const QString& letter) {
  // Only the brush and font are set here; the pen stays as the caller left it, and the bold,
  // larger font stays on the painter afterwards.
  p.setBrush(QColor(255, 255, 240));
  p.drawEllipse(centre, radius, radius);
  QFont f = p.font();
  f.setBold(true);
  // The letter is 1.2 times the radius: a radius of 20 gives 24-pixel text.
  f.setPixelSize(static_cast<int>(radius * 1.2));
  p.setFont(f);
  p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
             Qt::AlignCenter, letter);
}

}  // namespace

void ConnectionPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = width(), h = height();
  p.fillRect(rect(), QColor(250, 250, 250));
  p.setPen(QPen(QColor(0, 0, 0), 1.5));

  // The instrument: a box with its two terminals along the bottom.
  const QRectF box(w * 0.08, h * 0.62, w * 0.84, h * 0.3);
  p.setBrush(QColor(210, 220, 235));
  p.drawRect(box);
  const QPointF plus(w * 0.28, box.top()), minus(w * 0.72, box.top());
  QFont small = font();
  // The terminal signs scale with the height but are never below 8 pixels. A 40-pixel-high widget
  // gives 6.4, which truncates to 6 and is raised to 8.
  small.setPixelSize(std::max(8, static_cast<int>(h * 0.16)));
  p.setFont(small);
  p.drawText(QRectF(plus.x() - 10, box.top(), 20, box.height()), Qt::AlignCenter, "+");
  p.drawText(QRectF(minus.x() - 10, box.top(), 20, box.height()), Qt::AlignCenter, "-");

  // The radius comes from the smaller side so the circle fits both ways: 300×200 gives 32.
  const double radius = std::min(w, h) * 0.16;
  const QPointF meter(w * 0.5, h * 0.24);
  p.setBrush(Qt::NoBrush);
  if (kind_ == Kind::kAmmeter) {
    // In series: from (+) through the ammeter back to (-).
    p.drawLine(plus, QPointF(plus.x(), meter.y()));
    // The wires stop at the circle's left and right edges, so the meter face fills the gap in the
    // loop.
    p.drawLine(QPointF(plus.x(), meter.y()), QPointF(meter.x() - radius, meter.y()));
    p.drawLine(QPointF(meter.x() + radius, meter.y()), QPointF(minus.x(), meter.y()));
    p.drawLine(QPointF(minus.x(), meter.y()), minus);
    DrawMeter(p, meter, radius, "A");
    return;
  }
  // The voltmeter on the terminal being calibrated, the supply across both terminals.
  const bool onPlus = kind_ == Kind::kVoltmeterPlus;
  const QPointF terminal = onPlus ? plus : minus;
  const QPointF at(terminal.x(), meter.y());
  p.setPen(QPen(QColor(0, 0, 0), 1.5));
  // The lead ends at the bottom of the meter circle, meter.y() + radius.
  p.drawLine(terminal, QPointF(terminal.x(), meter.y() + radius));
  DrawMeter(p, at, radius, "V");
  // The supply lead is drawn in red to set it apart from the meter wiring.
  p.setPen(QPen(QColor(200, 0, 0), 1.5));
  const QPointF other = onPlus ? minus : plus;
  p.drawLine(other, QPointF(other.x(), h * 0.45));
  // DrawMeter left its bold, larger font on the painter, so the small font is set again before the
  // label is drawn.
  p.setFont(small);
  p.drawText(QRectF(other.x() - 16, h * 0.28, 32, h * 0.16), Qt::AlignCenter, "БП");
}

}  // namespace rod::qt
