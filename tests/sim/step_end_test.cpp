// Every step mode ends where its end condition says: each case runs one step on a small object
// and compares the step's last record with a time worked out apart from the simulator.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "program_frames.h"
#include "sim/step_control.h"

namespace rod::sim {
namespace {

using namespace testing;

std::function<std::unique_ptr<Object>()> Cap(double volts, double farads = 10,
                                             double leakage = 1e12) {
  return [=] {
    return std::make_unique<Supercapacitor>(SupercapConfig{farads, 0.05, leakage, volts});
  };
}

std::function<std::unique_ptr<Object>()> Ohms(double ohms) {
  return [=] { return std::make_unique<Resistor>(ResistorConfig{ohms}); };
}

// Its voltage climbs 0.1 V per coulomb to 2 V, then falls 0.02 V per coulomb: a charge peak
// as "-dU" looks for.
class PeakingObject : public Object {
 public:
  double Emf() const override {
    return coulombs_ <= 10 ? 1 + 0.1 * coulombs_ : 2 - 0.02 * (coulombs_ - 10);
  }
  double Resistance() const override { return 0.01; }
  void Advance(double amperes, double seconds) override { coulombs_ += amperes * seconds; }

 private:
  double coulombs_ = 0;
};

// Constant power on the 10 F / 0.05 Ω capacitor, integrated apart (RK4, 0.1 ms steps): the time
// at which the terminal voltage reaches `end_volts`.
double ConstantPowerEnd(double volts, double watts, bool charge, double end_volts) {
  const double farads = 10;
  const double ohms = 0.05;
  auto current = [&](double v) {
    if (charge) return (-v + std::sqrt(v * v + 4 * ohms * watts)) / (2 * ohms);
    return -(v - std::sqrt(v * v - 4 * ohms * watts)) / (2 * ohms);
  };
  const double h = 1e-4;
  double t = 0;
  double v = volts;
  double u = v + ohms * current(v);
  while (charge ? u < end_volts : u > end_volts) {
    const double k1 = current(v) / farads;
    const double k2 = current(v + h / 2 * k1) / farads;
    const double k3 = current(v + h / 2 * k2) / farads;
    const double k4 = current(v + h * k3) / farads;
    const double next_v = v + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    const double next_u = next_v + ohms * current(next_v);
    if (charge ? next_u >= end_volts : next_u <= end_volts) {
      return t + h * (end_volts - u) / (next_u - u);
    }
    t += h;
    v = next_v;
    u = next_u;
  }
  return t;
}

double TicksSeconds(double seconds) {
  return Ticks(seconds) * 0.0065536;
}

struct EndCase {
  std::string name;
  std::function<std::unique_ptr<Object>()> object;
  Slot slot;
  double end_s;  // when the step must end
  double tolerance_s;
  std::uint8_t mode;       // ModeCode of its last record
  double end_volts = NAN;  // when set: U of the last record, within 2 mV
};

class StepEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(StepEnds, AtItsEndCondition) {
  const EndCase& c = GetParam();
  Program program;
  program.Step(1) = c.slot;
  program.rawPeriod = 5;  // 1 s
  const ProgramRun run = RunProgram(program, c.object(), c.end_s + 1000);
  ASSERT_EQ(run.runner->Phase(), RunPhase::kEnded) << "still running";
  ASSERT_GE(run.records.size(), 3u);
  const Record& end = run.records.back();
  EXPECT_EQ(end.mode, kModeEnd);
  EXPECT_EQ(end.cycle, 1u);
  const Record& last = run.records[run.records.size() - 2];
  EXPECT_NEAR(Seconds(last), c.end_s, c.tolerance_s);
  EXPECT_EQ(last.mode, c.mode);
  if (!std::isnan(c.end_volts)) {
    EXPECT_NEAR(Volts(last), c.end_volts, 0.002);
  }
  // One step: time from 0, never going back, every record in cycle 1.
  EXPECT_EQ(StepTicks(run.records.front()), 0u);
  for (std::size_t i = 0; i + 1 < run.records.size(); ++i) {
    EXPECT_EQ(run.records[i].cycle, 1u);
    if (i > 0) {
      EXPECT_GT(StepTicks(run.records[i]), StepTicks(run.records[i - 1]));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, StepEnds,
    ::testing::Values(
        // U = t / 10 + 0.05 reaches 2 V at 19.5 s.
        EndCase{"ChargeCcEndVoltage", Cap(0), ChargeCC(1.0, 0, 2.0, 1000), 19.5, 0.01, 66},
        EndCase{"ChargeCcTimeLimit", Cap(0), ChargeCC(1.0, 0, 4.0, 5), TicksSeconds(5), 1e-9, 66},
        // U = 2 - 0.05 t - 0.025 reaches 1 V at 19.5 s.
        EndCase{"DischargeCcEndVoltage", Cap(2), DischargeCC(0.5, 1, 1.0, 1000), 19.5, 0.01, 72},
        // Through zero: U = 1 - 0.1 t - 0.05 reaches -1 V at 19.5 s, a minus charge by then.
        EndCase{"DischargeCcBelowZero", Cap(1), DischargeCC(1.0, 0, -1.0, 1000), 19.5, 0.01, 67},
        EndCase{"ChargeCpEndVoltage", Cap(1), ChargeCP(1.0, 0, 2.0, 1000),
                ConstantPowerEnd(1, 1.0, true, 2.0), 0.01, 68},
        EndCase{"DischargeCpEndVoltage", Cap(2), DischargeCP(1.0, 0, 1.0, 1000),
                ConstantPowerEnd(2, 1.0, false, 1.0), 0.01, 74},
        // U = 2 exp(-t / 100.5 s) x 10 / 10.05 reaches 1 V at 100.5 ln(2 / 1.005) s.
        EndCase{"DischargeCrEndVoltage", Cap(2), DischargeCR(10, 1, 1.0, 1000),
                100.5 * std::log(2 / 1.005), 0.02, 76},
        // Held to 2.5 A until 1.875 V (3.5 s), then 2.5 A x exp(-t / 0.5 s) down to 0.1 A.
        EndCase{"ChargeCvEndCurrent", Cap(1), ChargeCV(2.0, 0, 0.1, 1000),
                3.5 + 0.5 * std::log(25.0), 0.03, 70},
        EndCase{"ChargeCvTimeLimit", Cap(1), ChargeCV(2.0, 0, 0.0, 3), TicksSeconds(3), 1e-9, 70},
        // Held to -0.5 A until 0.525 V (29.5 s), then down to 50 mA in 0.5 ln 10 s.
        EndCase{"DischargeCvEndCurrent", Cap(2), DischargeCV(0.5, 1, 0.05, 1000),
                29.5 + 0.5 * std::log(10.0), 0.03, 78},
        EndCase{"Relaxation", Cap(1), Relaxation(10), TicksSeconds(10), 1e-9, 64, 1.0},
        EndCase{"SweepU", Cap(1), SweepU(10, 1.0, 2.0, 0), TicksSeconds(10), 1e-9, 90, 2.0},
        EndCase{"SweepI", Ohms(1), SweepI(10, 0.1, 0.5, 1), TicksSeconds(10), 1e-9, 80, 0.5},
        EndCase{"SweepP", Ohms(1), SweepP(10, 0.1, 1.0, 0), TicksSeconds(10), 1e-9, 84, 1.0},
        EndCase{"SweepR", Cap(2, 1000), SweepR(10, 10, 100, 0), TicksSeconds(10), 1e-9, 88,
                2 * 100 / 100.05},
        // 10 F on 1 kΩ of leakage: 2 V to 1.9 V in 10^4 ln(2 / 1.9) s.
        EndCase{"SelfDischargeEndVoltage", Cap(2, 10, 1000), SelfDischarge(1.9, 0),
                1e4 * std::log(2 / 1.9), 0.5, 94},
        EndCase{"SelfDischargeTimeLimit", Cap(2, 10, 1000), SelfDischarge(1.0, 60),
                TicksSeconds(60), 1e-9, 94},
        EndCase{"RecorderU", Cap(1.5), RecorderU(20), TicksSeconds(20), 1e-9, 96, 1.5},
        // The peak at 10 C (2.01 V at 1 A), 25 mV lower 1.25 s later.
        EndCase{"ChargeCcMinusDu", [] { return std::make_unique<PeakingObject>(); },
                ChargeCC(1.0, 0, 4.5, 1000, true), 11.25, 0.02, 66}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return param.param.name; });

}  // namespace
}  // namespace rod::sim
