// The instrument's reading of CommandFrames, on bytes worked out by hand from the frame layout.

#include "sim/command_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sim/step_plan.h"

namespace rod::sim {
namespace {

// The stop frame with every slot empty and the default "-dU" of 25 mV, sums worked out by hand.
std::array<std::uint8_t, 512> HandStopFrame() {
  std::array<std::uint8_t, 512> frame{};
  frame[0] = 0x07;
  frame[1] = 0x01;
  frame[2] = 0xA0;
  frame[498] = 0x01;
  const std::uint8_t sums[] = {0xAA, 0x00, 0x55, 0x01, 0xAC, 0x01, 0x5A, 0x02, 0xB7, 0x02};
  std::copy(std::begin(sums), std::end(sums), frame.begin() + 502);
  return frame;
}

TEST(CommandFrame, StopFrameWithEmptySlotsDecodes) {
  const auto content = DecodeCommandFrame(HandStopFrame());
  ASSERT_TRUE(content);
  EXPECT_EQ(content->channel, 1);
  EXPECT_EQ(content->minusDu, 160);  // 25 mV in 1/6400 V
  EXPECT_EQ(content->runCommand, kRunStop);
  EXPECT_EQ(content->cycleCount, 0u);
  EXPECT_EQ(content->rawPeriod, 0);
  EXPECT_EQ(content->calStep, 0);
  EXPECT_EQ(content->calValue, 0);
  for (const StepRecord& step : content->steps) {
    EXPECT_EQ(step, StepRecord{});
    EXPECT_EQ(PlanStep(step).mode, StepMode::kNone);
  }
}

TEST(CommandFrame, AnyFaultInTheFrameOrItsSumsIsRefused) {
  struct Spoil {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const Spoil spoils[] = {
      {"a content byte changed", 300, 0x01},        {"the run command changed", 498, 0x02},
      {"the first sum high byte first", 502, 0x00},  // with 503 below
      {"the last sum one off", 510, 0xB8},          {"not a CommandFrame", 0, 0x03},
  };
  for (const Spoil& spoil : spoils) {
    auto frame = HandStopFrame();
    frame[spoil.at] = spoil.value;
    if (spoil.at == 502) frame[503] = 0xAA;
    EXPECT_FALSE(DecodeCommandFrame(frame)) << spoil.what;
  }
  const auto whole = HandStopFrame();
  EXPECT_FALSE(DecodeCommandFrame(std::span(whole).first(511)));
}

TEST(CommandFrame, RunParametersAndCalibrationFields) {
  auto frame = HandStopFrame();
  frame[498] = 0;
  frame[484] = 0xFF;  // 16 777 215 cycles
  frame[485] = 0xFF;
  frame[486] = 0xFF;
  frame[487] = 7;     // 5 s
  frame[499] = 131;   // calibration step
  frame[500] = 0xA2;  // reference 4002 = 0x0FA2
  frame[501] = 0x0F;
  // Sums by hand: the bytes before them add up to 7 + 1 + 0xA0 (168) + 0xFF * 3 + 7 + 131 +
  // 0xA2 + 0x0F = 1248, so sum 1 = 1249 = 0x04E1; each next sum = the one before + its two
  // bytes + 1.
  const std::uint16_t s1 = 0x04E1;
  const std::uint16_t s2 = static_cast<std::uint16_t>(s1 + 0xE1 + 0x04 + 1);
  const std::uint16_t s3 = static_cast<std::uint16_t>(s2 + (s2 & 0xFF) + (s2 >> 8) + 1);
  const std::uint16_t s4 = static_cast<std::uint16_t>(s3 + (s3 & 0xFF) + (s3 >> 8) + 1);
  const std::uint16_t s5 = static_cast<std::uint16_t>(s4 + (s4 & 0xFF) + (s4 >> 8) + 1);
  const std::uint16_t sums[] = {s1, s2, s3, s4, s5};
  for (int k = 0; k < 5; ++k) {
    frame[502 + 2 * k] = static_cast<std::uint8_t>(sums[k] & 0xFF);
    frame[503 + 2 * k] = static_cast<std::uint8_t>(sums[k] >> 8);
  }
  const auto content = DecodeCommandFrame(frame);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->cycleCount, 16777215u);
  EXPECT_EQ(content->rawPeriod, 7);
  EXPECT_EQ(content->runCommand, kRunNone);
  EXPECT_EQ(content->calStep, 131);
  EXPECT_EQ(content->calValue, 4002);
}

TEST(CommandFrame, ChargeCcSlotWithMinusDuAndEsr) {
  // "Заряд CC" 1 A, 4.2 V, 3600 s, "-dU" set, ESR 1 s with 0.1 s pulses.
  const std::array<std::uint8_t, 12> bytes = {0x81, 0x40, 0x06, 0x00, 0x00, 0x00,
                                              0x69, 0xC4, 0x61, 0x08, 0x00, 0x01};
  const StepRecord step = DecodeStepRecord(bytes);
  EXPECT_EQ(step.mode, 1);
  EXPECT_TRUE(step.minusDu);
  EXPECT_EQ(step.x, 0x0640u);
  EXPECT_EQ(step.y, 0x6900);
  EXPECT_EQ(step.z, 0x0861C4u);
  EXPECT_EQ(step.w, 0x01);

  const StepPlan plan = PlanStep(step);
  EXPECT_EQ(plan.mode, StepMode::kChargeCC);
  EXPECT_NEAR(plan.amperes, 1.0, 1e-12);  // 1600 counts of 625 µA
  EXPECT_EQ(plan.range, 0);
  EXPECT_EQ(plan.voltageEnd, VoltageEnd::kRising);
  EXPECT_EQ(plan.endCount, 26880);      // 4.2 V
  EXPECT_EQ(plan.limitTicks, 549316u);  // 3600 s / 6.5536 ms, truncated
  EXPECT_TRUE(plan.minusDu);
  EXPECT_EQ(plan.esrPeriod, 1);
  EXPECT_EQ(plan.esrPulse, 0);
  EXPECT_EQ(plan.esrPeriodUnits, 10000000);  // 1 s in 100 ns
  EXPECT_EQ(plan.esrPulseUnits, 1000000);    // 0.1 s
}

TEST(CommandFrame, CurrentWords) {
  struct Case {
    std::uint16_t word;
    double amperes;
    int range;
  };
  const Case cases[] = {
      {0x0640, 1.0, 0}, {0xAFA0, -0.1, 2}, {0x7FA0, 50e-6, 7}, {0x57D0, 0.5e-3, 5},
      {0x0FA0, 2.5, 0}, {0x2190, 0.01, 2}, {0x0050, 0.05, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CurrentAmperes(c.word), c.amperes, std::fabs(c.amperes) * 1e-12) << c.word;
    EXPECT_EQ(RangeCode(c.word), c.range) << c.word;
  }
  EXPECT_DOUBLE_EQ(FullScaleAmperes(3), 0.02);
}

TEST(CommandFrame, PowerWordsFullAndPackedForTheSweep) {
  EXPECT_NEAR(PowerWatts(0x013880), 1.0, 1e-12);
  EXPECT_EQ(PowerRange(0x013880), 0);
  EXPECT_NEAR(PowerWatts(0x409C40), 1e-3, 1e-15);
  EXPECT_EQ(PowerRange(0x409C40), 4);
  EXPECT_NEAR(PowerWatts(0x809C40), -0.5, 1e-12);
  // Packed: the 20-bit count / 64 in 12 bits, bits 20..23 moved to 12..15.
  EXPECT_NEAR(SweepPowerWatts(0x04E2), 1.0, 1e-12);   // 0x013880
  EXPECT_NEAR(SweepPowerWatts(0x8271), -0.5, 1e-12);  // 0x809C40
  EXPECT_NEAR(SweepPowerWatts(0x4271), 1e-3, 1e-15);  // 0x409C40
}

TEST(CommandFrame, ConductanceWordsAndVoltages) {
  EXPECT_DOUBLE_EQ(LoadOhms(0x17D0), 10.0);      // range 1, 2000 counts of 2e4 / R
  EXPECT_DOUBLE_EQ(SweepLoadOhms(0x0FA0), 2.0);  // range 0, 4000 counts of 8000 / R
  EXPECT_TRUE(std::isinf(LoadOhms(0x3000)));     // no count: no load
  EXPECT_DOUBLE_EQ(CoarseVolts(0x2D20), 4.2);    // 3360 / 800 with range 2 beside it
  EXPECT_DOUBLE_EQ(CoarseVolts(0x8320), -1.0);
  EXPECT_DOUBLE_EQ(FineVolts(0x6900), 4.2);
  EXPECT_EQ(SignedFineCount(0x8640), -1600);
}

TEST(CommandFrame, SweepAndCvSlotsShareTheCarriedRange) {
  // "Развертка I" 0.01 A -> 0.1 A over 90 s: range 2 from 0.1 A, Y = 0x2190, Z = 0x2FA0.
  StepRecord sweep;
  sweep.mode = 10;
  sweep.x = 13732;  // 90 s
  sweep.y = 0x2190;
  sweep.z = 0x2FA0;
  const StepPlan i = PlanStep(sweep);
  EXPECT_EQ(i.mode, StepMode::kSweepI);
  EXPECT_EQ(i.range, 2);
  EXPECT_NEAR(i.amperes, 0.01, 1e-12);
  EXPECT_NEAR(i.sweepEnd, 0.1, 1e-12);
  EXPECT_EQ(i.limitTicks, 13732u);
  EXPECT_TRUE(i.durationStep);

  // "Дозаряд CV" 4.2 V to 10 mA after a step in range 2: X = 3360 | 0x2000, Y = 0x2190.
  StepRecord cv;
  cv.mode = 3;
  cv.x = 0x2D20;
  cv.y = 0x2190;
  cv.z = 152;
  const StepPlan v = PlanStep(cv);
  EXPECT_EQ(v.mode, StepMode::kChargeCV);
  EXPECT_EQ(v.range, 2);
  EXPECT_DOUBLE_EQ(v.volts, 4.2);
  EXPECT_TRUE(v.currentEnd);
  EXPECT_EQ(v.endCurrentCount, 400);
  EXPECT_EQ(v.limitTicks, 152u);

  // The -dU bit means nothing outside modes 1 and 2; modes above 14 are empty slots.
  StepRecord discharge;
  discharge.mode = 4;
  discharge.minusDu = true;
  discharge.x = 0x0640;
  discharge.y = 0x8640;  // -1 V
  EXPECT_FALSE(PlanStep(discharge).minusDu);
  EXPECT_EQ(PlanStep(discharge).endCount, -1600);
  EXPECT_EQ(PlanStep(discharge).voltageEnd, VoltageEnd::kFalling);
  StepRecord unknown;
  unknown.mode = 15;
  EXPECT_EQ(PlanStep(unknown).mode, StepMode::kNone);
}

}  // namespace
}  // namespace rod::sim
