#pragma once
// Runs the --on-event command for each event without ever making the caller wait: each run
// happens on a thread of its own, which starts the command, waits for it and reaps it. At
// most one command per event kind runs at a time; an event of a kind whose command is still
// running is held, and a later one of that kind replaces it, so the newest state of every
// kind is always told (a slow mailer sees "link-lost" and then the latest news, not a queue
// of every flap) and a command that hangs costs one thread per kind at most.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alerts/event_kind.h"

namespace rod::alerts {

// Runs the command with the variables and waits for it; the exit code, or nothing with
// `error` set when it could not be started.
using Launcher = std::function<std::optional<int>(const std::vector<std::string>& command,
                                                  const Environment& env, std::string& error)>;

// The launcher of real programs (platform::RunChildAndWait).
Launcher ChildProcessLauncher();

class EventRunner {
 public:
  // `report` takes a line for the operator when a command cannot be started or fails
  // (standard error by default).
  EventRunner(std::vector<std::string> command, Launcher launch = ChildProcessLauncher(),
              std::function<void(const std::string&)> report = {});
  // Waits up to kExitWait for the commands still running or held; then leaves any that still
  // run to finish on their own.
  ~EventRunner();
  EventRunner(const EventRunner&) = delete;
  EventRunner& operator=(const EventRunner&) = delete;

  static constexpr std::chrono::seconds kExitWait{5};

  void Fire(EventKind kind, Environment env);

  // True once no command runs or waits, false when `limit` passed first.
  bool WaitUntilIdle(std::chrono::milliseconds limit);

  // Commands started so far, of one kind.
  std::size_t Started(EventKind kind) const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace rod::alerts
