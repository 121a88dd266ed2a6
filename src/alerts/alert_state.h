#pragma once
// The alerts' record, kept by the MainWindow as `mw.alerts`: the runner of the --on-event
// command (none without the option) and what has been told, so each event is told once when
// its state changes and not on every tick that sees it.

#include <cstdint>
#include <memory>
#include <string>

#include "alerts/event_runner.h"

namespace rod::alerts {

struct AlertState {
  std::unique_ptr<EventRunner> runner;
  bool linkLost = false;        // "link-lost" told, "link-back" not yet
  bool memoryOverflow = false;  // the flag as last seen
  // Per results file: lines are held after a failed attempt (its deferred rows do not count).
  bool rawStuck = false;
  bool cycleStuck = false;
  std::string stuckPath;  // the file told as unwritable; empty: none
  // The last failure told and when (the host's clock): rod-run closes each message at once,
  // so a file failing row after row queues its message again and again.
  std::string lastFailure;
  std::int64_t lastFailureMs = 0;
};

}  // namespace rod::alerts
