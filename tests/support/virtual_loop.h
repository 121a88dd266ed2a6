#pragma once
// A virtual clock for the core: advancing it fires the due timers in time order, each handler
// to its end, and puts queued messages "on screen" the way a front end does. No test sleeps.

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/timer_scheduler.h"

namespace rod::testing {

class VirtualLoop {
 public:
  explicit VirtualLoop(app::MainWindow& mw);
  ~VirtualLoop();
  VirtualLoop(const VirtualLoop&) = delete;
  VirtualLoop& operator=(const VirtualLoop&) = delete;

  // Runs every timer due up to now + ms.
  void Advance(std::int64_t ms);
  // The process is held up (stopped, swapped out): the clock moves on by `ms` and no handler
  // runs. The next Advance fires what fell due meanwhile, late.
  void Stall(std::int64_t ms);
  // Runs an operator event (a click, an edit) as the front end would.
  template <class F>
  void Event(F&& handler) {
    handler(mw_);
    AfterHandler();
  }
  // The operator closes the message on screen.
  void CloseMessage();

  std::int64_t NowMs() const { return now_; }
  // Every message that was put on screen, in order.
  const std::vector<std::string>& MessagesShown() const { return shown_; }
  // Handlers run, by timer name, in order, while recordFired is set.
  const std::vector<std::string>& Fired() const { return fired_; }
  bool recordFired = false;
  // Keep only the last messages on screen: the operator closes each as soon as it appears.
  bool autoCloseMessages = true;

 private:
  void AfterHandler();
  app::MainWindow& mw_;
  app::TimerScheduler scheduler_;
  std::int64_t now_ = 0;
  std::vector<std::string> shown_;
  std::vector<std::string> fired_;
};

}  // namespace rod::testing
