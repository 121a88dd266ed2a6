/*
 * Provides the shared benchmark helpers. ScratchDir puts its directory under /dev/shm when that
 * exists and under the system temporary directory otherwise, and removes it both before creating
 * it and on destruction. ResidentKb reads the process's own status file. TypeProgram fills the
 * step rows in two passes, with a program refresh after each pass.
 */
#include "bench_support.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "app/main_window.h"
#include "test_program/program_refresh.h"

namespace rod::bench {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name) {
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  // The process id in the name keeps concurrent benchmark processes apart, and remove_all first
  // clears whatever an earlier process with the same id left behind.
  path_ = base / ("rod-bench-" + name + "-" + std::to_string(static_cast<long>(getpid())));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::int64_t ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      std::int64_t kb = 0;
      status >> kb;
      return kb;
    }
    // Skips the rest of a line whose key did not match; -1 below means VmRSS was never found, as
    // when the file cannot be read.
    status.ignore(1 << 16, '\n');
  }
  return -1;
}

bool TypeProgram(app::MainWindow& mw, const std::vector<Row>& rows, const std::string& cycles) {
  const program::LinkView idle{true, 1, 0};
  // Modes go in alone first so that the refresh below builds each row's unit lists before the unit
  // indices are set against them.
  for (const Row& r : rows)
    mw.form.StepRows[static_cast<std::size_t>(r.slot)].ComboBMd.itemIndex = r.mode;
  program::RefreshTestProgram(mw, idle);  // the unit lists of the modes
  for (const Row& r : rows) {
    ui::StepRowControls& c = mw.form.StepRows[static_cast<std::size_t>(r.slot)];
    c.EditVl.text = r.value;
    c.ComboBVl.itemIndex = r.valueUnit;
    c.EditPrm1.text = r.prm1;
    c.ComboBPrm1.itemIndex = r.prm1Unit;
    c.EditPrm2.text = r.prm2;
    c.ComboBPrm2.itemIndex = r.prm2Unit;
  }
  mw.form.Edit_Ch1ClkSt.text = cycles;
  program::RefreshTestProgram(mw, idle);
  // After the second refresh, a row whose slot still has no Description, or a cycle-count field
  // shown in red, counts as refused.
  for (const Row& r : rows)
    if (mw.program.steps.Slots[static_cast<std::size_t>(r.slot)].Description.empty()) return false;
  return mw.form.Edit_Ch1ClkSt.font != ui::kRed;
}

}  // namespace rod::bench
