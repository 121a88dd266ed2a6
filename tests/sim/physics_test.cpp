// The objects behave as their physics says, seen through the records the instrument stores.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "program_frames.h"

namespace rod::sim {
namespace {

using testing::Program;
using testing::ProgramRun;
using testing::RunProgram;

// Least-squares slope of U against time over the records of one step.
double Slope(const std::vector<Record>& records) {
  double st = 0, su = 0, stt = 0, stu = 0;
  for (const Record& r : records) {
    const double t = testing::Seconds(r);
    const double u = testing::Volts(r);
    st += t;
    su += u;
    stt += t * t;
    stu += t * u;
  }
  const double n = static_cast<double>(records.size());
  return (n * stu - st * su) / (n * stt - st * st);
}

TEST(Physics, SupercapacitorDischargedAtConstantCurrentFallsAtIOverC) {
  struct Case {
    double farads;
    double amperes;
    int range;
  };
  // dU/dt = -I / C: 0.1 V/s, 5 mV/s, 20 mV/s; the leakage (50 kΩ, at most 50 µA) is under
  // 0.1 % of the current.
  const Case cases[] = {{10, 1.0, 0}, {100, 0.5, 1}, {2.5, 0.05, 2}};
  for (const Case& c : cases) {
    SupercapConfig config;
    config.farads = c.farads;
    config.volts = 2.5;
    Program program;
    program.Step(1) = testing::DischargeCC(c.amperes, c.range, 1.0, 1e6);
    ProgramRun run = RunProgram(program, std::make_unique<Supercapacitor>(config), 1e6);
    run.records.pop_back();  // END
    ASSERT_GT(run.records.size(), 10u);
    const double expected = -c.amperes / c.farads;
    EXPECT_NEAR(Slope(run.records), expected, std::fabs(expected) * 0.005) << c.farads;
    for (const Record& r : run.records)
      EXPECT_NEAR(testing::Amperes(r), -c.amperes, 1e-9);
  }
}

TEST(Physics, LiIonFullChargeTakesItsCapacity) {
  for (const double capacity : {2000.0, 650.0}) {
    LiIonConfig config;
    config.capacityMah = capacity;
    config.stateOfCharge = 0;
    auto cell = std::make_unique<LiIonCell>(config);
    const LiIonCell& state = *cell;
    // CC at C/2 to 4.2 V, then CV at 4.2 V down to C/50.
    Program program;
    program.Step(1) = testing::ChargeCC(capacity / 2000, 0, 4.2, 1e6);
    program.Step(2) = testing::ChargeCV(4.2, 0, capacity / 50000, 1e6);
    program.rawPeriod = 8;  // 10 s
    ProgramRun run = RunProgram(program, std::move(cell), 1e6);
    ASSERT_EQ(run.runner->Phase(), RunPhase::kEnded);
    run.records.pop_back();
    // The charge the records show: trapezoids between the samples of each step.
    double coulombs = 0;
    for (std::size_t i = 1; i < run.records.size(); ++i) {
      const Record& a = run.records[i - 1];
      const Record& b = run.records[i];
      if (StepTicks(b) == 0) continue;  // a new step starts at its own time 0
      coulombs += (testing::Seconds(b) - testing::Seconds(a)) *
                  (testing::Amperes(a) + testing::Amperes(b)) / 2;
    }
    EXPECT_NEAR(coulombs / 3.6, capacity, capacity * 0.02);
    EXPECT_GT(state.StateOfCharge(), 0.98);
    EXPECT_NEAR(testing::Volts(run.records.back()), 4.2, 0.0005);
  }
}

TEST(Physics, LiIonOpenCircuitVoltageRisesWithCharge) {
  EXPECT_DOUBLE_EQ(LiIonOpenCircuitVolts(0), 3.0);
  EXPECT_DOUBLE_EQ(LiIonOpenCircuitVolts(1), 4.2);
  EXPECT_NEAR(LiIonOpenCircuitVolts(0.5), 3.8, 1e-12);
  double previous = LiIonOpenCircuitVolts(-0.05);
  for (int k = -4; k <= 105; ++k) {
    const double volts = LiIonOpenCircuitVolts(k / 100.0);
    EXPECT_GT(volts, previous) << k;
    previous = volts;
  }
}

TEST(Physics, ResistorFollowsOhmsLawWithinTheCompliance) {
  // 0.1 A into 10 Ω is 1 V; 1 A would be 10 V, held at the instrument's 4.6 V.
  Program program;
  program.Step(1) = testing::ChargeCC(0.1, 2, 4.5, 2);
  program.Step(2) = testing::ChargeCC(1.0, 0, 4.5, 2);
  const ProgramRun run = RunProgram(program, std::make_unique<Resistor>(ResistorConfig{10}), 10);
  ASSERT_GE(run.records.size(), 3u);
  EXPECT_NEAR(testing::Volts(run.records.front()), 1.0, 0.0002);
  const Record& held = run.records[run.records.size() - 2];
  EXPECT_NEAR(testing::Volts(held), 4.6, 0.0002);
  EXPECT_NEAR(testing::Amperes(held), 0.46, 0.001);
  EXPECT_DOUBLE_EQ(testing::Seconds(held), 0.0065536);  // 4.6 V is past 4.5 V: ends at once
}

}  // namespace
}  // namespace rod::sim
