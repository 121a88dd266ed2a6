#include "run_engine/save_decision.h"

#include <gtest/gtest.h>

namespace rod::engine {
namespace {

TEST(SaveDecision, EveryKthCycleWithTheFirstTwoAndTheLastAlwaysKept) {
  // K = 10, N = 25, plain: 0, 1, 10, 20, 25 and everything past 25.
  const SaveParams params{25, 10, false};
  for (std::uint32_t a = 0; a <= 60; ++a) {
    const bool expected = a == 0 || a == 1 || a == 10 || a == 20 || a >= 25;
    EXPECT_EQ(SaveDecision(a, params), expected) << a;
  }
}

TEST(SaveDecision, LogarithmicThinsOutByDecadesButNeverBelowEveryKth) {
  // N = 1000, K = 50: every cycle to 10, every 2nd to 30, every 5th from 35 to 80, every 10th
  // from 90 to 180 (and every 50th), every 20th from 200 to 400 but 250 and 350, then every
  // 50th; 1000 is the last cycle and all past it are kept.
  const SaveParams params{1000, 50, true};
  auto expected = [](std::uint32_t a) {
    if (a <= 10) return true;
    if (a <= 30) return a >= 12 && a % 2 == 0;
    if (a <= 80) return a >= 35 && a % 5 == 0;
    if (a <= 180) return (a >= 90 && a % 10 == 0) || a % 50 == 0;
    if (a <= 400) return a >= 200 && a % 20 == 0;
    if (a >= 1000) return true;
    return a % 50 == 0;
  };
  for (std::uint32_t a = 0; a <= 1100; ++a)
    EXPECT_EQ(SaveDecision(a, params), expected(a)) << a;
}

TEST(SaveDecision, LogarithmicRowsDecideOnlyWhenTheirStepIsFinerThanK) {
  struct Case {
    std::uint32_t cycle;
    std::int64_t every;
    bool saved;
  };
  const Case cases[] = {
      {7, 1, true},                                  // K = 1: every cycle anyway
      {7, 2, true},                                  // 2..10, K > 1
      {11, 10000, false},                            // in no row and not a multiple of K
      {250, 20, false},                              // 250 skipped only when K > 20 ...
      {250, 25, false},                              // ...
      {250, 10, true},                               // ... else every 10th
      {2500, 500, false},                            // K > 200
      {2600, 500, true},                             // 2200..4000 by 200
      {25000, 10000, false},                         // K > 2000
      {45000, 10000, true},                          // 45000..90000 by 5000
      {47000, 10000, false}, {95000, 10000, false},  // past the table: every K-th only
      {100000, 10000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveDecision(c.cycle, SaveParams{1000000, c.every, true}), c.saved)
        << c.cycle << " K=" << c.every;
}

TEST(SaveDecision, AKBelowOneKeepsEveryCycle) {
  for (std::uint32_t a : {2u, 3u, 17u}) {
    EXPECT_TRUE(SaveDecision(a, SaveParams{100, 0, false})) << a;
    EXPECT_TRUE(SaveDecision(a, SaveParams{100, -5, true})) << a;
  }
}

}  // namespace
}  // namespace rod::engine
