#pragma once
// Fires the core's timers on the wall clock, each handler to its end, and hands every
// message to a printer (a command line has no box to close: a message is closed once printed).

#include <chrono>
#include <functional>
#include <string>

#include "app/main_window.h"
#include "app/timer_scheduler.h"
#include "cli/tick_lateness.h"

namespace rod::cli {

class RealtimeLoop {
 public:
  using Printer = std::function<void(const app::Message&)>;
  RealtimeLoop(app::MainWindow& mw, Printer printMessage);
  // Writes the receive tick's lateness to ROD_TICK_LATENESS_FILE, when that is set.
  ~RealtimeLoop();
  RealtimeLoop(const RealtimeLoop&) = delete;
  RealtimeLoop& operator=(const RealtimeLoop&) = delete;

  // Runs the timers until `done` says so (checked after every handler) or `limit` has passed.
  // Returns true when `done` ended it.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

  // Runs an operator event, as the window would after a click.
  void Event(const std::function<void(app::MainWindow&)>& handler);

 private:
  std::int64_t NowMs() const;
  void AfterHandler();
  app::MainWindow& mw_;
  Printer print_;
  app::TimerScheduler scheduler_;
  std::chrono::steady_clock::time_point start_;
  TickLateness receiveLateness_;
};

}  // namespace rod::cli
