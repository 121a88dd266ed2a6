#pragma once
// The --on-event COMMAND option, read the same way by the window and by rod-run.

#include <string>
#include <vector>

namespace rod::alerts {

struct OnEventOption {
  std::vector<std::string> command;  // empty: no --on-event
  std::string error;                 // a usage error to report at start
};

// Takes "--on-event COMMAND" (once at most) out of `args` and splits COMMAND; the other
// arguments stay in order for the front end's own options.
OnEventOption TakeOnEventOption(std::vector<std::string>& args);

}  // namespace rod::alerts
