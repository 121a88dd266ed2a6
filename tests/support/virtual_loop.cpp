/*
 * Drives the core's timers from a virtual clock: Advance keeps syncing the scheduler with the
 * window's timers, firing the earliest due one and then showing queued messages, until nothing
 * falls due by the target time.
 */
#include "support/virtual_loop.h"

#include <algorithm>

#include "support/fake_host.h"

namespace rod::testing {

VirtualLoop::VirtualLoop(app::MainWindow& mw) : mw_(mw) {
  // Points a FakeHost's clock at this loop so ClockMs follows virtual time; other hosts are left
  // alone.
  if (auto* fake = dynamic_cast<FakeHost*>(&mw_.host)) fake->clockMs = &now_;
  scheduler_.Sync(mw_.timers, now_);
}

VirtualLoop::~VirtualLoop() {
  if (auto* fake = dynamic_cast<FakeHost*>(&mw_.host); fake && fake->clockMs == &now_)
    fake->clockMs = nullptr;
}

void VirtualLoop::Advance(std::int64_t ms) {
  const std::int64_t target = now_ + ms;
  for (;;) {
    // Syncing on every pass picks up timers the last handler started or stopped.
    scheduler_.Sync(mw_.timers, now_);
    const auto due = scheduler_.Next();
    if (!due || due->atMs > target) break;
    now_ = std::max(now_, due->atMs);  // later than due only after a Stall
    scheduler_.Fired(due->id, now_);
    if (recordFired) fired_.push_back(app::TimerSpecs()[static_cast<std::size_t>(due->id)].name);
    app::FireTimer(mw_, due->id);
    AfterHandler();
  }
  now_ = target;
}

void VirtualLoop::Stall(std::int64_t ms) {
  now_ += ms;
}

void VirtualLoop::AfterHandler() {
  scheduler_.Sync(mw_.timers, now_);
  while (auto text = app::TakeMessageToShow(mw_)) {
    shown_.push_back(*text);
    // With auto-close off the message stays until CloseMessage, which closes it and shows the
    // next.
    if (!autoCloseMessages) break;
    app::MessageClosed(mw_);
  }
}

void VirtualLoop::CloseMessage() {
  app::MessageClosed(mw_);
  AfterHandler();
}

}  // namespace rod::testing
