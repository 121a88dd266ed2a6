#pragma once
// What a test that runs a command through the shell (popen, std::system) must say
// differently on POSIX and on Windows, where the shell is cmd.exe and the status the shell
// returns is the exit code itself.

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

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

// What a command run through the shell printed on its standard output, line by line without
// the line ends, and its exit code (-1 when it could not be started or did not exit).
struct CommandLines {
  int code = -1;
  std::vector<std::string> lines;
};

inline CommandLines RunForLines(const std::string& command) {
  CommandLines result;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return result;
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, p)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    result.lines.push_back(line);
  }
  result.code = ExitCodeOf(pclose(p));
  return result;
}

}  // namespace rod::testing
