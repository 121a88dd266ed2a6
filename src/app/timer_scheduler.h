#pragma once
// Due times of the timer table on a clock that the caller owns. Front ends without a toolkit
// timer (rod-run's real-time loop, the tests' virtual clock) use it to fire the due timers in
// time order, each handler to its end.

#include <array>
#include <cstdint>
#include <optional>

#include "app/timers.h"

namespace rod::app {

class TimerScheduler {
 public:
  // Brings the due times in line with the table: a timer whose wait (re)started is due one
  // period from `nowMs`; a disabled timer is not due at all.
  void Sync(const TimerTable& table, std::int64_t nowMs);

  struct Due {
    TimerId id;
    std::int64_t atMs;
  };
  // The earliest due timer; timers due at the same moment come in table order.
  std::optional<Due> Next() const;

  // A timer fires at `nowMs`: its next tick is one period after the one due, or, when that is
  // already past (the process was held up), one period after now. Missed ticks are skipped,
  // not fired back to back, as the window's Qt timers do: a watchdog that counts ticks then
  // never counts more than the time that passed.
  void Fired(TimerId id, std::int64_t nowMs);

 private:
  struct Slot {
    bool armed = false;
    std::int64_t dueMs = 0;
    int periodMs = 0;
    std::uint64_t restarts = 0;
  };
  std::array<Slot, kTimerCount> slots_{};
};

}  // namespace rod::app
