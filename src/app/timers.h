#pragma once
// The six timers of the main window: the main loop of the application, as data.

#include <array>
#include <cstdint>

namespace rod::app {

struct MainWindow;

// Each timer keeps its control name on the form ("Timer_100Hz", ...); the receive loop's,
// named for 100 Hz, fires every 5 ms, so its id says what it does instead.
enum class TimerId : int {
  kReceiveLoop = 0,  // Timer_100Hz: the receive loop
  kTimerRdr,         // display tick
  kTimerDTest,       // loss-of-link watchdog
  kTimerConnect,     // automatic reconnection, only while the link is lost
  kChrtTmr,          // one-shot redraw of the charge-discharge chart
  kChrtAnTmr,        // one-shot redraw of the analysis chart
};
inline constexpr int kTimerCount = 6;

using TimerHandler = void (*)(MainWindow&);

struct TimerSpec {
  TimerId id;
  const char* name;
  int periodMs;
  bool enabledAtStart;
  TimerHandler handler;
};

// The timer table in the order above.
const std::array<TimerSpec, kTimerCount>& TimerSpecs();

// A timer's current state. `restarts` counts the moments its wait (re)started, so a front
// end that saw the same (enabled, period, restarts) has nothing to do.
struct TimerState {
  int periodMs = 0;
  bool enabled = false;
  std::uint64_t restarts = 0;
};

struct TimerTable {
  std::array<TimerState, kTimerCount> timers{};
  TimerState& operator[](TimerId id) { return timers[static_cast<std::size_t>(id)]; }
  const TimerState& operator[](TimerId id) const { return timers[static_cast<std::size_t>(id)]; }
};

// The table at start-up.
TimerTable InitialTimers();

// Enabling an enabled timer changes nothing; enabling a stopped one starts its wait.
void SetTimerEnabled(MainWindow& mw, TimerId id, bool enabled);
// A new period restarts the wait of an enabled timer; the same period changes nothing.
void SetTimerPeriod(MainWindow& mw, TimerId id, int periodMs);

// Arm the one-shot redraws: the same period on an armed timer keeps its pending tick;
// another period restarts the wait with it.
void ScheduleChartRedraw(MainWindow& mw, int periodMs);
void ScheduleAnalysisRedraw(MainWindow& mw, int periodMs);

// Runs the timer's handler (the front end calls this on each tick).
void FireTimer(MainWindow& mw, TimerId id);

}  // namespace rod::app
