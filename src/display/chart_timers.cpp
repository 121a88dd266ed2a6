#include "app/main_window.h"
#include "app/timer_handlers.h"
#include "display/charts.h"

namespace rod::app {

// One-shot redraw timers: the redraws stop their timer, so a burst of scheduling yields one
// redraw.
void ChrtTmrTimer(MainWindow& mw) {
  display::ChartRedraw(mw);
}

void ChrtAnTmrTimer(MainWindow& mw) {
  display::AnalysisRedraw(mw);
}

}  // namespace rod::app
