#pragma once
// The operator's events on the two chart pages.

#include <functional>
#include <string>
#include <vector>

namespace rod::app {
struct MainWindow;
}

namespace rod::display {

// "Графики"
void Panel_ClrUCh1Click(app::MainWindow& mw);
void Panel_ClrICh1Click(app::MainWindow& mw);
void Panel_ClrPCh1Click(app::MainWindow& mw);
void Panel_ClrRCh1Click(app::MainWindow& mw);
void Panel_ClrEsrClick(app::MainWindow& mw);
void Panel_ClrGndClick(app::MainWindow& mw);
void Panel_ClrGridClick(app::MainWindow& mw);
void ComboBChartCHDCHChange(app::MainWindow& mw);
void CheckB_ChrtPntsClick(app::MainWindow& mw);
void Button_ChrtCh1ClrClick(app::MainWindow& mw);
void ButtonChartCHDCHbmpClick(app::MainWindow& mw);

// "Анализ": every radio button of both sides redraws.
void RadioBAnClick(app::MainWindow& mw);
void CheckB_AnClick(app::MainWindow& mw);  // "Точки", "Скрыть Ц0", "Скрыть Ц1"
void Panel_ClrAnLCh1Click(app::MainWindow& mw);
void Panel_ClrAnRCh1Click(app::MainWindow& mw);
void Panel_ClrAnGndClick(app::MainWindow& mw);
void Panel_ClrAnGridClick(app::MainWindow& mw);
void ButtonChartAnBmpClick(app::MainWindow& mw);

// The controls and their click (or change) handlers, for the event table.
struct ChartEvent {
  std::string control;
  bool change;  // false: a click
  void (*handler)(app::MainWindow&);
};
std::vector<ChartEvent> ChartEvents();

// What the chart pages need of the subsystems above them; app/wiring.cpp defines it: the
// settings file written (the charts' colours are settings).
void SaveSettings(app::MainWindow& mw);

}  // namespace rod::display
