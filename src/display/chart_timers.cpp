#include "app/main_window.h"
#include "app/timer_handlers.h"

namespace rod::app {

// One-shot redraw timers: each disables itself, so a burst of scheduling yields one redraw.
void ChrtTmrTimer(MainWindow& mw) {
  SetTimerEnabled(mw, TimerId::kChrtTmr, false);
}

void ChrtAnTmrTimer(MainWindow& mw) {
  SetTimerEnabled(mw, TimerId::kChrtAnTmr, false);
}

}  // namespace rod::app
