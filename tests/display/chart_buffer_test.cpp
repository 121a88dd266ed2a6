// The charge-discharge chart's buffer: time, store test, thinning and the cycle window.

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "display/charts.h"
#include "support/fake_host.h"

namespace rod::display {
namespace {

constexpr std::uint8_t kCharge = 0x42, kDischarge = 0x48;

bool Add(ChartBuffer& b, float t, std::uint8_t mode = kCharge, std::uint32_t cycle = 1) {
  return ChartBufferAdd(b, cycle, mode, 0.0, 0.1f, 3.7f, t);
}

TEST(ChartBuffer, TimeRunsOnAcrossStepsWhoseStampStartsAgain) {
  ChartBuffer b;
  for (float t : {0.0f, 0.5f, 1.0f, 0.2f})
    EXPECT_TRUE(Add(b, t));
  ASSERT_EQ(b.points.size(), 4u);
  EXPECT_FLOAT_EQ(b.points[0].time, 0.0f);
  EXPECT_FLOAT_EQ(b.points[2].time, 1.0f);
  EXPECT_FLOAT_EQ(b.points[3].time, 1.2f);
  EXPECT_FLOAT_EQ(b.accumulatedTime, 1.2f);
}

TEST(ChartBuffer, StoresOnlyAfterMoreThanTheMinimumStepUnlessTheModeChanges) {
  ChartBuffer b;
  EXPECT_TRUE(Add(b, 0.00f));   // empty buffer
  EXPECT_FALSE(Add(b, 0.05f));  // 0.05 s after the last stored point
  EXPECT_FALSE(Add(b, 0.10f));  // exactly 0.1 s: not more than the step
  EXPECT_TRUE(Add(b, 0.15f));
  EXPECT_FALSE(Add(b, 0.20f));
  EXPECT_TRUE(Add(b, 0.25f, kDischarge));  // another mode is always stored
  EXPECT_TRUE(Add(b, 0.26f, kCharge));
  ASSERT_EQ(b.points.size(), 4u);
  EXPECT_FLOAT_EQ(b.points[1].time, 0.15f);
  EXPECT_FLOAT_EQ(b.lastStoredTime, 0.26f);
  EXPECT_FLOAT_EQ(b.accumulatedTime, 0.26f);
}

TEST(ChartBuffer, TheFiveThousandthPointThinsRunsOfEqualModeAndKeepsTheNewest) {
  struct Case {
    const char* name;
    std::size_t firstDischarge;  // index where the mode changes (5000: never)
    std::size_t kept;
  };
  // One run: points 0, 2, 4 ... 4998 and the newest 4999. Two runs of 2500: each run is
  // halved, and the last point of the first run and the first of the second both stay.
  for (const Case& c : {Case{"one run", 5000, 2501}, Case{"two runs", 2500, 2502}}) {
    ChartBuffer b;
    for (std::size_t k = 0; k < 5000; ++k)
      ASSERT_TRUE(Add(b, static_cast<float>(k), k < c.firstDischarge ? kCharge : kDischarge));
    EXPECT_EQ(b.points.size(), c.kept) << c.name;
    EXPECT_FLOAT_EQ(b.minimumStep, 0.2f) << c.name;
    EXPECT_FLOAT_EQ(b.points.front().time, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(b.points.back().time, 4999.0f) << c.name;
    EXPECT_FLOAT_EQ(b.points[1].time, 2.0f) << c.name;
    if (c.firstDischarge < 5000) {
      std::size_t changes = 0;
      for (std::size_t k = 1; k < b.points.size(); ++k) {
        if (b.points[k].mode == b.points[k - 1].mode) continue;
        ++changes;
        EXPECT_FLOAT_EQ(b.points[k - 1].time, 2499.0f);
        EXPECT_FLOAT_EQ(b.points[k].time, 2500.0f);
      }
      EXPECT_EQ(changes, 1u);
    }
  }
}

TEST(ChartBuffer, APointTwoCyclesOnDropsTheOldestCycleAndRestartsTime) {
  ChartBuffer b;
  for (int k = 0; k < 10; ++k)
    Add(b, static_cast<float>(k), kCharge, 3);
  for (int k = 10; k < 20; ++k)
    Add(b, static_cast<float>(k), kCharge, 4);
  ASSERT_TRUE(Add(b, 20.0f, kCharge, 5));
  ASSERT_EQ(b.points.size(), 11u);
  EXPECT_EQ(b.points.front().cycle, 4u);
  EXPECT_FLOAT_EQ(b.points.front().time, 0.0f);
  EXPECT_FLOAT_EQ(b.points[9].time, 9.0f);
  EXPECT_FLOAT_EQ(b.points.back().time, 10.0f);  // 20 s on the old clock
  EXPECT_EQ(b.points.back().cycle, 5u);
  EXPECT_FLOAT_EQ(b.minimumStep, 0.08f);
  // The next cycle of the same pair changes nothing more.
  ASSERT_TRUE(Add(b, 21.0f, kCharge, 5));
  EXPECT_EQ(b.points.front().cycle, 4u);
}

TEST(ChartBuffer, ACycleWindowWithNothingToKeepStartsAtTheNewPointsOwnTime) {
  ChartBuffer b;
  Add(b, 100.0f, kCharge, 1);
  Add(b, 200.0f, kCharge, 1);
  ASSERT_TRUE(Add(b, 7.0f, kCharge, 5));
  ASSERT_EQ(b.points.size(), 1u);
  EXPECT_FLOAT_EQ(b.points[0].time, 7.0f);
  EXPECT_EQ(b.points[0].cycle, 5u);
}

TEST(ChartBuffer, AStoredPointArmsTheRedrawAndClearingRestoresTheStartValues) {
  testing::FakeHost host;
  app::MainWindow mw{host};
  ChartAddPoint(mw, 1, kCharge, 0.02, 0.5f, 3.9f, 10.0f);
  EXPECT_TRUE(mw.timers[app::TimerId::kChrtTmr].enabled);
  EXPECT_EQ(mw.timers[app::TimerId::kChrtTmr].periodMs, 500);
  app::SetTimerEnabled(mw, app::TimerId::kChrtTmr, false);
  ChartAddPoint(mw, 1, kCharge, 0.02, 0.5f, 3.9f, 10.05f);  // not stored: no redraw
  EXPECT_FALSE(mw.timers[app::TimerId::kChrtTmr].enabled);

  mw.form.ChartCHDCH.leftSeries.Add(1, 2);
  ChartClear(mw);
  const ChartBuffer& b = mw.chart.buffer;
  EXPECT_TRUE(b.points.empty());
  EXPECT_EQ(b.accumulatedTime, 0.0f);
  EXPECT_EQ(b.lastStoredTime, 0.0f);
  EXPECT_EQ(b.previousStamp, 3.0e38f);
  EXPECT_EQ(b.minimumStep, 0.1f);
  EXPECT_TRUE(mw.form.ChartCHDCH.leftSeries.Points().empty());
}

}  // namespace
}  // namespace rod::display
