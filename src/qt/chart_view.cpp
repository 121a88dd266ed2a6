#include "qt/chart_view.h"

#include <qcustomplot.h>

#include <cmath>

namespace rod::qt {

namespace {

constexpr double kMarkerSize = 5;  // a circle of radius 2 around the point
constexpr int kMarkerPixmap = 9;   // the circle, its pen and its antialiased edge
constexpr int kMostLabels = 200;   // a finer label step is left to the chart

QColor Q(ui::Colour c) {
  return QColor(c.r, c.g, c.b);
}

// Text that stays readable on the chart's background.
QColor TextOn(ui::Colour background) {
  const int luminance = (background.r * 299 + background.g * 587 + background.b * 114) / 1000;
  return luminance < 128 ? QColor(220, 224, 230) : QColor(20, 20, 20);
}

// Digits with blanks between thousands and at most `decimals` decimals, trailing zeros
// dropped ("#,##0.###" style formats).
QString GroupedNumber(double value, int decimals) {
  QString text = QString::number(value, 'f', decimals);
  if (decimals > 0 && text.contains('.')) {
    while (text.endsWith('0'))
      text.chop(1);
    if (text.endsWith('.')) text.chop(1);
  }
  if (text == "-0") text = "0";
  const bool negative = text.startsWith('-');
  if (negative) text.remove(0, 1);
  const qsizetype point = text.contains('.') ? text.indexOf('.') : text.size();
  for (qsizetype i = point - 3; i > 0; i -= 3)
    text.insert(i, QChar(0x2009));  // a thin blank
  return negative ? "-" + text : text;
}

// The label step, minor ticks and label format of one axis of the model.
class AxisTicker : public QCPAxisTicker {
 public:
  void Set(const ui::ChartAxis& axis) {
    step_ = axis.labelStep;
    minor_ = axis.minorTicks;
    decimals_ = 3;  // the chart's own format, "#,##0.###"
    if (axis.labelFormat == "#,##0") decimals_ = 0;
    if (axis.labelFormat == "#,##0.#######") decimals_ = 7;
  }

 protected:
  double getTickStep(const QCPRange& range) override {
    if (step_ > 0 && range.size() / step_ <= kMostLabels) return step_;
    return QCPAxisTicker::getTickStep(range);
  }
  int getSubTickCount(double) override { return minor_; }
  // Labels start at the axis minimum the operator typed, not at a multiple of the step.
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override {
    if (step_ <= 0 || tickStep != step_) return QCPAxisTicker::createTickVector(tickStep, range);
    QVector<double> ticks;
    const auto count = static_cast<int>(std::floor(range.size() / tickStep + 1e-9));
    for (int k = 0; k <= count; ++k)
      ticks << range.lower + k * tickStep;
    return ticks;
  }
  QString getTickLabel(double tick, const QLocale& locale, QChar format, int precision) override {
    if (std::fabs(tick) < 1e-12 * std::max(1.0, std::fabs(step_))) tick = 0;
    (void)locale, (void)format, (void)precision;
    return GroupedNumber(tick, decimals_);
  }

 private:
  double step_ = 0;
  int minor_ = 0;
  int decimals_ = 3;
};

QCPCurve* Series(QCustomPlot* plot, int index) {
  return static_cast<QCPCurve*>(plot->plottable(index));
}

QCPTextElement* Title(QCustomPlot* plot) {
  return static_cast<QCPTextElement*>(plot->plotLayout()->element(0, 0));
}

void SyncAxis(QCPAxis* axis, const ui::ChartAxis& now, const ui::ChartAxis* last) {
  if (!last || last->title != now.title) axis->setLabel(QString::fromStdString(now.title));
  if (!last || last->minimum != now.minimum || last->maximum != now.maximum)
    axis->setRange(now.minimum, now.maximum);
  if (!last || last->labelStep != now.labelStep || last->minorTicks != now.minorTicks ||
      last->labelFormat != now.labelFormat) {
    static_cast<AxisTicker*>(axis->ticker().data())->Set(now);
    axis->setSubTicks(now.minorTicks > 0);
  }
  if (!last || last->labelsVisible != now.labelsVisible) axis->setTickLabels(now.labelsVisible);
  if (!last || last->grid != now.grid) {
    axis->grid()->setPen(QPen(Q(now.grid), 0, Qt::SolidLine));
    axis->grid()->setSubGridPen(QPen(Q(now.grid), 0, Qt::DotLine));
  }
}

void SyncColours(QCustomPlot* plot, const ui::Chart& now) {
  const QColor back = Q(now.background);
  const QColor text = TextOn(now.background);
  plot->setBackground(back);
  plot->axisRect()->setBackground(back);
  Title(plot)->setTextColor(text);
  for (QCPAxis* axis : plot->axisRect()->axes()) {
    const QPen pen(text.darker(130), 1);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setSubTickPen(pen);
    axis->setTickLabelColor(text);
    axis->setLabelColor(text);
  }
}

// The marker circle drawn once into a pixmap that each point copies: 10000 antialiased
// circles drawn as paths took 25 ms of a redraw, their copies a small part of that. The chart
// places a pixmap by its size in device pixels, so with a device pixel ratio other than 1 the
// circles are drawn one by one.
QCPScatterStyle MarkerStyle(const QCustomPlot* plot, QColor colour, QColor fill) {
  const QCPScatterStyle circle(QCPScatterStyle::ssCircle, colour, fill, kMarkerSize);
  if (plot->bufferDevicePixelRatio() != 1) return circle;
  QPixmap pixmap(kMarkerPixmap, kMarkerPixmap);
  pixmap.fill(Qt::transparent);
  QCPPainter painter(&pixmap);
  painter.setAntialiasing(true);
  circle.applyTo(&painter, QPen());
  circle.drawShape(&painter, kMarkerPixmap / 2.0, kMarkerPixmap / 2.0);
  painter.end();
  return QCPScatterStyle(pixmap);
}

void SyncSeriesStyle(QCPCurve* curve, const ui::ChartSeries& s, ui::Colour background) {
  curve->setPen(QPen(Q(s.colour), 1.5));
  curve->setScatterStyle(s.markers ? MarkerStyle(curve->parentPlot(), Q(s.colour), Q(background))
                                   : QCPScatterStyle(QCPScatterStyle::ssNone));
}

// Adds the points the widget does not show yet, or all of them after a clear.
bool SyncPoints(QCPCurve* curve, const ui::ChartSeries& s, ChartMirror& m, int i) {
  const auto& pts = s.Points();
  const bool sameGeneration = !m.fresh && m.generation[i] == s.Generation();
  if (sameGeneration && m.points[i] == pts.size()) return false;
  const std::size_t from = sameGeneration && pts.size() > m.points[i] ? m.points[i] : 0;
  if (from == 0) curve->data()->clear();
  QVector<double> t, x, y;
  const auto n = static_cast<qsizetype>(pts.size() - from);
  t.reserve(n);
  x.reserve(n);
  y.reserve(n);
  for (std::size_t k = from; k < pts.size(); ++k) {
    t << static_cast<double>(k);
    x << pts[k].x;
    y << pts[k].y;
  }
  curve->addData(t, x, y, true);
  m.generation[i] = s.Generation();
  m.points[i] = pts.size();
  return true;
}

}  // namespace

QCustomPlot* CreateChartView(QWidget* parent) {
  auto* plot = new QCustomPlot(parent);
  plot->setNoAntialiasingOnDrag(true);
  plot->setInteractions({});  // no zoom, no pan, no selection
  plot->legend->setVisible(false);
  plot->plotLayout()->insertRow(0);
  auto* title = new QCPTextElement(plot, "", QFont(plot->font().family(), 9, QFont::Bold));
  plot->plotLayout()->addElement(0, 0, title);
  plot->yAxis2->setVisible(true);
  plot->xAxis2->setVisible(true);  // frames the plot area; no ticks or labels
  plot->xAxis2->setTicks(false);
  plot->xAxis2->setTickLabels(false);
  for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2}) {
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new AxisTicker));
    axis->grid()->setSubGridVisible(true);
    axis->grid()->setZeroLinePen(Qt::NoPen);
    axis->setPadding(4);
  }
  plot->yAxis2->grid()->setVisible(true);
  // Room below the plot, so the lowest label of the right axis stays clear of the ".bmp"
  // button that stands in the chart's bottom right corner.
  plot->axisRect()->setMinimumMargins(QMargins(0, 0, 0, 52));
  new QCPCurve(plot->xAxis, plot->yAxis);
  new QCPCurve(plot->xAxis, plot->yAxis2);
  return plot;
}

void SyncChartView(QCustomPlot* plot, const ui::Chart& now, ChartMirror& m) {
  const ui::Chart* last = m.fresh ? nullptr : &m.frame;
  bool changed = false;
  if (!last || last->title != now.title) {
    Title(plot)->setText(QString::fromStdString(now.title));
    changed = true;
  }
  if (!last || last->background != now.background) {
    SyncColours(plot, now);
    changed = true;
  }
  if (!last || last->bottom != now.bottom || last->left != now.left || last->right != now.right) {
    SyncAxis(plot->xAxis, now.bottom, last ? &last->bottom : nullptr);
    SyncAxis(plot->yAxis, now.left, last ? &last->left : nullptr);
    SyncAxis(plot->yAxis2, now.right, last ? &last->right : nullptr);
    changed = true;
  }
  const ui::ChartSeries* series[2] = {&now.leftSeries, &now.rightSeries};
  const ui::ChartSeries* lastSeries[2] = {last ? &last->leftSeries : nullptr,
                                          last ? &last->rightSeries : nullptr};
  for (int i = 0; i < 2; ++i) {
    const ui::ChartSeries& s = *series[i];
    const ui::ChartSeries* l = lastSeries[i];
    if (!l || l->colour != s.colour || l->markers != s.markers ||
        last->background != now.background) {
      SyncSeriesStyle(Series(plot, i), s, now.background);
      changed = true;
    }
    changed |= SyncPoints(Series(plot, i), s, m, i);
  }
  if (changed || m.fresh) {
    m.frame.title = now.title;
    m.frame.background = now.background;
    m.frame.bottom = now.bottom;
    m.frame.left = now.left;
    m.frame.right = now.right;
    for (int i = 0; i < 2; ++i) {
      ui::ChartSeries& f = i == 0 ? m.frame.leftSeries : m.frame.rightSeries;
      f.colour = series[i]->colour;
      f.markers = series[i]->markers;
    }
    m.fresh = false;
    // One replot per event-loop turn, whatever the number of changes: no flicker.
    plot->replot(QCustomPlot::rpQueuedReplot);
  }
}

bool SaveChartView(QCustomPlot* plot, const QString& path) {
  plot->replot(QCustomPlot::rpImmediateRefresh);
  if (path.endsWith(".png", Qt::CaseInsensitive)) return plot->savePng(path);
  return plot->saveBmp(path);
}

}  // namespace rod::qt
