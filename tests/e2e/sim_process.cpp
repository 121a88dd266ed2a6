#include "sim_process.h"

// What both systems share; the child process itself is process_posix.cpp's or
// process_windows.cpp's business.

namespace rod::testing {

SimProcess::~SimProcess() {
  Stop();
}

bool SimProcess::Start(const std::string& executable, const std::vector<std::string>& args) {
  // Another process may take the free port first: try a few.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::uint16_t port = FreeLoopbackPort();
    if (port != 0 && StartOn(executable, args, port)) return true;
  }
  return false;
}

}  // namespace rod::testing
