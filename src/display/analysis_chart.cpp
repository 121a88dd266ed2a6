/*
 * Draws each cycle's chosen quantities against cycle number from the rows of Memo_Ch1ClkRz.
 * AnalysisApplySettings reads the seven scale pairs into mw.analysis.scales, sets each value axis
 * and the title from its side's radio group, and copies the colours to the chart and its panels.
 * AnalysisRedraw clears both series, refills each side that has a quantity chosen, and fits the
 * cycle axis to the highest cycle found.
 */
#include <array>
#include <optional>
#include <string_view>

#include "app/main_window.h"
#include "base/number_text.h"
#include "display/chart_axes.h"
#include "display/charts.h"
#include "display/scale_edits.h"
#include "display/status_display.h"

namespace rod::display {

namespace {

constexpr int kValueAxisLabels = 10;
// A memo line is a cycle row only when the seven characters from position 9 equal this mark.
constexpr std::string_view kCycleRowMark = "   GNRL";

// One quantity of the analysis chart: its radio buttons, scale pair and cycle-row field.
struct Quantity {
  ui::RadioButton ui::Form::*left;
  ui::RadioButton ui::Form::*right;
  AnalysisScale scale;
  // Columns count from 1: ESRa at (44, 8) is read as line.substr(43, 8).
  std::size_t column, width;  // the field's first position (from 1) and width in the cycle row
  const char* axisTitle;
  const char* leftText;
  const char* rightText;
};

// Left texts end with a comma and right ones with a period, so Q on the left and C on the right
// give the title suffix " Q(N), C(N)."; the three ESR quantities share one scale slot.
const std::array<Quantity, 9> kQuantities{{
    {&ui::Form::RadioBAnLESRa, &ui::Form::RadioBAnRESRa, kScaleEsr, 44, 8, "ESRa, Ohm", " ESRa(N),",
     " ESRa(N)."},
    {&ui::Form::RadioBAnLQ, &ui::Form::RadioBAnRQ, kScaleQ, 52, 9, "Q, mAh", " Q(N),", " Q(N)."},
    {&ui::Form::RadioBAnLE, &ui::Form::RadioBAnRE, kScaleE, 61, 9, "E, mWh", " E(N),", " E(N)."},
    {&ui::Form::RadioBAnLC, &ui::Form::RadioBAnRC, kScaleC, 70, 9, "C, F", " C(N),", " C(N)."},
    {&ui::Form::RadioBAnLESRc, &ui::Form::RadioBAnRESRc, kScaleEsr, 79, 8, "ESRc, Ohm", " ESRc(N),",
     " ESRc(N)."},
    {&ui::Form::RadioBAnLESRd, &ui::Form::RadioBAnRESRd, kScaleEsr, 87, 8, "ESRd, Ohm", " ESRd(N),",
     " ESRd(N)."},
    {&ui::Form::RadioBAnLIlk, &ui::Form::RadioBAnRIlk, kScaleIlk, 95, 9, "Ilk, mA", " Ilk(N),",
     " Ilk(N)."},
    {&ui::Form::RadioBAnLEFq, &ui::Form::RadioBAnREFq, kScaleEFq, 104, 6, "EFq, %", " EFq(N),",
     " EFq(N)."},
    {&ui::Form::RadioBAnLEFe, &ui::Form::RadioBAnREFe, kScaleEFe, 110, 6, "EFe, %", " EFe(N),",
     " EFe(N)."},
}};

enum class Side { kLeft, kRight };

// What one side's radio group has chosen.
struct Choice {
  bool none = false;                   // "Нет"
  const Quantity* quantity = nullptr;  // nullptr with `none` or with no button checked
};

// The first checked quantity button in table order wins; otherwise only the side's "Нет" state is
// reported, so both fields empty means nothing is chosen.
Choice ChoiceOf(const ui::Form& f, Side side) {
  for (const Quantity& q : kQuantities)
    if ((f.*(side == Side::kLeft ? q.left : q.right)).checked) return {false, &q};
  const ui::RadioButton& none = side == Side::kLeft ? f.RadioBAnLNone : f.RadioBAnRNone;
  return {none.checked, nullptr};
}

// Empty when the line ends before `column`; otherwise substr stops at the line's end, so a
// 47-character line yields only 4 characters for column 44, width 8.
std::string_view Field(std::string_view line, std::size_t column, std::size_t width) {
  if (line.size() < column) return {};
  return line.substr(column - 1, width);
}

// "Нет" clears the title and, on the right, ends the suffix with a period; no choice at all leaves
// the title as it was.
void ApplySide(ui::ChartAxis& axis, const Choice& choice, const AnalysisState& st,
               std::string& suffix, Side side) {
  ScalePair limits;  // 0 and 0 for "Нет" and for no choice
  if (choice.quantity) {
    limits = st.scales[choice.quantity->scale];
    axis.title = choice.quantity->axisTitle;
    suffix += side == Side::kLeft ? choice.quantity->leftText : choice.quantity->rightText;
  } else if (choice.none) {
    axis.title.clear();
    if (side == Side::kRight) suffix += ".";
  }
  SetAxisLimits(axis, limits, kValueAxisLabels);
  // Both limits 0, as for "Нет" or no choice, hides the labels.
  axis.labelsVisible = limits.lower != 0 || limits.upper != 0;
}

// Adds the chosen field of every cycle row; returns the highest cycle seen, hidden ones too.
std::uint64_t AddCycleRows(const app::MainWindow& mw, const Quantity& q, ui::ChartSeries& series) {
  const ui::Form& f = mw.form;
  std::uint64_t highest = 0;
  for (const std::string& line : f.Memo_Ch1ClkRz.Lines()) {
    if (Field(line, 9, kCycleRowMark.size()) != kCycleRowMark) continue;
    const auto cycle = ParseInteger(Field(line, 1, 8));
    const auto value = ParseNumber(Field(line, q.column, q.width));
    // Rows whose cycle or value fails to parse, or whose cycle is negative, add no point and do
    // not count toward the highest cycle.
    if (!cycle || !value || *cycle < 0) continue;
    const bool hidden =
        (f.CheckB_Clk0Hd.checked && *cycle == 0) || (f.CheckB_Clk1Hd.checked && *cycle == 1);
    if (!hidden) series.Add(static_cast<double>(*cycle), *value);
    // Hidden rows still count here, so hiding cycles 0 and 1 leaves the axis length unchanged.
    highest = std::max(highest, static_cast<std::uint64_t>(*cycle));
  }
  return highest;
}

}  // namespace

void AnalysisApplySettings(app::MainWindow& mw) {
  ui::Form& f = mw.form;
  AnalysisState& st = mw.analysis;
  // Entry i fills st.scales[i], the slot a Quantity's scale names, so this order and the scale
  // constants must agree.
  const std::array<ScaleEdits, 7> edits{{
      {&f.Edit_AnESR1, &f.Edit_AnESR2, 0, 99999999},
      {&f.Edit_AnQ1, &f.Edit_AnQ2, -999999999999, 9999999999999},
      {&f.Edit_AnE1, &f.Edit_AnE2, -999999999999, 9999999999999},
      {&f.Edit_AnC1, &f.Edit_AnC2, 0, 9999999999},
      {&f.Edit_AnIlk1, &f.Edit_AnIlk2, -999999999999, 9999999999999},
      {&f.Edit_AnEFq1, &f.Edit_AnEFq2, -999999999999, 9999999999999},
      {&f.Edit_AnEFe1, &f.Edit_AnEFe2, 0, 9999999999999},
  }};
  for (std::size_t i = 0; i < edits.size(); ++i)
    st.scales[i] = ReadScalePair(edits[i]);

  ui::Chart& chart = f.ChartAn;
  std::string suffix;
  ApplySide(chart.left, ChoiceOf(f, Side::kLeft), st, suffix, Side::kLeft);
  ApplySide(chart.right, ChoiceOf(f, Side::kRight), st, suffix, Side::kRight);
  const std::string& name = mw.shell.analysisObjectName;
  chart.title =
      name.empty() ? "Графики анализа" + suffix : "Объект: " + name + ". Графики анализа" + suffix;

  chart.leftSeries.markers = chart.rightSeries.markers = f.CheckB_AnChrtPnts.checked;
  const AnalysisColours& c = st.colours;
  chart.background = c.background;
  chart.bottom.grid = chart.left.grid = chart.right.grid = c.grid;
  chart.leftSeries.colour = c.left;
  chart.rightSeries.colour = c.right;
  f.Panel_ClrAnLCh1.colour = c.left;
  f.Panel_ClrAnRCh1.colour = c.right;
  f.Panel_ClrAnGnd.colour = c.background;
  f.Panel_ClrAnGrid.colour = c.grid;
}

void AnalysisRedraw(app::MainWindow& mw) {
  ui::Chart& chart = mw.form.ChartAn;
  chart.leftSeries.Clear();
  chart.rightSeries.Clear();
  app::SetTimerEnabled(mw, app::TimerId::kChrtAnTmr, false);
  TimerRdrTimer(mw);

  std::uint64_t highest = 0;
  // With no quantity on either side highest stays 0, giving the smallest cycle axis, 0 to 10 in
  // steps of 1.
  if (const Choice left = ChoiceOf(mw.form, Side::kLeft); left.quantity)
    highest = std::max(highest, AddCycleRows(mw, *left.quantity, chart.leftSeries));
  if (const Choice right = ChoiceOf(mw.form, Side::kRight); right.quantity)
    highest = std::max(highest, AddCycleRows(mw, *right.quantity, chart.rightSeries));

  // Example: highest cycle 37 gets the first threshold above it, 38, with labels every 2 and one
  // minor tick.
  const AxisScale axis = CycleAxisFor(highest);
  chart.bottom.minimum = 0;
  chart.bottom.maximum = axis.maximum;
  chart.bottom.labelStep = axis.labelStep;
  chart.bottom.minorTicks = axis.minorTicks;
}

}  // namespace rod::display
