/*
 * Routes the three timer handlers to the link: Timer_100Hz runs the receive tick, TimerDTest the
 * watchdog and TimerConnect the reconnection attempts.
 */
#include "app/main_window.h"
#include "app/timer_handlers.h"
#include "device_link/connection.h"
#include "device_link/receive_loop.h"

namespace rod::app {

void Timer_100HzTimer(MainWindow& mw) {
  link::ReceiveTick(mw);
}
void TimerDTestTimer(MainWindow& mw) {
  link::WatchdogTick(mw);
}
void TimerConnectTimer(MainWindow& mw) {
  link::ReconnectTick(mw);
}

}  // namespace rod::app
