// The instrument's sensor and setter errors, and a calibration that corrects them.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "program_frames.h"
#include "sim/accuracy.h"
#include "sim/program_runner.h"
#include "sim/step_control.h"
#include "sim/wire.h"

namespace rod::sim {
namespace {

using testing::Program;

constexpr double kFullScale[8] = {2.5, 0.5, 0.1, 0.02, 0.005, 0.001, 0.0002, 0.00005};
double Count(int range) {
  return kFullScale[range] / 4000;
}

// The built-in errors of range 2 (100 mA), as documented: sensor +0.4 % and +0.2 % of full
// scale, setter -0.2 % and -0.15 % of full scale; the voltage sensor +0.2 % and +3 mV.
TEST(InstrumentErrors, DefaultErrorsShowInTheRecords) {
  RunnerConfig config;
  config.speed = 1000;
  config.errors = DefaultErrors(1);
  ProgramRunner runner(config, std::make_unique<Resistor>(ResistorConfig{10}));
  Program program;
  program.Step(1) = testing::ChargeCC(0.05, 2, 4.5, 2);
  runner.OnCommand(testing::StartFrame(program));
  std::vector<Record> records;
  for (std::int64_t ms = 10; runner.Phase() == RunPhase::kRunning; ms += 10)
    runner.AdvanceTo(ms, records);
  ASSERT_GE(records.size(), 2u);
  const double flowing = 0.05 * 0.998 - 0.00015;
  const double read = flowing * 1.004 + 0.0002;
  const double volts = flowing * 10 * 1.002 + 0.003;
  const Record& r = records.front();
  EXPECT_NEAR(testing::Amperes(r), read, Count(2));
  EXPECT_GT(std::fabs(testing::Amperes(r) - 0.05), 5 * Count(2)) << "the error shows";
  EXPECT_NEAR(testing::Volts(r), volts, 1.0 / 6400);

  // Scale 0: an ideal instrument.
  EXPECT_EQ(DefaultErrors(0), InstrumentErrors{});
}

// A technician with exact meters: the references the application would send, in counts
// truncated from what the meter shows.
std::uint16_t VoltsReference(double volts) {
  return static_cast<std::uint16_t>(std::trunc(std::fabs(volts) * 800.00008));
}
std::uint16_t AmperesReference(double amperes, int range) {
  return static_cast<std::uint16_t>(std::trunc(amperes / Count(range) * 1.0000001));
}

// The current that flows in a sensor point of `range` (full scale, or 3 % of it), by the
// errors alone: the setter runs uncorrected there.
double SensorPointTruth(const InstrumentErrors& e, int range, bool high) {
  const double set = (high ? 1.0 : 0.03) * kFullScale[range];
  return e.setter[static_cast<std::size_t>(range)](set);
}

// Every step of the procedure in order, each as the application sends it; the stop comes
// after `last` (185: the whole procedure).
void Calibrate(ProgramRunner& runner, const InstrumentErrors& e, int last = 185) {
  auto send = [&](int step, std::uint16_t value) {
    runner.OnCommand(testing::Frame(Program{}, 0, static_cast<std::uint8_t>(step), value));
    ASSERT_EQ(runner.Live().mode, kModeIdle) << "idle to the application during step " << step;
    ASSERT_EQ(runner.Live().calibration & 1, 1);
  };
  const double supply[4] = {5, 0.25, -0.25, -5};
  for (int step = 130; step <= last; ++step) {
    send(step, 0);
    if (step >= 131 && step <= 137 && step % 2 == 1) {
      send(step, VoltsReference(supply[(step - 131) / 2]));
    } else if (step >= 138) {
      const int part = (step - 138) % 6;
      const int range = (step - 138) / 6;
      if (part == 1 || part == 4)
        send(step, AmperesReference(SensorPointTruth(e, range, part == 1), range));
    }
  }
  runner.OnCommand(testing::StopFrame());
}

class CalibrationTest : public ::testing::Test {
 protected:
  CalibrationTest() {
    RunnerConfig config;
    config.errors = errors;
    runner = std::make_unique<ProgramRunner>(config, std::make_unique<Resistor>(ResistorConfig{}));
  }
  // The worst disagreement, in counts, of the readings and of the setter with the truth.
  struct Worst {
    double volts = 0;  // in counts of 1/800 V
    double amperes = 0, setter = 0;
  };
  Worst Disagreement() const {
    const InstrumentAccuracy& a = runner->Accuracy();
    Worst w;
    for (double v : {4.5, 3.0, 1.0, 0.2, 0.05, -0.05, -0.2, -1.0, -3.0, -4.5})
      w.volts = std::max(w.volts, std::fabs(a.Volts(v) - v) * 800);
    for (int r = 0; r < 8; ++r) {
      for (double share : {1.0, 0.5, 0.1, 0.03, 0.01, -0.5}) {
        const double x = share * kFullScale[r];
        w.amperes = std::max(w.amperes, std::fabs(a.Amperes(x, r) - x) / Count(r));
        w.setter = std::max(w.setter, std::fabs(a.Flowing(x, r) - x) / Count(r));
      }
    }
    return w;
  }
  InstrumentErrors errors = DefaultErrors(1);
  std::unique_ptr<ProgramRunner> runner;
};

TEST_F(CalibrationTest, ACompletedCalibrationBringsEveryRangeWithinItsResolution) {
  const Worst before = Disagreement();
  EXPECT_GT(before.amperes, 4);
  EXPECT_GT(before.setter, 4);
  EXPECT_GT(before.volts, 4);
  Calibrate(*runner, errors);
  EXPECT_EQ(runner->CalibrationsCompleted(), 1);
  const Worst after = Disagreement();
  EXPECT_LE(after.volts, 1);
  EXPECT_LE(after.amperes, 1);
  EXPECT_LE(after.setter, 1.5);

  // Records too: 40 mA set in the 100 mA range on 10 ohms.
  Program program;
  program.Step(1) = testing::ChargeCC(0.04, 2, 4.5, 1);
  runner->OnCommand(testing::StartFrame(program));
  std::vector<Record> records;
  for (std::int64_t ms = 100; runner->Phase() == RunPhase::kRunning; ms += 100)
    runner->AdvanceTo(ms, records);
  ASSERT_FALSE(records.empty());
  EXPECT_NEAR(testing::Amperes(records.front()), 0.04, 2 * Count(2));
  EXPECT_NEAR(testing::Volts(records.front()), 0.4, 2.0 / 800);

  // Calibrated again: no worse.
  Calibrate(*runner, errors);
  const Worst again = Disagreement();
  EXPECT_LE(again.amperes, 1);
  EXPECT_LE(again.setter, 1.5);
}

TEST_F(CalibrationTest, AnAbandonedCalibrationChangesNothing) {
  const InstrumentErrors corrections = runner->Accuracy().Corrections();
  Calibrate(*runner, errors, 160);  // "Прервать" halfway
  EXPECT_EQ(runner->CalibrationsAbandoned(), 1);
  EXPECT_EQ(runner->Accuracy().Corrections(), corrections);

  Calibrate(*runner, errors);
  const InstrumentErrors calibrated = runner->Accuracy().Corrections();
  EXPECT_NE(calibrated, corrections);
  // Abandoned after calibration, even at its last step but one, or by a test's start.
  Calibrate(*runner, errors, 184);
  runner->OnCommand(testing::Frame(Program{}, 0, 131, 4000));
  runner->OnCommand(testing::StartFrame(Program{}));
  EXPECT_EQ(runner->CalibrationsAbandoned(), 3);
  EXPECT_EQ(runner->Accuracy().Corrections(), calibrated);
}

TEST_F(CalibrationTest, WithoutReferencesTheSensorsKeepTheirCorrections) {
  // Every measuring point sent as 0 (red in the application): no sensor has two points, so
  // only the setters are fitted, through the sensors as they were.
  for (int step = 130; step <= 185; ++step)
    runner->OnCommand(testing::Frame(Program{}, 0, static_cast<std::uint8_t>(step), 0));
  runner->OnCommand(testing::StopFrame());
  EXPECT_EQ(runner->CalibrationsCompleted(), 1);
  const InstrumentErrors& c = runner->Accuracy().Corrections();
  EXPECT_EQ(c.voltage, InstrumentErrors{}.voltage);
  EXPECT_EQ(c.sensor, InstrumentErrors{}.sensor);
}

}  // namespace
}  // namespace rod::sim
