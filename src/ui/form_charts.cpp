/*
 * Describes the "Графики" and "Анализ" pages. Each page gets a group holding a chart and a ".bmp"
 * button, and then a left-hand column of controls. The repeated rows are built from local tables
 * of records that carry a field's address, its name and its caption, and a loop advances a top or
 * left offset by a fixed pitch for each record. The order of a table therefore sets both the
 * on-screen order and the field each row fills. Every group is recorded before the controls that
 * name it as their parent.
 */
#include "ui/form_charts.h"

#include <array>

#include "ui/form.h"

namespace rod::ui {

// Geometry at the initial window size (PageControl 864 x 519); FormResize moves and sizes
// the chart groups from there. The controls of each page stand in a column left of its chart.

void DescribeChartsPage(Form& f, FormBuilder& b) {
  // Record throws std::logic_error unless an entry named TabSheet3 was recorded earlier.
  const std::string page = "TabSheet3";
  b.AddGroupBox(f.GroupBChartCHDCH, "GroupBChartCHDCH", page, {96, 0, 760, 490},
                " Графики заряда-разряда / развертки ");
  // Inset 5 px from the left and 14 px from the top of the 760 x 490 group: 5 + 751 = 756 leaves a
  // 4 px right margin, and 14 + 473 = 487 leaves 3 px at the bottom.
  Chart& chart = b.AddChart(f.ChartCHDCH, "ChartCHDCH", "GroupBChartCHDCH", {5, 14, 751, 473});
  chart.leftSeries = ChartSeries("SrsL");
  chart.rightSeries = ChartSeries("SrsR");
  chart.background = kChartBackground;
  // The chained assignment gives both vertical axes 4 minor ticks.
  chart.left.minorTicks = chart.right.minorTicks = 4;
  // Bottom right inside the chart area: 713 + 38 = 751 and 448 + 22 = 470.
  b.AddButton(f.ButtonChartCHDCHbmp, "ButtonChartCHDCHbmp", "GroupBChartCHDCH", {713, 448, 38, 22},
              ".bmp");

  // The items are copied from kChartKinds into the vector, and index 0 selects its first entry.
  b.AddComboBox(f.ComboBChartCHDCH, "ComboBChartCHDCH", page, {2, 4, 90, 21},
                {std::begin(kChartKinds), std::end(kChartKinds)}, 0);

  // Pairs each caption label with its colour panel, so that one loop places both on the same row.
  struct ColourRow {
    Label* label;
    const char* labelName;
    const char* caption;
    ColourPanel* panel;
    const char* panelName;
    Colour colour;
  };
  const std::array<ColourRow, 7> colours{{
      {&f.LabelClrUCh1, "LabelClrUCh1", "U(t), U(I):", &f.Panel_ClrUCh1, "Panel_ClrUCh1",
       kChartUColour},
      {&f.LabelClrICh1, "LabelClrICh1", "I(t), I(U):", &f.Panel_ClrICh1, "Panel_ClrICh1",
       kChartIColour},
      {&f.LabelClrPCh1, "LabelClrPCh1", "P(t):", &f.Panel_ClrPCh1, "Panel_ClrPCh1", kChartPColour},
      {&f.LabelClrRCh1, "LabelClrRCh1", "R(t):", &f.Panel_ClrRCh1, "Panel_ClrRCh1", kChartRColour},
      {&f.LabelClrEsr, "LabelClrEsr", "ESR:", &f.Panel_ClrEsr, "Panel_ClrEsr", kChartEsrColour},
      {&f.LabelClrGrid, "LabelClrGrid", "Сетка:", &f.Panel_ClrGrid, "Panel_ClrGrid", kChartGrid},
      {&f.LabelClrGnd, "LabelClrGnd", "Фон:", &f.Panel_ClrGnd, "Panel_ClrGnd", kChartBackground},
  }};
  // Rows start below the combo box (4 + 21 = 25) and step 16 px; the seventh row's top is 30 + 6 *
  // 16 = 126, and its panel ends at 140.
  int top = 30;
  for (const ColourRow& row : colours) {
    b.AddLabel(*row.label, row.labelName, page, {4, top + 1, 58, 14}, row.caption);
    b.AddColourPanel(*row.panel, row.panelName, page, {64, top, 26, 14}, row.colour);
    top += 16;
  }

  struct ScaleGroup {
    GroupBox* group;
    const char* groupName;
    const char* caption;
    Edit* max;
    const char* maxName;
    Edit* min;
    const char* minName;
    int maxLength;
  };
  // The last field is each pair of edits' maximum length, which grows from 5 for U to 8 for ESR.
  const std::array<ScaleGroup, 5> scales{{
      {&f.GroupB_ChrtU, "GroupB_ChrtU", " Шкала U, В ", &f.EditChartCHDCHUMax, "EditChartCHDCHUMax",
       &f.EditChartCHDCHUMin, "EditChartCHDCHUMin", 5},
      {&f.GroupB_ChrtI, "GroupB_ChrtI", " Шкала I, мА ", &f.EditChartCHDCHIMax,
       "EditChartCHDCHIMax", &f.EditChartCHDCHIMin, "EditChartCHDCHIMin", 6},
      {&f.GroupB_ChrtP, "GroupB_ChrtP", " Шкала P, мВт ", &f.EditChartCHDCHPMax,
       "EditChartCHDCHPMax", &f.EditChartCHDCHPMin, "EditChartCHDCHPMin", 6},
      {&f.GroupB_ChrtR, "GroupB_ChrtR", " Шкала R, Ом ", &f.EditChartCHDCHRMax,
       "EditChartCHDCHRMax", &f.EditChartCHDCHRMin, "EditChartCHDCHRMin", 7},
      {&f.GroupB_ChrtEsr, "GroupB_ChrtEsr", " Шкл ESR, Ом ", &f.EditChartCHDCHEsrMax,
       "EditChartCHDCHEsrMax", &f.EditChartCHDCHEsrMin, "EditChartCHDCHEsrMin", 8},
  }};
  top = 144;
  for (const ScaleGroup& s : scales) {
    b.AddGroupBox(*s.group, s.groupName, page, {2, top, 90, 56}, s.caption);
    // The upper limit above the lower one; either may hold the larger number.
    b.AddEdit(*s.max, s.maxName, s.groupName, {5, 14, 80, 19}, "", s.maxLength,
              KeyFilter::kDigitsPointMinus);
    // The lower limit sits 20 px below the upper one inside the same group and takes the same
    // length and filter.
    b.AddEdit(*s.min, s.minName, s.groupName, {5, 34, 80, 19}, "", s.maxLength,
              KeyFilter::kDigitsPointMinus);
    top += 56;
  }

  // Its 62 px height takes the column from 426 to 488, inside the page's 490.
  b.AddGroupBox(f.GroupB_ChartCHDCHSt, "GroupB_ChartCHDCHSt", page, {2, 426, 90, 62}, " Вид ");
  b.AddCheckBox(f.CheckB_ChrtPnts, "CheckB_ChrtPnts", "GroupB_ChartCHDCHSt", {6, 16, 80, 17},
                "Точки", false);
  b.AddButton(f.Button_ChrtCh1Clr, "Button_ChrtCh1Clr", "GroupB_ChartCHDCHSt", {5, 35, 80, 22},
              "Очистить");
}

namespace {

// One row per quantity; the left and right scales offer the same captions in the same order, so a
// single loop fills both groups.
struct QuantityRow {
  RadioButton* left;
  const char* leftName;
  RadioButton* right;
  const char* rightName;
  const char* caption;
};

}  // namespace

void DescribeAnalysisPage(Form& f, FormBuilder& b) {
  const std::string page = "TabSheetAnalysis";
  // Starts at x 111, to the right of the 105 px wide column at x 2.
  b.AddGroupBox(f.GroupBoxChartAn, "GroupBoxChartAn", page, {111, 0, 745, 441},
                " Графики изменения параметров Объектов в зависимости от числа циклов "
                "заряда-разряда ");
  // Inset 6 px on both sides: 6 + 733 = 739 of the group's 745.
  Chart& chart = b.AddChart(f.ChartAn, "ChartAn", "GroupBoxChartAn", {6, 14, 733, 424});
  chart.leftSeries = ChartSeries("SrsAnLCh1");
  chart.rightSeries = ChartSeries("SrsAnRCh1");
  chart.background = kChartBackground;
  chart.title = "Графики анализа";
  // The cycle axis of an empty memo until the first redraw.
  chart.bottom.title = "Циклы заряда-разряда";
  chart.bottom.labelFormat = "#,##0";
  // Ten cycles, with one label per cycle.
  chart.bottom.maximum = 10;
  chart.bottom.labelStep = 1;
  // Both vertical axes share one label format and tick count, and their labels start hidden.
  for (ChartAxis* axis : {&chart.left, &chart.right}) {
    axis->labelFormat = "#,##0.#######";
    axis->labelsVisible = false;
    axis->minorTicks = 4;
  }
  b.AddButton(f.ButtonChartAnBmp, "ButtonChartAnBmp", "GroupBoxChartAn", {697, 399, 38, 22},
              ".bmp");

  // The rows' order sets the buttons' top-to-bottom order in both groups; the "Нет" row comes
  // last.
  const std::array<QuantityRow, 10> quantities{{
      {&f.RadioBAnLESRa, "RadioBAnLESRa", &f.RadioBAnRESRa, "RadioBAnRESRa", "ESRa, Ohm"},
      {&f.RadioBAnLQ, "RadioBAnLQ", &f.RadioBAnRQ, "RadioBAnRQ", "Q, mAh"},
      {&f.RadioBAnLE, "RadioBAnLE", &f.RadioBAnRE, "RadioBAnRE", "E, mWh"},
      {&f.RadioBAnLC, "RadioBAnLC", &f.RadioBAnRC, "RadioBAnRC", "C, F"},
      {&f.RadioBAnLESRc, "RadioBAnLESRc", &f.RadioBAnRESRc, "RadioBAnRESRc", "ESRc, Ohm"},
      {&f.RadioBAnLESRd, "RadioBAnLESRd", &f.RadioBAnRESRd, "RadioBAnRESRd", "ESRd, Ohm"},
      {&f.RadioBAnLIlk, "RadioBAnLIlk", &f.RadioBAnRIlk, "RadioBAnRIlk", "Ilk, mA"},
      {&f.RadioBAnLEFq, "RadioBAnLEFq", &f.RadioBAnREFq, "RadioBAnREFq", "EFq, %"},
      {&f.RadioBAnLEFe, "RadioBAnLEFe", &f.RadioBAnREFe, "RadioBAnREFe", "EFe, %"},
      {&f.RadioBAnLNone, "RadioBAnLNone", &f.RadioBAnRNone, "RadioBAnRNone", "Нет"},
  }};
  // No button is checked at start: the operator picks the quantities.
  b.AddGroupBox(f.GroupBAnL, "GroupBAnL", page, {2, 0, 105, 166}, " Шкала слева ");
  // Placed 2 px below the left group, which ends at 166.
  b.AddGroupBox(f.GroupBAnR, "GroupBAnR", page, {2, 168, 105, 166}, " Шкала справа ");
  // Ten rows 15 px apart from 14: the last row starts at 149 and ends at 164, inside the group's
  // 166.
  int top = 14;
  for (const QuantityRow& q : quantities) {
    b.AddRadioButton(*q.left, q.leftName, "GroupBAnL", {6, top, 96, 15}, q.caption, false);
    b.AddRadioButton(*q.right, q.rightName, "GroupBAnR", {6, top, 96, 15}, q.caption, false);
    top += 15;
  }

  // Placed below the right scale group, which ends at 168 + 166 = 334.
  const std::string view = "GroupBAnSt";
  b.AddGroupBox(f.GroupBAnSt, view, page, {2, 337, 105, 100}, " Вид ");
  b.AddLabel(f.LabelClrAn, "LabelClrAn", view, {6, 15, 34, 14}, "Цвет:");
  b.AddColourPanel(f.Panel_ClrAnLCh1, "Panel_ClrAnLCh1", view, {40, 14, 28, 14},
                   kAnalysisLeftColour);
  b.AddColourPanel(f.Panel_ClrAnRCh1, "Panel_ClrAnRCh1", view, {72, 14, 28, 14},
                   kAnalysisRightColour);
  b.AddLabel(f.LabelClrAnGnd, "LabelClrAnGnd", view, {6, 32, 24, 14}, "Фон:");
  // The background and grid panels start with the same colours as on the charge-discharge page.
  b.AddColourPanel(f.Panel_ClrAnGnd, "Panel_ClrAnGnd", view, {30, 31, 18, 14}, kChartBackground);
  b.AddLabel(f.LabelClrAnGrid, "LabelClrAnGrid", view, {52, 32, 34, 14}, "Сетка:");
  b.AddColourPanel(f.Panel_ClrAnGrid, "Panel_ClrAnGrid", view, {84, 31, 16, 14}, kChartGrid);
  b.AddCheckBox(f.CheckB_AnChrtPnts, "CheckB_AnChrtPnts", view, {6, 48, 94, 16}, "Точки", false);
  b.AddCheckBox(f.CheckB_Clk0Hd, "CheckB_Clk0Hd", view, {6, 64, 94, 16}, "Скрыть Ц0", false);
  b.AddCheckBox(f.CheckB_Clk1Hd, "CheckB_Clk1Hd", view, {6, 80, 94, 16}, "Скрыть Ц1", false);

  const std::string scales = "GroupBoxAnSt";
  // Spans the page's width under the chart and holds the seven limit pairs side by side.
  b.AddGroupBox(f.GroupBoxAnSt, scales, page, {2, 440, 854, 48}, " Настройка вертикальных шкал ");
  struct ScalePair {
    Label* label;
    const char* labelName;
    const char* caption;
    Edit* first;
    const char* firstName;
    Edit* second;
    const char* secondName;
    int maxLength;
  };
  // Each quantity gets a label and two edits; the percentage quantities take 4 characters, the
  // others 7.
  const std::array<ScalePair, 7> pairs{{
      {&f.LabelAnESR, "LabelAnESR", "ESR,R", &f.Edit_AnESR1, "Edit_AnESR1", &f.Edit_AnESR2,
       "Edit_AnESR2", 7},
      {&f.LabelAnQ, "LabelAnQ", "Q,mAh", &f.Edit_AnQ1, "Edit_AnQ1", &f.Edit_AnQ2, "Edit_AnQ2", 7},
      {&f.LabelAnE, "LabelAnE", "E,mWh", &f.Edit_AnE1, "Edit_AnE1", &f.Edit_AnE2, "Edit_AnE2", 7},
      {&f.LabelAnC, "LabelAnC", "C,F", &f.Edit_AnC1, "Edit_AnC1", &f.Edit_AnC2, "Edit_AnC2", 7},
      {&f.LabelAnIlk, "LabelAnIlk", "Ilk,mA", &f.Edit_AnIlk1, "Edit_AnIlk1", &f.Edit_AnIlk2,
       "Edit_AnIlk2", 7},
      {&f.LabelAnEFq, "LabelAnEFq", "EFq,%", &f.Edit_AnEFq1, "Edit_AnEFq1", &f.Edit_AnEFq2,
       "Edit_AnEFq2", 4},
      {&f.LabelAnEFe, "LabelAnEFe", "EFe,%", &f.Edit_AnEFe1, "Edit_AnEFe1", &f.Edit_AnEFe2,
       "Edit_AnEFe2", 4},
  }};
  // Each pair is 121 px wide: a 38 px label, then edits at +38 and +78, ending at +116. The seven
  // pairs start at 8, 129, … 734, and the last ends at 850, inside the group's 854.
  int left = 8;
  for (const ScalePair& p : pairs) {
    b.AddLabel(*p.label, p.labelName, scales, {left, 20, 38, 14}, p.caption);
    b.AddEdit(*p.first, p.firstName, scales, {left + 38, 17, 38, 21}, "", p.maxLength,
              KeyFilter::kDigitsPointMinus);
    b.AddEdit(*p.second, p.secondName, scales, {left + 78, 17, 38, 21}, "", p.maxLength,
              KeyFilter::kDigitsPointMinus);
    left += 121;
  }
}

}  // namespace rod::ui
