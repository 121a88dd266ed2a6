/*
 * Handles the operator's clicks and changes on the charge-discharge and analysis chart pages, and
 * lists those handlers by control name. The colour panels share two helpers that take a pointer to
 * the colour member to edit, so one routine serves every colour field. The dialog edits that field
 * in place; the helper then refreshes the display, saves the settings and redraws. The two picture
 * buttons share one save path, which needs a host that draws charts. ChartEvents builds the table
 * that pairs each control name with its handler.
 */
#include "display/chart_handlers.h"

#include "app/main_window.h"
#include "app/messages.h"
#include "app/timer_handlers.h"
#include "display/charts.h"
#include "run_engine/run_hooks.h"

namespace rod::display {

namespace {

// Asks for a colour; true when the operator confirmed one (stored in `colour`).
bool ChooseColour(app::MainWindow& mw, ui::Colour& colour) {
  // The dialog opens on the current colour. An empty result means the operator cancelled, and the
  // stored colour is then left as it was.
  const auto chosen = mw.host.ColourDialog(colour);
  if (!chosen) return false;
  colour = *chosen;
  return true;
}

// which picks the field: &ChartColours::esr makes the dialog edit mw.chart.colours.esr directly.
// On cancel nothing is refreshed, saved or redrawn.
void ChartColourClick(app::MainWindow& mw, ui::Colour ChartColours::*which) {
  if (!ChooseColour(mw, mw.chart.colours.*which)) return;
  app::TimerRdrTimer(mw);
  engine::SaveSettingsNow(mw);
  ChartRedraw(mw);
}

// The same sequence for the analysis chart's colours, except that the redraw comes before the
// settings are saved.
void AnalysisColourClick(app::MainWindow& mw, ui::Colour AnalysisColours::*which) {
  if (!ChooseColour(mw, mw.analysis.colours.*which)) return;
  app::TimerRdrTimer(mw);
  AnalysisRedraw(mw);
  engine::SaveSettingsNow(mw);
}

// Writes a chart as drawn to the file the operator names. Only a window draws charts.
void SaveChartPicture(app::MainWindow& mw, std::string_view chart) {
  // Checked before any dialog, so a host that cannot draw charts shows the failure message without
  // asking for a file.
  if (!mw.host.DrawsCharts()) {
    app::ShowMessage(mw, app::MessageKind::kFailure,
                     "  Изображение графиков сохраняется только в окне программы!");
    return;
  }
  const std::string path =
      mw.host.SaveFileDialog({"Выбор файла для сохранения графиков",
                              "Рисунок (*.bmp)|*.bmp|Рисунок PNG (*.png)|*.png", "bmp", ""});
  // An empty path is taken as a cancelled dialog and ends quietly, with no message.
  if (path.empty()) return;
  // The host writes the named chart control ("ChartCHDCH" or "ChartAn") to the path. Only a false
  // result produces the failure message.
  if (!mw.host.SaveChartPicture(chart, path))
    app::ShowMessage(mw, app::MessageKind::kFailure,
                     "  Изображение графиков сохранить не удалось!");
}

}  // namespace

void Panel_ClrUCh1Click(app::MainWindow& mw) {
  ChartColourClick(mw, &ChartColours::u);
}
void Panel_ClrICh1Click(app::MainWindow& mw) {
  ChartColourClick(mw, &ChartColours::i);
}
void Panel_ClrPCh1Click(app::MainWindow& mw) {
  ChartColourClick(mw, &ChartColours::p);
}
void Panel_ClrRCh1Click(app::MainWindow& mw) {
  ChartColourClick(mw, &ChartColours::r);
}
void Panel_ClrEsrClick(app::MainWindow& mw) {
  ChartColourClick(mw, &ChartColours::esr);
}
void Panel_ClrGndClick(app::MainWindow& mw) {
  ChartColourClick(mw, &ChartColours::background);
}
void Panel_ClrGridClick(app::MainWindow& mw) {
  ChartColourClick(mw, &ChartColours::grid);
}

void ComboBChartCHDCHChange(app::MainWindow& mw) {
  app::TimerRdrTimer(mw);
  ChartRedraw(mw);
  engine::SaveSettingsNow(mw);
  ChartRedraw(mw);
}

void CheckB_ChrtPntsClick(app::MainWindow& mw) {
  ChartRedraw(mw);
}

void Button_ChrtCh1ClrClick(app::MainWindow& mw) {
  ChartClear(mw);
}

void ButtonChartCHDCHbmpClick(app::MainWindow& mw) {
  SaveChartPicture(mw, "ChartCHDCH");
}

void RadioBAnClick(app::MainWindow& mw) {
  AnalysisRedraw(mw);
}

void CheckB_AnClick(app::MainWindow& mw) {
  AnalysisRedraw(mw);
}

void Panel_ClrAnLCh1Click(app::MainWindow& mw) {
  AnalysisColourClick(mw, &AnalysisColours::left);
}
void Panel_ClrAnRCh1Click(app::MainWindow& mw) {
  AnalysisColourClick(mw, &AnalysisColours::right);
}
void Panel_ClrAnGndClick(app::MainWindow& mw) {
  AnalysisColourClick(mw, &AnalysisColours::background);
}
void Panel_ClrAnGridClick(app::MainWindow& mw) {
  AnalysisColourClick(mw, &AnalysisColours::grid);
}

void ButtonChartAnBmpClick(app::MainWindow& mw) {
  SaveChartPicture(mw, "ChartAn");
}

// Nineteen fixed entries, of which only ComboBChartCHDCH is marked as a change; every other entry
// is a click. Three check boxes share CheckB_AnClick.
std::vector<ChartEvent> ChartEvents() {
  std::vector<ChartEvent> e{
      {"Panel_ClrUCh1", false, &Panel_ClrUCh1Click},
      {"Panel_ClrICh1", false, &Panel_ClrICh1Click},
      {"Panel_ClrPCh1", false, &Panel_ClrPCh1Click},
      {"Panel_ClrRCh1", false, &Panel_ClrRCh1Click},
      {"Panel_ClrEsr", false, &Panel_ClrEsrClick},
      {"Panel_ClrGnd", false, &Panel_ClrGndClick},
      {"Panel_ClrGrid", false, &Panel_ClrGridClick},
      {"ComboBChartCHDCH", true, &ComboBChartCHDCHChange},
      {"CheckB_ChrtPnts", false, &CheckB_ChrtPntsClick},
      {"Button_ChrtCh1Clr", false, &Button_ChrtCh1ClrClick},
      {"ButtonChartCHDCHbmp", false, &ButtonChartCHDCHbmpClick},
      {"CheckB_AnChrtPnts", false, &CheckB_AnClick},
      {"CheckB_Clk0Hd", false, &CheckB_AnClick},
      {"CheckB_Clk1Hd", false, &CheckB_AnClick},
      {"Panel_ClrAnLCh1", false, &Panel_ClrAnLCh1Click},
      {"Panel_ClrAnRCh1", false, &Panel_ClrAnRCh1Click},
      {"Panel_ClrAnGnd", false, &Panel_ClrAnGndClick},
      {"Panel_ClrAnGrid", false, &Panel_ClrAnGridClick},
      {"ButtonChartAnBmp", false, &ButtonChartAnBmpClick},
  };
  // The analysis radio buttons follow one naming pattern. Two sides times ten quantities add 20
  // entries, making 39 in all. For example, "RadioBAn" + "L" + "ESRa" gives "RadioBAnLESRa", and
  // every one of them calls RadioBAnClick.
  for (const char* side : {"L", "R"})
    for (const char* q : {"ESRa", "Q", "E", "C", "ESRc", "ESRd", "Ilk", "EFq", "EFe", "None"})
      e.push_back({std::string("RadioBAn") + side + q, false, &RadioBAnClick});
  return e;
}

}  // namespace rod::display
