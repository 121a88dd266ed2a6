/*
 * The runner and every worker thread share one Shared block through a shared_ptr. Under the mutex,
 * Fire either stores the event in its kind's held slot or marks the kind running and starts a
 * detached thread on Work. Work launches the command outside the lock, then, under the lock,
 * either takes any held event and runs again or clears the slot. busy counts the kinds that are
 * running, and the idle condition wakes WaitUntilIdle, which the destructor calls.
 */
#include "alerts/event_runner.h"

#include <array>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/child_process.h"

namespace rod::alerts {

struct EventRunner::Shared {
  std::vector<std::string> command;
  Launcher launch;
  std::function<void(const std::string&)> report;

  struct Slot {
    bool running = false;
    std::optional<Environment> held;  // the latest event that came while one ran
    // Counts every run begun for the kind, held events included; Started reads it.
    std::size_t started = 0;
  };
  mutable std::mutex mutex;
  std::condition_variable idle;
  std::array<Slot, kEventKindCount> slots;
  std::size_t busy = 0;  // kinds with a command running

  // The body of a kind's thread: runs the event, then whatever was held meanwhile.
  static void Work(std::shared_ptr<Shared> self, EventKind kind, Environment env) {
    Slot& slot = self->slots[static_cast<std::size_t>(kind)];
    for (;;) {
      std::string error;
      // Launching outside the lock lets Fire keep holding or replacing events while a command
      // runs.
      const std::optional<int> code = self->launch(self->command, env, error);
      if (!code)
        self->report("--on-event " + std::string(EventKeyword(kind)) + ": " + error);
      else if (*code != 0)
        self->report("--on-event " + std::string(EventKeyword(kind)) + ": " + self->command[0] +
                     " ended with exit code " + std::to_string(*code));
      std::lock_guard<std::mutex> lock(self->mutex);
      if (slot.held) {
        env = std::move(*slot.held);
        slot.held.reset();
        ++slot.started;
        // The kind stays running and busy stays unchanged while this same thread runs the held
        // event.
        continue;
      }
      slot.running = false;
      --self->busy;
      // busy drops only when a kind has nothing held, so WaitUntilIdle also waits for held events.
      self->idle.notify_all();
      return;
    }
  }
};

Launcher ChildProcessLauncher() {
  return [](const std::vector<std::string>& command, const Environment& env, std::string& error) {
    return platform::RunChildAndWait(command, env, error);
  };
}

EventRunner::EventRunner(std::vector<std::string> command, Launcher launch,
                         std::function<void(const std::string&)> report)
    : shared_(std::make_shared<Shared>()) {
  shared_->command = std::move(command);
  shared_->launch = std::move(launch);
  shared_->report = report ? std::move(report) : [](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
  };
}

EventRunner::~EventRunner() {
  WaitUntilIdle(kExitWait);
}

void EventRunner::Fire(EventKind kind, Environment env) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    Shared::Slot& slot = shared_->slots[static_cast<std::size_t>(kind)];
    if (slot.running) {
      slot.held = std::move(env);
      return;
    }
    slot.running = true;
    ++slot.started;
    // busy rises before the thread starts, so a WaitUntilIdle called right after Fire cannot see
    // zero too soon.
    ++shared_->busy;
  }
  // Detached: the thread keeps the shared state alive, so a command still running when the
  // runner goes (after kExitWait) leaves nothing dangling.
  try {
    std::thread(&Shared::Work, shared_, kind, std::move(env)).detach();
  } catch (const std::system_error& e) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // When no thread can be made, the kind is freed again so later events can start; this event is
    // only reported.
    shared_->slots[static_cast<std::size_t>(kind)].running = false;
    --shared_->busy;
    shared_->report("--on-event " + std::string(EventKeyword(kind)) + ": " + e.what());
  }
}

bool EventRunner::WaitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  return shared_->idle.wait_for(lock, limit, [&] { return shared_->busy == 0; });
}

std::size_t EventRunner::Started(EventKind kind) const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->slots[static_cast<std::size_t>(kind)].started;
}

}  // namespace rod::alerts
