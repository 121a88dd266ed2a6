/*
 * POSIX versions of the console calls: argv is already the bytes as given, output needs no setup,
 * and the process is ended by raising SIGKILL.
 */
#include <unistd.h>

#include <csignal>

#include "platform/console.h"

namespace rod::platform {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseUtf8Output() {}

void UseCallersConsole() {}

bool StdoutIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

void KillThisProcess() {
  std::raise(SIGKILL);
  _exit(137);  // not reached: SIGKILL cannot be caught
}

}  // namespace rod::platform
