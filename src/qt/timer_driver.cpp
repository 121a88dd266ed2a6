/*
 * Each timer id's timeout reports its own index, and Sync starts or stops a QTimer only where its
 * table row differs from the row last applied.
 */
#include "qt/timer_driver.h"

namespace rod::qt {

TimerDriver::TimerDriver(std::function<void(app::TimerId)> onTick, QObject* parent)
    : QObject(parent) {
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    timers_[i].setTimerType(Qt::PreciseTimer);
    const auto id = static_cast<app::TimerId>(i);
    connect(&timers_[i], &QTimer::timeout, this, [onTick, id] { onTick(id); });
  }
}

void TimerDriver::Sync(const app::TimerTable& table) {
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    const app::TimerState& t = table.timers[i];
    app::TimerState& seen = applied_[i];
    // A start on a running QTimer begins its wait anew, so unchanged rows are left alone; a
    // changed restarts value with the same period still restarts the wait.
    const bool same = known_[i] && seen.enabled == t.enabled && seen.periodMs == t.periodMs &&
                      seen.restarts == t.restarts;
    if (same) continue;
    if (t.enabled)
      timers_[i].start(t.periodMs);
    else
      timers_[i].stop();
    seen = t;
    known_[i] = true;
  }
}

}  // namespace rod::qt
