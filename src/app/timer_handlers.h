#pragma once
// The handlers of the timer table; each is defined by the subsystem that owns its work.

namespace rod::app {

struct MainWindow;

void Timer_100HzTimer(MainWindow& mw);   // device_link: receive loop
void TimerRdrTimer(MainWindow& mw);      // display: the display tick
void TimerDTestTimer(MainWindow& mw);    // device_link: loss-of-link watchdog
void TimerConnectTimer(MainWindow& mw);  // device_link: automatic reconnection
void ChrtTmrTimer(MainWindow& mw);       // display: charge-discharge chart redraw
void ChrtAnTmrTimer(MainWindow& mw);     // display: analysis chart redraw

}  // namespace rod::app
