/*
 * Holds the fixed list of six timers with their periods, start states and handlers, and derives
 * the initial table from it. Changes to the table count restarts, so a front end re-arms a timer
 * only when its wait really restarted.
 */
#include "app/timers.h"

#include "app/main_window.h"
#include "device_link/connection.h"
#include "device_link/receive_loop.h"
#include "display/charts.h"
#include "display/status_display.h"

namespace rod::app {

const std::array<TimerSpec, kTimerCount>& TimerSpecs() {
  // The form's handler of each timer (Timer_100HzTimer, ...) is the subsystem function at the
  // end of its entry. The redraws stop their own timer, so a burst of scheduling yields one
  // redraw.
  static const std::array<TimerSpec, kTimerCount> kSpecs = {{
      {TimerId::kReceiveLoop, "Timer_100Hz", 5, true, &link::ReceiveTick},
      {TimerId::kTimerRdr, "TimerRdr", 200, true, &display::TimerRdrTimer},
      {TimerId::kTimerDTest, "TimerDTest", 100, true, &link::WatchdogTick},
      {TimerId::kTimerConnect, "TimerConnect", 1000, false, &link::ReconnectTick},
      {TimerId::kChrtTmr, "ChrtTmr", 500, false, &display::ChartRedraw},
      {TimerId::kChrtAnTmr, "ChrtAnTmr", 1000, false, &display::AnalysisRedraw},
  }};
  return kSpecs;
}

TimerTable InitialTimers() {
  TimerTable table;
  for (const auto& entry : TimerSpecs()) {
    // A timer enabled at start begins with one restart and a disabled one with none: the
    // reconnection timer starts at period 1000, off, with 0 restarts.
    table[entry.id] =
        TimerState{entry.periodMs, entry.enabledAtStart, entry.enabledAtStart ? 1u : 0u};
  }
  return table;
}

void SetTimerEnabled(MainWindow& mw, TimerId id, bool enabled) {
  TimerState& t = mw.timers[id];
  if (t.enabled == enabled) return;
  t.enabled = enabled;
  if (enabled) ++t.restarts;
}

void SetTimerPeriod(MainWindow& mw, TimerId id, int periodMs) {
  TimerState& t = mw.timers[id];
  if (t.periodMs == periodMs) return;
  t.periodMs = periodMs;
  if (t.enabled) ++t.restarts;
}

namespace {
void Arm(MainWindow& mw, TimerId id, int periodMs) {
  // The period is set first. On a stopped timer the new period adds no restart and enabling adds
  // one. On a running timer with a new period the restart comes from SetTimerPeriod, and enabling
  // changes nothing.
  SetTimerPeriod(mw, id, periodMs);
  SetTimerEnabled(mw, id, true);
}
}  // namespace

void ScheduleChartRedraw(MainWindow& mw, int periodMs) {
  Arm(mw, TimerId::kChrtTmr, periodMs);
}

void ScheduleAnalysisRedraw(MainWindow& mw, int periodMs) {
  Arm(mw, TimerId::kChrtAnTmr, periodMs);
}

void FireTimer(MainWindow& mw, TimerId id) {
  // The entry is indexed by the id's value, so the list must keep the timers in id order.
  TimerSpecs()[static_cast<std::size_t>(id)].handler(mw);
}

}  // namespace rod::app
