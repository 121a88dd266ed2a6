/*
 * Takes each "--on-event" and the word after it out of the argument list and splits that word into
 * the command. The other arguments go back in their order, and any usage error empties the
 * command.
 */
#include "alerts/on_event_option.h"

#include "alerts/command_line.h"

namespace rod::alerts {

OnEventOption TakeOnEventOption(std::vector<std::string>& args) {
  OnEventOption option;
  std::vector<std::string> rest;
  bool seen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--on-event") {
      rest.push_back(std::move(args[i]));
      continue;
    }
    // A repeated flag records the error but does not consume the word after it, which then stays
    // among the other arguments.
    if (seen) {
      option.error = "--on-event is given once";
    } else if (i + 1 >= args.size()) {
      option.error = "--on-event needs a command";
    } else {
      SplitCommand split = SplitCommandLine(args[++i]);
      if (split.error.empty())
        option.command = std::move(split.words);
      else
        option.error = "--on-event: " + split.error;
    }
    seen = true;
  }
  args = std::move(rest);
  if (!option.error.empty()) option.command.clear();
  return option;
}

}  // namespace rod::alerts
