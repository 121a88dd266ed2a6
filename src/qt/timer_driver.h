#pragma once
// The six timers of the core, driven by QTimer. After every handler the driver brings each
// QTimer in line with the table: a new wait starts only when the core started one.

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "app/timers.h"

namespace rod::qt {

class TimerDriver : public QObject {
 public:
  explicit TimerDriver(std::function<void(app::TimerId)> onTick, QObject* parent = nullptr);
  void Sync(const app::TimerTable& table);

 private:
  std::array<QTimer, app::kTimerCount> timers_;
  std::array<app::TimerState, app::kTimerCount> applied_{};
  std::array<bool, app::kTimerCount> known_{};
};

}  // namespace rod::qt
