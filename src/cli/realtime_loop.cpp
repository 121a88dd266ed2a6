/*
 * Drives MainWindow's timers on the steady clock. The scheduler mirrors mw.timers and is resynced
 * after every handler. RunUntil sleeps until the next due timer or the deadline, fires that timer
 * and drains messages to the printer; Event runs a handler the same way. The receive timer's
 * lateness is collected and written to a file when the loop is destroyed.
 */
#include "cli/realtime_loop.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace rod::cli {

RealtimeLoop::RealtimeLoop(app::MainWindow& mw, Printer printMessage)
    : mw_(mw), print_(std::move(printMessage)), start_(std::chrono::steady_clock::now()) {
  // Syncs at construction so that timers already enabled on the window get due times measured from
  // start_.
  scheduler_.Sync(mw_.timers, NowMs());
}

RealtimeLoop::~RealtimeLoop() {
  const char* file = std::getenv("ROD_TICK_LATENESS_FILE");
  // When the variable is unset or empty, no report is written.
  if (file == nullptr || *file == 0) return;
  if (std::FILE* f = std::fopen(file, "w")) {
    std::fputs(receiveLateness_.Report().c_str(), f);
    std::fclose(f);
  }
}

std::int64_t RealtimeLoop::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

bool RealtimeLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // end is an absolute time in milliseconds since start_, so repeated sleeps cannot push the
  // deadline later.
  const std::int64_t end = NowMs() + limit.count();
  while (!done()) {
    // The scheduler is resynced on every pass, because done() or an earlier handler may have
    // enabled, disabled or retimed timers.
    scheduler_.Sync(mw_.timers, NowMs());
    const auto due = scheduler_.Next();
    // Sleeps until whichever comes first, the due timer or the deadline. A wake time already past
    // means no sleep.
    const std::int64_t wake = due ? std::min(due->atMs, end) : end;
    const std::int64_t now = NowMs();
    if (wake > now) std::this_thread::sleep_for(std::chrono::milliseconds(wake - now));
    // When no timer falls before the deadline, the loop returns done()'s answer once the deadline
    // has passed. If the sleep woke early, the loop goes around again.
    if (!due || due->atMs > end) {
      if (NowMs() >= end) return done();
      continue;
    }
    // Records the lateness in microseconds as the actual time minus the due time. For example, a
    // tick due at 1000 ms that fires at 1,002,300 µs adds 2300.
    if (due->id == app::TimerId::kReceiveLoop)
      receiveLateness_.Add(std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start_)
                               .count() -
                           due->atMs * 1000);
    // The scheduler learns that the timer fired before the handler runs. AfterHandler's Sync then
    // picks up whatever the handler changed in the timers.
    scheduler_.Fired(due->id, NowMs());
    app::FireTimer(mw_, due->id);
    AfterHandler();
  }
  // Reached only when done() was true at a check made after a handler, or before the first one.
  return true;
}

void RealtimeLoop::Event(const std::function<void(app::MainWindow&)>& handler) {
  handler(mw_);
  AfterHandler();
}

void RealtimeLoop::AfterHandler() {
  scheduler_.Sync(mw_.timers, NowMs());
  // Every message is printed and then closed, as the window's box would be, until none is left.
  // Closing one may let the next one through.
  while (auto message = app::TakeNextMessage(mw_)) {
    print_(*message);
    app::MessageClosed(mw_);
  }
}

}  // namespace rod::cli
