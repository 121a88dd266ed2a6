#include "app/main_window.h"
#include "app/timer_handlers.h"

namespace rod::app {

// The link's timers. Until the socket is part of the core there is nothing to read, no
// traffic to watch and nothing to reconnect to.
void Timer_100HzTimer(MainWindow&) {}
void TimerDTestTimer(MainWindow&) {}
void TimerConnectTimer(MainWindow&) {}

}  // namespace rod::app
