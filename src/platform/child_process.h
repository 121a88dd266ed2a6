#pragma once
// Runs another program and waits for it, without a shell. The caller's thread blocks until the
// program ends, so callers that must not wait (the alerts) call it from a thread of their own.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rod::platform {

// Runs `words[0]` (looked up on PATH when it names no folder) with the arguments `words[1..]`,
// in the environment of this process with `extra` (UTF-8 names and values) added or replacing
// variables of the same name. Its standard input is the null device; its standard output and
// error are this process's own. It inherits no other open file or socket of this process.
// Gives the exit code (a POSIX program killed by a signal: 128 + the signal), or nothing with
// `error` set when it could not be started.
std::optional<int> RunChildAndWait(const std::vector<std::string>& words,
                                   const std::vector<std::pair<std::string, std::string>>& extra,
                                   std::string& error);

}  // namespace rod::platform
