#include "app/timers.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/timer_scheduler.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::app {
namespace {

TEST(TimerTable, SixTimersWithTheirPeriodsAndStartStates) {
  struct Row {
    TimerId id;
    const char* name;
    int period;
    bool enabled;
  };
  const Row rows[] = {{TimerId::kReceiveLoop, "Timer_100Hz", 5, true},
                      {TimerId::kTimerRdr, "TimerRdr", 200, true},
                      {TimerId::kTimerDTest, "TimerDTest", 100, true},
                      {TimerId::kTimerConnect, "TimerConnect", 1000, false},
                      {TimerId::kChrtTmr, "ChrtTmr", 500, false},
                      {TimerId::kChrtAnTmr, "ChrtAnTmr", 1000, false}};
  const TimerTable t = InitialTimers();
  for (const auto& r : rows) {
    const TimerSpec& entry = TimerSpecs()[static_cast<std::size_t>(r.id)];
    EXPECT_STREQ(entry.name, r.name);
    EXPECT_EQ(t[r.id].periodMs, r.period) << r.name;
    EXPECT_EQ(t[r.id].enabled, r.enabled) << r.name;
    EXPECT_NE(entry.handler, nullptr);
  }
}

TEST(TimerScheduler, ALateTickKeepsThePhaseUnlessAWholePeriodWentBy) {
  struct Case {
    std::int64_t firedAt;  // the tick was due at 100 (period 100)
    std::int64_t nextDue;
  };
  const Case cases[] = {
      {100, 200},    // on time
      {130, 200},    // late, less than a period: the phase is kept
      {199, 200},    // (by a hair less than a period)
      {200, 200},    // a whole period late: the next is due now, not missed
      {201, 301},    // more than that: the missed tick is skipped, not caught up
      {1100, 1200},  // held up for a second: one tick for it, the next a period on
  };
  for (const Case& c : cases) {
    TimerTable table = InitialTimers();
    for (TimerId other : {TimerId::kReceiveLoop, TimerId::kTimerRdr})
      table[other].enabled = false;
    TimerScheduler scheduler;
    scheduler.Sync(table, 0);
    const auto due = scheduler.Next();
    ASSERT_TRUE(due);
    ASSERT_EQ(due->id, TimerId::kTimerDTest);
    ASSERT_EQ(due->atMs, 100);
    scheduler.Fired(due->id, c.firedAt);
    EXPECT_EQ(scheduler.Next()->atMs, c.nextDue) << "fired at " << c.firedAt;
  }
}

class TimerLoopTest : public ::testing::Test {
 protected:
  testing::FakeHost host;
  MainWindow mw{host};
  testing::VirtualLoop loop{mw};
  int ChartRedraws() const {
    int n = 0;
    for (const auto& name : loop.Fired())
      n += name == "ChrtTmr";
    return n;
  }
};

TEST_F(TimerLoopTest, DueTimersFireInTimeOrderAndTableOrderOnTies) {
  loop.recordFired = true;
  loop.Advance(200);
  const auto& fired = loop.Fired();
  // 40 receive ticks, 2 watchdog ticks and 1 display tick in 200 ms.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "Timer_100Hz"), 40);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "TimerDTest"), 2);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "TimerRdr"), 1);
  // At 100 ms the receive tick (table order 0) runs before the watchdog (order 2); at 200 ms
  // receive, display, watchdog.
  ASSERT_GE(fired.size(), 3u);
  EXPECT_EQ(fired[fired.size() - 3], "Timer_100Hz");
  EXPECT_EQ(fired[fired.size() - 2], "TimerRdr");
  EXPECT_EQ(fired[fired.size() - 1], "TimerDTest");
}

TEST_F(TimerLoopTest, AfterAStallEachTimerFiresOnceThenKeepsItsPeriod) {
  loop.Advance(50);
  loop.recordFired = true;
  loop.Stall(1000);  // 200 receive ticks, 10 watchdog ticks and 5 display ticks missed
  loop.Advance(0);
  auto count = [&](const char* name) {
    return std::count(loop.Fired().begin(), loop.Fired().end(), name);
  };
  EXPECT_EQ(count("Timer_100Hz"), 1);
  EXPECT_EQ(count("TimerDTest"), 1);
  EXPECT_EQ(count("TimerRdr"), 1);
  loop.Advance(100);  // counted from the late tick: 1055, 1060, ... 1150
  EXPECT_EQ(count("Timer_100Hz"), 21);
  EXPECT_EQ(count("TimerDTest"), 2);
}

TEST_F(TimerLoopTest, ReArmingWithTheSamePeriodKeepsThePendingTick) {
  // The first display tick redraws the chart for its new kind, which stops the redraw timer.
  loop.Advance(200);
  loop.recordFired = true;
  ScheduleChartRedraw(mw, 500);
  loop.Advance(300);
  ScheduleChartRedraw(mw, 500);  // a burst of points: same period, the tick stays at 500
  loop.Advance(199);
  EXPECT_EQ(ChartRedraws(), 0);
  loop.Advance(1);
  EXPECT_EQ(ChartRedraws(), 1);
  loop.Advance(2000);  // one-shot: it disabled itself
  EXPECT_EQ(ChartRedraws(), 1);
  EXPECT_FALSE(mw.timers[TimerId::kChrtTmr].enabled);
}

TEST_F(TimerLoopTest, ReArmingWithAnotherPeriodRestartsTheWait) {
  loop.recordFired = true;
  ScheduleAnalysisRedraw(mw, 1000);
  loop.Advance(600);
  ScheduleAnalysisRedraw(mw, 2000);  // restarts: now due at 2600
  loop.Advance(1999);
  auto analysisTicks = [&] {
    return std::count(loop.Fired().begin(), loop.Fired().end(), "ChrtAnTmr");
  };
  EXPECT_EQ(analysisTicks(), 0);
  loop.Advance(1);
  EXPECT_EQ(analysisTicks(), 1);
}

TEST_F(TimerLoopTest, EnablingAnEnabledTimerChangesNothing) {
  const auto before = mw.timers[TimerId::kTimerRdr];
  SetTimerEnabled(mw, TimerId::kTimerRdr, true);
  SetTimerPeriod(mw, TimerId::kTimerRdr, 200);
  EXPECT_EQ(mw.timers[TimerId::kTimerRdr].restarts, before.restarts);
  SetTimerEnabled(mw, TimerId::kTimerConnect, true);
  SetTimerEnabled(mw, TimerId::kTimerConnect, false);
  SetTimerPeriod(mw, TimerId::kTimerConnect, 700);  // stopped: nothing starts
  EXPECT_FALSE(mw.timers[TimerId::kTimerConnect].enabled);
  EXPECT_EQ(mw.timers[TimerId::kTimerConnect].periodMs, 700);
}

}  // namespace
}  // namespace rod::app
