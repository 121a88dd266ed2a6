#pragma once
// What a test that runs a command through the shell (popen, std::system) must say
// differently on POSIX and on Windows, where the shell is cmd.exe and the status the shell
// returns is the exit code itself.

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace rod::testing {

#ifdef _WIN32
inline constexpr const char* kDiscardStderr = " 2>NUL";
inline int ExitCodeOf(int status) {
  return status;
}
#else
inline constexpr const char* kDiscardStderr = " 2>/dev/null";
inline int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace rod::testing
