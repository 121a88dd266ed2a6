/*
 * Waits for a condition by running a nested event loop that ends when a handler makes it true or
 * the time limit runs out.
 */
#include "qt/window_front_end.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace rod::qt {

bool WindowFrontEnd::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done()) return true;
  QEventLoop loop;
  bool reached = false;
  QTimer timeout;
  timeout.setSingleShot(true);
  timeout.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  window_.SetAfterHandler([&] {
    if (!reached && done()) {
      reached = true;
      loop.quit();
    }
  });
  // QTimer takes int milliseconds, so longer limits are clamped to INT32_MAX.
  timeout.start(static_cast<int>(std::min<std::int64_t>(limit.count(), INT32_MAX)));
  loop.exec();
  window_.SetAfterHandler({});
  return reached || done();
}

}  // namespace rod::qt
