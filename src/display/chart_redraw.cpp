/*
 * Builds the charge-discharge chart from the point buffer and applies the display tick's settings
 * to it. Both entry points find the chart kind from the combo text. ChartRedraw clears and refills
 * both series, choosing a time unit for time kinds. ChartApplySettings reads the scale edits into
 * mw.chart.scales and sets axes, titles, colours and markers on every call. It calls ChartRedraw
 * only when the combo's selection differs from the last one recorded.
 */
#include <algorithm>
#include <array>

#include "app/main_window.h"
#include "base/number_text.h"
#include "display/chart_axes.h"
#include "display/chart_kinds.h"
#include "display/charts.h"
#include "display/scale_edits.h"

namespace rod::display {

namespace {

constexpr int kValueAxisLabels = 12;  // a value axis is divided into about 12 labels

// A series whose quantity is kNone stays empty. A point is dropped when either coordinate has no
// value. x is divided by the time unit's divisor, which is 1 for kinds not plotted against time.
void AddPoints(ui::ChartSeries& series, ChartValue y, ChartValue x, double xDivisor,
               const std::vector<ChartPoint>& points) {
  if (y == ChartValue::kNone) return;
  for (const ChartPoint& p : points) {
    const auto yv = ChartValueOf(y, p);
    const auto xv = ChartValueOf(x, p);
    if (yv && xv) series.Add(*xv / xDivisor, *yv);
  }
}

// Null when the combo text matches no kind.
const ChartKind* ShownKind(const ui::Form& f) {
  const auto index = ChartKindIndex(f.ComboBChartCHDCH.Text());
  return index ? &ChartKindAt(*index) : nullptr;
}

ui::Colour ColourOf(const ChartColours& c, ChartValue v) {
  switch (v) {
    case ChartValue::kU:
      return c.u;
    case ChartValue::kI:
      return c.i;
    case ChartValue::kP:
      return c.p;
    case ChartValue::kR:
      return c.r;
    case ChartValue::kEsr:
      return c.esr;
    // kNone and kTime have no colour setting and fall back to black.
    default:
      return ui::kBlack;
  }
}

}  // namespace

void ChartRedraw(app::MainWindow& mw) {
  ui::Chart& chart = mw.form.ChartCHDCH;
  // The series are cleared before the kind is checked, so an unknown kind leaves an empty chart.
  chart.leftSeries.Clear();
  chart.rightSeries.Clear();
  // Stopping the redraw timer here means a redraw already scheduled does not run a second time.
  app::SetTimerEnabled(mw, app::TimerId::kChrtTmr, false);
  const ChartKind* kind = ShownKind(mw.form);
  if (!kind) return;
  const auto& points = mw.chart.buffer.points;
  double divisor = 1;
  if (kind->x == ChartValue::kTime) {
    // The newest point's time chooses the unit and the axis; an empty buffer counts as 0 s.
    const float newest = points.empty() ? 0.0f : points.back().time;
    const TimeUnit unit = TimeUnitFor(newest);
    divisor = unit.divisor;
    chart.bottom.title = unit.title;
    // When TimeAxisFor gives nothing, the bottom axis keeps its previous limits.
    if (const auto axis = TimeAxisFor(newest / divisor)) {
      chart.bottom.minimum = 0;
      chart.bottom.maximum = axis->maximum;
      chart.bottom.labelStep = axis->labelStep;
      chart.bottom.minorTicks = axis->minorTicks;
    }
  }
  AddPoints(chart.leftSeries, kind->leftY, kind->x, divisor, points);
  AddPoints(chart.rightSeries, kind->rightY, kind->x, divisor, points);
}

void ChartApplySettings(app::MainWindow& mw) {
  ui::Form& f = mw.form;
  ChartState& st = mw.chart;
  // The rows follow ChartQuantity order, kU to kEsr, because scales is indexed by the same
  // position.
  const std::array<ScaleEdits, 5> edits{{
      {&f.EditChartCHDCHUMin, &f.EditChartCHDCHUMax, -9999, 99999},
      {&f.EditChartCHDCHIMin, &f.EditChartCHDCHIMax, -99999, 999999},
      {&f.EditChartCHDCHPMin, &f.EditChartCHDCHPMax, -99999, 999999},
      {&f.EditChartCHDCHRMin, &f.EditChartCHDCHRMax, -99999, 999999},
      {&f.EditChartCHDCHEsrMin, &f.EditChartCHDCHEsrMax, -999999, 999999},
  }};
  for (std::size_t q = 0; q < edits.size(); ++q)
    st.scales[q] = ReadScalePair(edits[q]);

  ui::Chart& chart = f.ChartCHDCH;
  if (const ChartKind* kind = ShownKind(f)) {
    // Each value axis gets a twelfth of its span per label: 0 to 6 V gives a step of 0.5.
    SetAxisLimits(chart.left, st.scales[kind->leftScale], kValueAxisLabels);
    SetAxisLimits(chart.right, st.scales[kind->rightScale], kValueAxisLabels);
    if (kind->bottomScale)
      SetAxisLimits(chart.bottom, st.scales[*kind->bottomScale], kValueAxisLabels);
    chart.title = ChartTitle(*kind, mw.shell.chartObjectName);
    chart.left.title = kind->leftTitle;
    chart.right.title = kind->rightTitle;
    if (kind->bottomTitle) chart.bottom.title = kind->bottomTitle;
    // Against time both series are coloured; otherwise only the one that is drawn.
    if (kind->leftY != ChartValue::kNone)
      chart.leftSeries.colour = ColourOf(st.colours, kind->leftY);
    if (kind->rightY != ChartValue::kNone)
      chart.rightSeries.colour = ColourOf(st.colours, kind->rightY);
  }
  chart.leftSeries.markers = chart.rightSeries.markers = f.CheckB_ChrtPnts.checked;

  const ChartColours& c = st.colours;
  chart.background = c.background;
  chart.bottom.grid = chart.left.grid = chart.right.grid = c.grid;
  f.Panel_ClrUCh1.colour = c.u;
  f.Panel_ClrICh1.colour = c.i;
  f.Panel_ClrPCh1.colour = c.p;
  f.Panel_ClrRCh1.colour = c.r;
  f.Panel_ClrEsr.colour = c.esr;
  f.Panel_ClrGnd.colour = c.background;
  f.Panel_ClrGrid.colour = c.grid;

  // shownKind starts at -1, so the first tick always redraws. Later ticks redraw only when the
  // selection changes.
  if (f.ComboBChartCHDCH.itemIndex != st.shownKind) {
    st.shownKind = f.ComboBChartCHDCH.itemIndex;
    ChartRedraw(mw);
  }
}

}  // namespace rod::display
