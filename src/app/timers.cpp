#include "app/timers.h"

#include "app/main_window.h"
#include "app/timer_handlers.h"

namespace rod::app {

const std::array<TimerSpec, kTimerCount>& TimerSpecs() {
  static const std::array<TimerSpec, kTimerCount> kSpecs = {{
      {TimerId::kTimer100Hz, "Timer_100Hz", 5, true, &Timer_100HzTimer},
      {TimerId::kTimerRdr, "TimerRdr", 200, true, &TimerRdrTimer},
      {TimerId::kTimerDTest, "TimerDTest", 100, true, &TimerDTestTimer},
      {TimerId::kTimerConnect, "TimerConnect", 1000, false, &TimerConnectTimer},
      {TimerId::kChrtTmr, "ChrtTmr", 500, false, &ChrtTmrTimer},
      {TimerId::kChrtAnTmr, "ChrtAnTmr", 1000, false, &ChrtAnTmrTimer},
  }};
  return kSpecs;
}

TimerTable InitialTimers() {
  TimerTable table;
  for (const auto& entry : TimerSpecs()) {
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
  TimerSpecs()[static_cast<std::size_t>(id)].handler(mw);
}

}  // namespace rod::app
