// The run of a program: slots, cycles, END and idle, stop, the status the instrument shows,
// calibration steps, ESR pulses and the RAW recording periods.

#include "sim/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "program_frames.h"
#include "sim/step_control.h"
#include "sim/wire.h"

namespace rod::sim {
namespace {

using testing::Program;
using testing::ProgramRun;
using testing::RunProgram;
using testing::Seconds;

std::unique_ptr<Object> Cap(double volts, double farads = 10) {
  return std::make_unique<Supercapacitor>(SupercapConfig{farads, 0.05, 1e12, volts});
}

// The (cycle, ModeCode) of each step in the order the records show them.
std::vector<std::pair<std::uint32_t, std::uint8_t>> Steps(const std::vector<Record>& records) {
  std::vector<std::pair<std::uint32_t, std::uint8_t>> steps;
  for (const Record& r : records) {
    if (StepTicks(r) == 0) steps.emplace_back(r.cycle, r.mode);
  }
  return steps;
}

TEST(ProgramRun, PreparationCyclesCompletionThenEndAndIdle) {
  Program program;
  program.Preparation(2) = testing::Relaxation(2);
  program.Step(1) = testing::ChargeCC(0.1, 2, 4.0, 3);
  program.Step(3) = testing::Relaxation(1);  // the empty step 2 is skipped
  program.Completion(1) = testing::DischargeCC(0.1, 2, 0.0, 2);
  program.cycles = 3;
  const ProgramRun run = RunProgram(program, Cap(1), 100);
  const std::vector<std::pair<std::uint32_t, std::uint8_t>> expected = {
      {0, 64}, {1, 66}, {1, 64}, {2, 66}, {2, 64}, {3, 66}, {3, 64}, {4, 72}, {4, kModeEnd}};
  EXPECT_EQ(Steps(run.records), expected);
  // Cycle numbers move by one at most; the step time runs within a step and restarts at 0.
  for (std::size_t i = 1; i < run.records.size(); ++i) {
    const Record& a = run.records[i - 1];
    const Record& b = run.records[i];
    EXPECT_LE(b.cycle - a.cycle, 1u) << i;
    if (b.mode == a.mode && b.cycle == a.cycle) {
      EXPECT_GT(StepTicks(b), StepTicks(a)) << i;
    }
  }
  EXPECT_EQ(run.records.back().mode, kModeEnd);
  EXPECT_EQ(run.records.back().cycle, 4u);
  EXPECT_EQ(run.records.back().current & 0x1FFF, 0);

  // "    END" until a StatusFrame has shown it with the memory empty, then idle.
  EXPECT_EQ(run.runner->Live().mode, kModeEnd);
  run.runner->OnStatusSent(12);
  EXPECT_EQ(run.runner->Live().mode, kModeEnd);
  run.runner->OnStatusSent(0);
  EXPECT_EQ(run.runner->Phase(), RunPhase::kIdle);
  EXPECT_EQ(run.runner->Live().mode, kModeIdle);
  EXPECT_EQ(run.runner->Live().calibration & 0x01, 0x01);
}

TEST(ProgramRun, CyclesWithoutProgramStepsAndEmptyPrograms) {
  Program no_steps;
  no_steps.Preparation(1) = testing::Relaxation(1);
  no_steps.Completion(3) = testing::Relaxation(1);
  no_steps.cycles = 16777215;
  const ProgramRun a = RunProgram(no_steps, Cap(1), 10);
  EXPECT_EQ(Steps(a.records),
            (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{0, 64}, {1, 64}, {1, 2}}));

  Program no_cycles;
  no_cycles.Step(1) = testing::Relaxation(1);
  no_cycles.Completion(1) = testing::Relaxation(1);
  no_cycles.cycles = 0;
  const ProgramRun b = RunProgram(no_cycles, Cap(1), 10);
  EXPECT_EQ(Steps(b.records),
            (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{1, 64}, {1, 2}}));

  const ProgramRun c = RunProgram(Program{}, Cap(1), 10);
  ASSERT_EQ(c.records.size(), 1u);
  EXPECT_EQ(c.records[0].mode, kModeEnd);
  EXPECT_EQ(c.records[0].cycle, 0u);

  // The last of 16 777 215 cycles is followed by the completion in the same cycle number,
  // which the 24-bit field cannot go beyond.
  Program full;
  full.Step(1) = testing::Relaxation(1);
  full.Completion(1) = testing::Relaxation(1);
  full.cycles = 16777215;
  RunnerConfig config;
  ProgramRunner runner(config, Cap(1));
  runner.OnCommand(testing::StartFrame(full));
  EXPECT_EQ(runner.Cycle(), 1u);
}

TEST(ProgramRun, StopEndsTheRunWithTheStepsLastSampleAndNoEnd) {
  Program program;
  program.Step(1) = testing::ChargeCC(1.0, 0, 4.0, 1000);
  RunnerConfig config;
  config.speed = 100;
  ProgramRunner runner(config, Cap(0));
  std::vector<Record> records;
  runner.AdvanceTo(1000, records);
  EXPECT_EQ(runner.Live().mode, kModeIdle);
  runner.OnCommand(testing::StartFrame(program));
  runner.AdvanceTo(1100, records);  // 10 s of simulation
  EXPECT_EQ(runner.Phase(), RunPhase::kRunning);
  const LiveValues live = runner.Live();
  EXPECT_EQ(live.mode, 66);
  EXPECT_EQ(live.cycle, 1u);
  EXPECT_EQ(live.current, StatusCurrentWord(1.0, 0));
  EXPECT_EQ(live.calibration, 0);
  // A second start while running changes nothing.
  runner.OnCommand(testing::StartFrame(program));
  EXPECT_EQ(runner.CommandsIgnored(), 1u);
  runner.OnCommand(testing::StopFrame());
  runner.AdvanceTo(1200, records);
  EXPECT_EQ(runner.Phase(), RunPhase::kIdle);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.back().mode, 66);
  EXPECT_NEAR(Seconds(records.back()), 10.0, 0.01);
  EXPECT_NEAR(testing::Volts(records.back()), 1.0 + 0.05, 0.002);
  // The object rests while idle: later records would start from here.
  EXPECT_NEAR(runner.TheObject().Emf(), 1.0, 0.002);
  EXPECT_EQ(VoltageWord(runner.TheObject().Emf()), runner.Live().voltage);
}

TEST(ProgramRun, FramesWithBadSumsAndUnknownCommandsAreIgnored) {
  Program program;
  program.Step(1) = testing::Relaxation(10);
  RunnerConfig config;
  ProgramRunner runner(config, Cap(1));
  auto start = testing::StartFrame(program);
  start[510] ^= 0x40;
  runner.OnCommand(start);
  EXPECT_EQ(runner.Phase(), RunPhase::kIdle);
  runner.OnCommand(testing::Frame(program, 9));
  EXPECT_EQ(runner.Phase(), RunPhase::kIdle);
  runner.OnCommand(testing::Frame(program, 0));  // the program alone
  EXPECT_EQ(runner.Phase(), RunPhase::kIdle);
  EXPECT_EQ(runner.CommandsIgnored(), 2u);
}

TEST(ProgramRun, ValuesTheEditorNeverSendsLeaveTheObjectSound) {
  // A resistance sweep from a conductance count of 0 (no load), a CR step with no load, and a
  // slot of mode 15 (skipped).
  Program program;
  program.Step(1) = testing::Slot{12, testing::Ticks(2), 0x0000, testing::SweepLoad(10, 0), 0};
  program.Step(2) = testing::Slot{6, 0x3000, testing::Fine(1.0), testing::Ticks(2), 0};
  program.Step(3) = testing::Slot{15, 1, 2, 3, 4};
  const ProgramRun run = RunProgram(program, Cap(2), 10);
  ASSERT_EQ(Steps(run.records),
            (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{1, 88}, {1, 76}, {1, 2}}));
  for (const Record& r : run.records) {
    EXPECT_NEAR(testing::Volts(r), 2.0, 0.001);
    EXPECT_EQ(r.current & 0x1FFF, 0);
  }
  EXPECT_NEAR(run.runner->TheObject().Emf(), 2.0, 1e-9);
}

TEST(ProgramRun, CalibrationKeepsTheInstrumentIdleAndReadsWhatEachStepConnects) {
  RunnerConfig config;
  ProgramRunner runner(config, Cap(1));
  EXPECT_EQ(runner.Live().mode, kModeIdle);
  EXPECT_EQ(runner.Live().calibration, 0x01);
  runner.OnCommand(testing::Frame(Program{}, 0, 130));
  EXPECT_EQ(runner.Phase(), RunPhase::kCalibrating);
  EXPECT_EQ(runner.Live().mode, kModeIdle);
  EXPECT_EQ(runner.Live().calibration, 0x01);
  runner.OnCommand(testing::Frame(Program{}, 0, 131, 4002));
  EXPECT_EQ(runner.CalibrationStep(), 131);
  EXPECT_EQ(runner.CalibrationValue(), 4002);
  EXPECT_EQ(runner.Live().voltage, VoltageWord(5.0));  // the external supply's 5 V
  runner.OnCommand(testing::Frame(Program{}, 0, 137));
  EXPECT_EQ(runner.Live().voltage, VoltageWord(-5.0));
  runner.OnCommand(testing::Frame(Program{}, 0, 140));
  EXPECT_EQ(runner.Live().current, 0x0FA0);  // sets 2.5 A: 4000 counts of range 0
  runner.OnCommand(testing::Frame(Program{}, 0, 185));
  EXPECT_EQ(runner.Live().current, StatusCurrentWord(1.5e-6, 7));
  runner.OnCommand(testing::Frame(Program{}, 0, 187));  // no such step
  EXPECT_EQ(runner.CalibrationStep(), 185);
  EXPECT_EQ(runner.Live().mode, kModeIdle);
  runner.OnCommand(testing::StopFrame());
  EXPECT_EQ(runner.Live().mode, kModeIdle);
  EXPECT_EQ(runner.Phase(), RunPhase::kIdle);
}

TEST(ProgramRun, EsrPulsesCutTheCurrentAndMeasureTheVoltageStep) {
  // 1 A into 10 F behind 0.05 Ω, cut for 0.1 s after every 1 s of current.
  Program program;
  program.Step(1) = testing::ChargeCC(1.0, 0, 4.0, 10, false, 1, 0);
  program.rawPeriod = 1;  // every measurement
  const ProgramRun run = RunProgram(program, Cap(0), 100);
  int pulses_seen = 0;
  for (std::size_t i = 0; i + 2 < run.records.size(); ++i) {  // all but the step's last and END
    const Record& r = run.records[i];
    EXPECT_EQ(r.esrPeriod, 1);
    EXPECT_EQ(r.esrPulse, 0);
    EXPECT_EQ(r.mode, 66);
    EXPECT_NEAR(testing::Amperes(r), 1.0, 1e-9);
    const double phase = std::fmod(Seconds(r), 1.1);
    EXPECT_TRUE(phase < 1.0 || phase >= 1.1 - 1e-9) << "a record inside a pulse at " << Seconds(r);
    // Every measurement is stored, so a pulse shows as a gap in the step time.
    if (i > 0 && StepTicks(r) - StepTicks(run.records[i - 1]) > 1) ++pulses_seen;
    if (pulses_seen == 0) {
      EXPECT_EQ(testing::DeltaVolts(r), 0.0);
    } else {
      EXPECT_NEAR(testing::DeltaVolts(r), 0.05, 0.0002);  // I x ESR: the charge stays put
    }
  }
  EXPECT_EQ(pulses_seen, 9);
  // The charge went in for all but the nine pulses of 0.1 s.
  const Record& last = run.records[run.records.size() - 2];
  EXPECT_NEAR(testing::Volts(last), (Seconds(last) - 0.9) * 0.1 + 0.05, 0.003);
}

TEST(ProgramRun, StatusShowsTheEsrModeDuringAPulse) {
  Program program;
  program.Step(1) = testing::DischargeCC(0.5, 1, 0.0, 100, 1, 3);  // 1 s on, 1 s cut
  RunnerConfig config;
  ProgramRunner runner(config, Cap(2));
  std::vector<Record> records;
  runner.OnCommand(testing::StartFrame(program));
  runner.AdvanceTo(500, records);
  EXPECT_EQ(runner.Live().mode, 72);
  runner.AdvanceTo(1500, records);
  EXPECT_EQ(runner.Live().mode, kModeEsrDischarge);
  EXPECT_EQ(runner.Live().current & 0x0FFF, 0);
}

// Records of a 10 s relaxation at the RAW period `index`.
std::vector<Record> Relaxing(std::uint8_t index, double seconds = 10) {
  Program program;
  program.Step(1) = testing::Relaxation(seconds);
  program.rawPeriod = index;
  ProgramRun run = RunProgram(program, Cap(1), 100);
  run.records.pop_back();  // END
  return run.records;
}

TEST(RawPeriod, FixedPeriodsTakeTheFirstSampleAtOrAfterEachMultiple) {
  const std::vector<Record> records = Relaxing(5);  // 1 s
  std::vector<std::uint32_t> ticks;
  for (const Record& r : records)
    ticks.push_back(StepTicks(r));
  // k s is k x 10^7 / 65536 ticks; the first tick at or after it. The step's first and last
  // samples too.
  std::vector<std::uint32_t> expected = {0};
  for (std::uint64_t k = 1; k <= 9; ++k)
    expected.push_back(static_cast<std::uint32_t>((k * 10000000 + 65535) / 65536));
  expected.push_back(testing::Ticks(10));
  EXPECT_EQ(ticks, expected);

  const std::vector<Record> tenths = Relaxing(2, 1);  // 0.1 s over 1 s
  EXPECT_EQ(tenths.size(), 11u);
  const std::vector<Record> hour = Relaxing(15, 60);  // 1 h over a minute: first and last
  EXPECT_EQ(hour.size(), 2u);
}

TEST(RawPeriod, EveryMeasurementIsEveryTick) {
  const std::vector<Record> records = Relaxing(1, 1);
  ASSERT_EQ(records.size(), testing::Ticks(1) + 1u);
  for (std::size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(StepTicks(records[i]), i);
}

TEST(RawPeriod, OnChangeRecordsEachMillivoltOfChange) {
  // 1 A into 100 F: 10 mV/s, a record about every 0.1 s.
  Program program;
  program.Step(1) = testing::ChargeCC(1.0, 0, 4.0, 10);
  program.rawPeriod = 0;
  ProgramRun run = RunProgram(program, Cap(0, 100), 100);
  run.records.pop_back();
  ASSERT_GT(run.records.size(), 80u);
  for (std::size_t i = 1; i + 1 < run.records.size(); ++i) {
    const double step = testing::Volts(run.records[i]) - testing::Volts(run.records[i - 1]);
    EXPECT_GE(step, 0.001 - 1e-9) << i;
    EXPECT_LT(step, 0.001 + 0.0002) << i;  // no more than a tick's change beyond 1 mV
  }
  // A relaxation that changes nothing gives its first and last samples only.
  EXPECT_EQ(Relaxing(0).size(), 2u);
}

}  // namespace
}  // namespace rod::sim
