#include "cli/tick_lateness.h"

#include <gtest/gtest.h>

namespace rod::cli {
namespace {

TEST(TickLateness, QuantilesComeFromTheHistogramInFiftyMicrosecondSteps) {
  TickLateness t;
  EXPECT_EQ(t.QuantileMicroseconds(0.5), 0);  // nothing yet
  // 90 ticks 120 µs late, 9 ticks 1.03 ms late, one 250 ms late, one early (counted as on time).
  for (int i = 0; i < 90; ++i)
    t.Add(120);
  for (int i = 0; i < 9; ++i)
    t.Add(1030);
  t.Add(250000);
  t.Add(-40);
  EXPECT_EQ(t.Count(), 101u);
  EXPECT_EQ(t.QuantileMicroseconds(0.0), 0);      // the early tick
  EXPECT_EQ(t.QuantileMicroseconds(0.5), 100);    // 120 µs falls in [100, 150)
  EXPECT_EQ(t.QuantileMicroseconds(0.9), 100);    // rank 90 of 0..100: the last 120 µs tick
  EXPECT_EQ(t.QuantileMicroseconds(0.99), 1000);  // rank 99: the last 1.03 ms tick
  EXPECT_EQ(t.QuantileMicroseconds(1.0), 99950);  // beyond 100 ms: the last bucket
  EXPECT_EQ(t.MaxMicroseconds(), 250000);         // the maximum is kept exactly
  EXPECT_EQ(t.Report(),
            "ticks 101\nlate_us_median 100\nlate_us_p90 100\nlate_us_p99 1000\n"
            "late_us_max 250000\n");
}

}  // namespace
}  // namespace rod::cli
