// The whole calibration as a technician does it, through `rod-run script` on rod-sim: rod-sim
// has its built-in errors; the script types what exact external meters would show. One run
// abandoned halfway, one whole calibration, one more run to read the instrument afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_support.h"
#include "sim_process.h"
#include "support/environment.h"
#include "support/shell_command.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCode = "5820";
constexpr double kFullScale[8] = {2.5, 0.5, 0.1, 0.02, 0.005, 0.001, 0.0002, 0.00005};
// How the wizard shows each range's current: scale to its unit and decimals.
constexpr double kShownScale[8] = {1, 1e3, 1e3, 1e3, 1e3, 1e3, 1e6, 1e6};
constexpr int kShownDecimals[8] = {3, 1, 1, 2, 3, 3, 1, 2};
// rod-sim's built-in errors (sim/README.md), gains and offsets in % and % of full scale.
constexpr double kSensorGain[8] = {+0.30, -0.20, +0.40, -0.30, +0.20, -0.40, +0.30, -0.25};
constexpr double kSensorOffset[8] = {+0.10, -0.15, +0.20, -0.10, +0.15, -0.20, +0.10, -0.05};
constexpr double kSetterGain[8] = {-0.25, +0.30, -0.20, +0.35, -0.30, +0.20, -0.40, +0.30};
constexpr double kSetterOffset[8] = {-0.10, +0.20, -0.15, +0.10, -0.20, +0.15, -0.10, +0.20};

enum class Kind { kConnect, kMeasure, kSetter };

Kind KindOf(int step) {
  if (step < 138) return step % 2 == 0 ? Kind::kConnect : Kind::kMeasure;
  const int part = (step - 138) % 6;
  if (part == 0 || part == 3) return Kind::kConnect;
  return part == 1 || part == 4 ? Kind::kMeasure : Kind::kSetter;
}

// A point where the wizard shows the instrument's reading, and what is true there.
struct Point {
  int step = 0;
  Kind kind = Kind::kMeasure;
  bool voltage = false;
  int range = 0;
  double truth = 0;       // V or A, in the sensor points (the setter runs uncorrected there)
  double nominal = 0;     // A the setter is told in a current point
  double shownUnit = 1;   // reading unit per volt or ampere
  double tolerance = 0;   // in the shown unit: the range's resolution and the display's rounding
  std::string meterText;  // what the reference meter shows, as typed (measuring steps)
};

// What a meter with a six-character display shows of `value`.
std::string MeterText(double value) {
  for (int decimals = 5; decimals >= 0; --decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::string(text).size() <= 6) return text;
  }
  return "0";
}

Point PointAt(int step) {
  Point p;
  p.step = step;
  p.kind = KindOf(step);
  if (step < 138) {
    static const double kSupply[] = {5, 0.25, -0.25, -5};
    p.voltage = true;
    p.truth = kSupply[(step - 131) / 2];
    p.tolerance = 1.0 / 800 + 1.0 / 6400 + 0.0005;
    p.meterText = MeterText(p.truth);
    return p;
  }
  p.range = (step - 138) / 6;
  const int part = (step - 138) % 6;
  const double full = kFullScale[p.range];
  p.nominal = (part < 3 ? 1.0 : 0.03) * full;
  p.truth = p.nominal * (1 + kSetterGain[p.range] / 100) + kSetterOffset[p.range] / 100 * full;
  p.shownUnit = kShownScale[p.range];
  const double count = full / 4000;
  const double halfShown = 0.5 * std::pow(10.0, -kShownDecimals[p.range]) / p.shownUnit;
  // A setter point is the setter's and the sensor's error together.
  p.tolerance = ((p.kind == Kind::kSetter ? 2.5 : 1.5) * count + halfShown) * p.shownUnit;
  p.meterText = MeterText(p.truth * p.shownUnit);
  return p;
}

// The reading the uncalibrated instrument shows for a sensor point.
double ErroneousReading(const Point& p) {
  if (p.voltage) return p.truth < 0 ? p.truth * 0.997 - 0.002 : p.truth * 1.002 + 0.003;
  const double full = kFullScale[p.range];
  return p.truth * (1 + kSensorGain[p.range] / 100) + kSensorOffset[p.range] / 100 * full;
}

enum class Pass {
  kAbandon,    // readings printed, references typed, "Прервать" once step 160 is done
  kCalibrate,  // readings printed, references typed, the whole procedure, "Завершить"
  // Readings printed at every measuring and setter step, "Прервать" in step 184 (a stop in
  // step 185 completes a calibration, whichever button sent it).
  kCheck,
};

class CalibrationE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = fs::temp_directory_path() /
          ("rod-calibration-e2e-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    SetEnv("ROD_CONFIG_DIR", dir / "config");
  }
  void TearDown() override {
    sim.Stop();
    UnsetEnv("ROD_CONFIG_DIR");
    if (HasFailure()) {
      std::printf("rod-sim said:\n%s\nscript:\n%s\nrod-run said:\n%s\nfiles kept in %s\n",
                  sim.Output().c_str(), ReadBytes(dir / "calibration.rod").c_str(),
                  ReadBytes(dir / "rod-run.log").c_str(), dir.string().c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }

  // The script lines of one run of the wizard; `printed` gets the points whose reading it
  // prints, in order.
  void WritePass(std::ostream& s, Pass pass, std::vector<Point>& printed) {
    const int last = pass == Pass::kAbandon ? 160 : pass == Pass::kCheck ? 184 : 185;
    s << "until ButtonClStart enabled=1 10000\n"
      << "click ButtonClStart\n";
    for (int step = 130; step <= last; ++step) {
      const Point p = PointAt(step);
      switch (p.kind) {
        case Kind::kConnect:
          s << "until ButtonClEn visible=1\nclick ButtonClEn\n";
          break;
        case Kind::kMeasure:
          s << "until ButtonClAcpt visible=1\nwait 400\nprint LabelClVl\n";
          printed.push_back(p);
          if (pass == Pass::kCheck && step == last) break;
          if (pass != Pass::kCheck) s << "type EditClVlTrue " << p.meterText << "\n";
          s << "click ButtonClAcpt\nuntil ButtonClNext visible=1\nclick ButtonClNext\n";
          break;
        case Kind::kSetter:
          s << "until LabelClStVl visible=1\n";
          if (pass == Pass::kCheck) {
            s << "wait 400\nprint LabelClVl\n";
            printed.push_back(p);
          }
          s << "click ButtonClNext\n";
          break;
      }
    }
    if (pass == Pass::kCalibrate) {
      s << "until LabelClEnd visible=1\nprint LabelClEnd\n";
    }
    s << "click ButtonClAbort\nuntil ButtonClStart enabled=1 10000\n";
  }

  fs::path dir;
  SimProcess sim;
};

// The text of every `print LabelClVl` line, in order.
std::vector<std::string> ShownReadings(const std::string& output) {
  std::vector<std::string> shown;
  const std::regex line("^LabelClVl text=\"([^\"]*)\"");
  std::istringstream in(output);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_search(l, m, line)) shown.push_back(m[1]);
  }
  return shown;
}

TEST_F(CalibrationE2E, TheWholeCalibrationCorrectsTheInstrumentAndAnAbandonedOneChangesNothing) {
  {
    const std::string command =
        std::string("\"" ROD_RUN_PATH "\" access-code set") + kDiscardStderr;
    FILE* set = ::popen(command.c_str(), "w");
    ASSERT_NE(set, nullptr);
    std::fprintf(set, "%s\n", kCode);
    ASSERT_EQ(ExitCodeOf(::pclose(set)), 0) << "rod-run access-code set";
  }
  ASSERT_TRUE(sim.Start(ROD_SIM_PATH, {"--object", "resistor", "--status-period", "50"}))
      << "rod-sim did not start";

  std::vector<Point> abandon, calibrate, check;
  {
    std::ofstream s(dir / "calibration.rod");
    s << "connect 127.0.0.1:" << sim.Port() << "\n"
      << "until EditPASSWORD enabled=1 20000\n"
      << "page 4\n"
      << "type EditPASSWORD " << kCode << "\n"
      << "print EditPASSWORD\n";
    WritePass(s, Pass::kAbandon, abandon);
    WritePass(s, Pass::kCalibrate, calibrate);
    WritePass(s, Pass::kCheck, check);
    s << "close\n";
  }
  const int code = RunProcess(ROD_RUN_PATH, {"script", (dir / "calibration.rod").string()}, dir,
                              dir / "rod-run.log", 400, [&] { sim.DrainOutput(); });
  sim.DrainOutput();
  ASSERT_EQ(code, 0) << "rod-run script";
  const std::string output = ReadBytes(dir / "rod-run.log");
  EXPECT_NE(output.find("EditPASSWORD text=\"****\""), std::string::npos);
  EXPECT_EQ(output.find(kCode), std::string::npos) << "the code printed in clear";
  EXPECT_NE(output.find("LabelClEnd text=\"Калибровка выполнена!\""), std::string::npos);
  EXPECT_NE(sim.Output().find("calibration stopped at step 161: nothing changed"),
            std::string::npos);
  EXPECT_NE(sim.Output().find("calibration completed"), std::string::npos);
  EXPECT_NE(sim.Output().find("calibration stopped at step 184: nothing changed"),
            std::string::npos)
      << "the check is abandoned";

  const std::vector<std::string> shown = ShownReadings(output);
  ASSERT_EQ(shown.size(), abandon.size() + calibrate.size() + check.size());
  auto value = [&](std::size_t k) { return std::stod(shown[k]); };

  // Before: every reading is the erroneous one; after the abandoned run, the same again.
  double worst = 0;
  for (std::size_t k = 0; k < calibrate.size(); ++k) {
    const Point& p = calibrate[k];
    const double reading = value(abandon.size() + k);
    EXPECT_NEAR(reading, ErroneousReading(p) * p.shownUnit, p.tolerance) << "step " << p.step;
    worst = std::max(worst, std::fabs(reading - p.truth * p.shownUnit) / p.tolerance);
    if (k < abandon.size()) {
      EXPECT_EQ(shown[abandon.size() + k], shown[k]) << "step " << p.step << " changed";
    }
  }
  EXPECT_GT(worst, 3) << "the errors show before the calibration";

  // After: every reading within its range's resolution of the truth; the set currents too.
  const std::size_t from = abandon.size() + calibrate.size();
  for (std::size_t k = 0; k < check.size(); ++k) {
    const Point& p = check[k];
    const double truth = p.kind == Kind::kSetter ? p.nominal : p.truth;
    EXPECT_NEAR(value(from + k), truth * p.shownUnit, p.tolerance)
        << "step " << p.step << (p.kind == Kind::kSetter ? " (setter)" : "");
  }
}

}  // namespace
}  // namespace rod::testing
