#pragma once
// What the in-process benchmarks share: a scratch directory on a RAM-backed file system, the
// process's resident memory, and test programs typed into the step rows as an operator does.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rod::app {
struct MainWindow;
}

namespace rod::bench {

// A fresh directory under /dev/shm (the temporary directory when there is none), removed
// when the object goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Resident set size of this process, in KiB (VmRSS).
std::int64_t ResidentKb();

// One step row as typed: mode item, then value, parameter 1 and parameter 2 with their unit
// positions.
struct Row {
  int slot = 0;
  int mode = 0;
  const char* value = "";
  int valueUnit = 0;
  const char* prm1 = "";
  int prm1Unit = 0;
  const char* prm2 = "";
  int prm2Unit = 0;
};

// Types the rows and the cycle count and checks them as the step editor does with the
// instrument connected and idle; false when the editor refuses a row.
bool TypeProgram(app::MainWindow& mw, const std::vector<Row>& rows, const std::string& cycles);

}  // namespace rod::bench
