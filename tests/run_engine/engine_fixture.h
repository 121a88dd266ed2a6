#pragma once
// A main window on the tests' host with the run engine's files in a scratch directory: the
// operator's choices, points handed to the intake, and the files read back.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/text_file.h"
#include "run_engine/measurement_point.h"
#include "run_engine/point_intake.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::engine::test {

namespace fs = std::filesystem;

// A point as the instrument would send it; the time is rounded to whole ticks.
inline MeasurementPoint Point(std::uint8_t mode, double seconds, std::uint32_t cycle, double u,
                              double i, double du = 0, std::uint8_t period = 0,
                              std::uint8_t pulse = 0) {
  MeasurementPoint p;
  p.mode = mode;
  p.timeTicks = static_cast<std::uint32_t>(std::lround(seconds / kTickSeconds));
  p.cycle = cycle;
  p.u = u;
  p.i = i;
  p.du = du;
  p.esrPeriodIndex = period;
  p.esrPulseIndex = pulse;
  return p;
}

inline constexpr std::uint8_t kCharge = 0x42;     // "   CHCC"
inline constexpr std::uint8_t kDischarge = 0x48;  // "  DCHCC"
inline constexpr std::uint8_t kEnd = 0x02;        // "    END"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_.assign(fs::temp_directory_path() /
                (std::string("rod_engine_") + info->test_suite_name() + "_" + info->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    mw.run.settingsDirectory = dir_.string();
    mw.form.Edit_Server_IP.text = "10.0.0.2";
    mw.form.Edit_ObjName.text = "Cell";
    mw.form.Edit_Ch1ClkSt.text = "10";
    mw.form.ComboB_HdClk.itemIndex = 0;  // every cycle saved
    mw.program.RefreshDone = true;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // "Файл..." with the path <dir>/<name>.
  void Choose(const std::string& name, bool cycleFile = true) {
    mw.form.CheckB_Ch1ResF.checked = cycleFile;
    host.saveAnswers.push_back(Path(name));
    loop.Event(B_Ch1FileClick);
  }
  void Start() { loop.Event(B_Ch1StartClick); }
  void ChooseAndStart(const std::string& name = "cell.txt", bool cycleFile = true) {
    Choose(name, cycleFile);
    Start();
  }

  // The point as one record of a confirmed frame with that acknowledgement word, which the
  // receive loop then sends when the intake allows it. False when the point was kept nowhere.
  bool Take(const MeasurementPoint& p, std::uint16_t word = 0x1234) {
    const PointOutcome outcome = TakePoint(mw, p);
    if (outcome == PointOutcome::kAcknowledge) mw.link.receive.ackValue = word;
    return outcome != PointOutcome::kKeptNowhere;
  }
  // Rows every second from 1 to `seconds`, U linear from u0 towards u1, constant current.
  void Ramp(std::uint8_t mode, std::uint32_t cycle, int seconds, double u0, double u1, double i) {
    for (int t = 1; t <= seconds; ++t)
      Take(Point(mode, t, cycle, u0 + (u1 - u0) * t / seconds, i));
  }

  std::vector<std::string> Lines(const std::string& name) const {
    return platform::ReadTextLines(Path(name)).value_or(std::vector<std::string>{});
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }

  const std::vector<std::string>& RawMemo() const { return mw.form.Memo_Ch1RAWRz.Lines(); }
  const std::vector<std::string>& CycleMemo() const { return mw.form.Memo_Ch1ClkRz.Lines(); }
  std::uint16_t AckValue() const { return mw.link.receive.ackValue; }

  // Removed when the test object goes, after `mw` has closed its files: Windows cannot remove
  // a file that is open.
  struct ScratchDir : fs::path {
    ~ScratchDir() {
      std::error_code ignored;
      fs::remove_all(*this, ignored);
    }
  } dir_;
  testing::FakeHost host;
  app::MainWindow mw{host};
  testing::VirtualLoop loop{mw};
};

}  // namespace rod::engine::test
