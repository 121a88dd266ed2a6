// The demo recorder: rate, step times restarting at each step, cycles one charge and one
// discharge long, voltage moving within its bounds.

#include <gtest/gtest.h>

#include <vector>

#include "sim/recorder.h"
#include "sim/wire.h"

namespace rod::sim {
namespace {

TEST(Recorder, TakesRecordsAtItsRateThroughStepsAndCycles) {
  RecorderConfig config;
  config.recordsPerSecond = 4;
  config.stepMs = 10000;
  Recorder recorder(config);
  std::vector<Record> taken;
  recorder.AdvanceTo(39999, taken);  // two cycles
  ASSERT_EQ(taken.size(), 160u);
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const Record& r = taken[i];
    const std::size_t step = i / 40;
    EXPECT_EQ(r.mode, step % 2 == 0 ? 0x42 : 0x48) << i;
    EXPECT_EQ(r.cycle, 1 + step / 2) << i;
    // 250 ms a record: the step time restarts at 0 with each step.
    EXPECT_EQ(StepTicks(r), (i % 40) * 250 * 10000 / 65536) << i;
    EXPECT_EQ(r.negativeCurrent, step % 2 == 1) << i;
    EXPECT_EQ(r.current, RecordCurrentWord(0.5, 1)) << i;
    const double volts = (r.voltage & 0x7FFF) * kVoltsPerCount;
    EXPECT_GE(volts, config.lowVolts - 1e-9);
    EXPECT_LE(volts, config.highVolts + 1e-9);
  }
  // Up during a charge, down during a discharge.
  EXPECT_LT(taken[0].voltage, taken[39].voltage);
  EXPECT_GT(taken[40].voltage, taken[79].voltage);
  EXPECT_EQ(recorder.Live().cycle, 2u);
  EXPECT_EQ(recorder.Live().mode, 0x48);
  EXPECT_EQ(recorder.Live().current, StatusCurrentWord(-0.5, 1));

  taken.clear();
  recorder.AdvanceTo(40000, taken);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].cycle, 3u);
}

TEST(Recorder, RateZeroStaysIdle) {
  RecorderConfig config;
  config.recordsPerSecond = 0;
  Recorder recorder(config);
  std::vector<Record> taken;
  recorder.AdvanceTo(100000, taken);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(recorder.Live().mode, 1);
}

}  // namespace
}  // namespace rod::sim
