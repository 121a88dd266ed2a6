#pragma once
// A chart control drawn with QCustomPlot: a title, a bottom axis, a left and a right value
// axis, and two line series with optional circular markers. The widget mirrors the chart
// model; only what changed since the last mirror is touched, and one queued replot follows.

#include <QString>
#include <cstdint>

#include "ui/controls.h"

class QCustomPlot;
class QWidget;

namespace rod::qt {

// What the widget shows, to compare the model against.
struct ChartMirror {
  ChartMirror() {}  // NOLINT: not an aggregate, so an empty brace list builds it
  ui::Chart frame;  // everything but the points (its series hold none)
  std::uint64_t generation[2] = {0, 0};
  std::size_t points[2] = {0, 0};
  bool fresh = true;
};

QCustomPlot* CreateChartView(QWidget* parent);

// Brings the widget in line with the model.
void SyncChartView(QCustomPlot* plot, const ui::Chart& chart, ChartMirror& mirror);

// Writes the chart as drawn: PNG for a name ending in ".png", otherwise a Windows bitmap.
bool SaveChartView(QCustomPlot* plot, const QString& path);

}  // namespace rod::qt
