/*
 * Keeps one due time per timer. Sync re-arms any slot whose period or restart count changed, Next
 * picks the earliest armed slot, and Fired moves that slot on.
 */
#include "app/timer_scheduler.h"

namespace rod::app {

void TimerScheduler::Sync(const TimerTable& table, std::int64_t nowMs) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const TimerState& t = table.timers[i];
    Slot& s = slots_[i];
    if (!t.enabled) {
      s.armed = false;
      continue;
    }
    if (!s.armed || s.restarts != t.restarts || s.periodMs != t.periodMs) {
      s.armed = true;
      s.dueMs = nowMs + t.periodMs;
      s.periodMs = t.periodMs;
      s.restarts = t.restarts;
    }
  }
}

std::optional<TimerScheduler::Due> TimerScheduler::Next() const {
  std::optional<Due> best;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.armed && (!best || s.dueMs < best->atMs)) best = Due{static_cast<TimerId>(i), s.dueMs};
  }
  return best;
}

void TimerScheduler::Fired(TimerId id, std::int64_t nowMs) {
  Slot& s = slots_[static_cast<std::size_t>(id)];
  // A zero or negative period counts as 1 ms, so a fired timer always moves forward in time.
  const int period = s.periodMs > 0 ? s.periodMs : 1;
  s.dueMs += period;
  // With period 100, due at 1000 and fired at 1350, 1100 is already past, so the next tick is due
  // at 1450.
  if (s.dueMs < nowMs) s.dueMs = nowMs + period;
}

}  // namespace rod::app
