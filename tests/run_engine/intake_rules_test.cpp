/*
 * Tests fix the intake rules that act on each received point. These are the seven-character mode
 * mnemonics and the ring that spots a repeated point. The ring compares seven fields and forgets a
 * point after kPointRingSize newer ones, and its indexed search must agree with a full scan. Also
 * checked: the cycle continuity check, which always updates its remembered cycle, the running ESR,
 * and the point current with its duty factor and clamp.
 */
#include "run_engine/intake_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "run_engine/mode_code.h"
#include "run_engine/point_ring.h"

namespace rod::engine {
namespace {

TEST(ModeMnemonic, NamesEveryCodeInSevenCharacters) {
  struct Case {
    int code;
    const char* mnemonic;
  };
  const Case cases[] = {
      {0, "   INIT"},   {1, "   IDLE"},   {2, "    END"},   {3, " ??????"},   {59, " ??????"},
      {60, "    ESR"},  {61, " ??????"},  {62, "    ESR"},  {63, " ??????"},  {64, "    RLX"},
      {65, "    RLX"},  {66, "   CHCC"},  {67, "  -CHCC"},  {68, "   CHCP"},  {69, "  -CHCP"},
      {70, "   CHCV"},  {71, "  -CHCV"},  {72, "  DCHCC"},  {73, " -DCHCC"},  {74, "  DCHCP"},
      {75, " -DCHCP"},  {76, "  DCHCR"},  {77, " -DCHCR"},  {78, "  DCHCV"},  {79, " -DCHCV"},
      {80, "  SCN I"},  {83, "  SCN I"},  {84, "  SCN P"},  {87, "  SCN P"},  {88, "  SCN R"},
      {89, "  SCN R"},  {90, "  SCN U"},  {93, "  SCN U"},  {94, "    SLF"},  {95, "   -SLF"},
      {96, " LOGG U"},  {97, " -LOG U"},  {98, " ??????"},  {129, " ??????"}, {130, " CLBRTN"},
      {186, " CLBRTN"}, {187, " ??????"}, {199, " ??????"}, {200, " OBJALM"}, {201, "   OvU+"},
      {202, "   OvU-"}, {203, "    OvI"}, {204, "    OvT"}, {205, " ??????"}, {250, " SPIALM"},
      {254, " ??????"}, {255, "    ALM"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModeMnemonic(static_cast<std::uint8_t>(c.code)), c.mnemonic) << c.code;
  // Every one of the 256 codes is checked for width, not just the listed ones.
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(ModeMnemonic(static_cast<std::uint8_t>(code)).size(), 7u) << code;
}

// Every field is non-zero and distinct, so each single-field change below really changes the
// point.
MeasurementPoint SamplePoint() {
  MeasurementPoint p;
  p.mode = 0x48;
  p.timeTicks = 1000;
  p.esrPulseIndex = 2;
  p.cycle = 5;
  p.u = 2.5;
  p.du = 0.01;
  p.i = -0.1;
  p.esrPeriodIndex = 1;
  return p;
}

TEST(PointRing, RecognisesAPointEqualInAllSevenFields) {
  PointRing ring;
  const MeasurementPoint p = SamplePoint();
  EXPECT_FALSE(PointRingHolds(ring, p));
  PointRingStore(ring, p);
  EXPECT_TRUE(PointRingHolds(ring, p));

  MeasurementPoint otherPulse = p;  // the pulse index is not compared
  otherPulse.esrPulseIndex = 9;
  EXPECT_TRUE(PointRingHolds(ring, otherPulse));

  // Each change is the smallest possible one, using nextafter for the doubles. A match after any
  // of them would mean that field is ignored or compared loosely.
  const std::function<void(MeasurementPoint&)> changes[] = {
      [](MeasurementPoint& q) { q.mode = 0x49; },
      [](MeasurementPoint& q) { q.timeTicks += 1; },
      [](MeasurementPoint& q) { q.cycle += 1; },
      [](MeasurementPoint& q) { q.u = std::nextafter(q.u, 3.0); },
      [](MeasurementPoint& q) { q.du = std::nextafter(q.du, 1.0); },
      [](MeasurementPoint& q) { q.i = std::nextafter(q.i, 0.0); },
      [](MeasurementPoint& q) { q.esrPeriodIndex = 2; },
  };
  for (std::size_t k = 0; k < std::size(changes); ++k) {
    MeasurementPoint q = p;
    changes[k](q);
    EXPECT_FALSE(PointRingHolds(ring, q)) << "field " << k;
  }
}

// After one store, the other entries still hold zero fields, so a default point is found. The
// clear resets writePosition to 0 and drops the stored sample.
TEST(PointRing, AnAllZeroPointMatchesTheClearedRing) {
  PointRing ring;
  PointRingStore(ring, SamplePoint());
  EXPECT_TRUE(PointRingHolds(ring, MeasurementPoint{}));
  PointRingClear(ring);
  EXPECT_EQ(ring.writePosition, 0);
  EXPECT_FALSE(PointRingHolds(ring, SamplePoint()));
}

// The first point plus 527 others fill all kPointRingSize slots, and writePosition returns to 0.
// The next store overwrites slot 0, which held the first point.
TEST(PointRing, ForgetsAPointAfter528Others) {
  PointRing ring;
  const MeasurementPoint first = SamplePoint();
  PointRingStore(ring, first);
  MeasurementPoint other = first;
  for (std::size_t k = 1; k < kPointRingSize; ++k) {
    other.timeTicks = static_cast<std::uint32_t>(5000 + k);
    PointRingStore(ring, other);
  }
  EXPECT_EQ(ring.writePosition, 0);          // wrapped after 527
  EXPECT_TRUE(PointRingHolds(ring, first));  // 527 others since: still there
  other.timeTicks = 9999;
  PointRingStore(ring, other);
  EXPECT_EQ(ring.writePosition, 1);
  EXPECT_FALSE(PointRingHolds(ring, first));
}

// The ring is searched through an index; what it answers must be what a look at every entry
// answers, over a long stream of stored points and repeats, with few distinct time stamps
// (many points share a bucket), zero signs that compare equal, a ring written the way the
// journal restores one, and a clear.
TEST(PointRing, FindsWhatAScanOfEveryEntryFinds) {
  // The reference answer compares the seven fields with ==. Under == a -0.0 u equals 0.0, so the
  // indexed search must treat both signs of zero as the same key.
  const auto scan = [](const PointRing& ring, const MeasurementPoint& p) {
    for (const PointRingEntry& e : ring.entries)
      if (e.mode == p.mode && e.timeTicks == p.timeTicks && e.cycle == p.cycle && e.u == p.u &&
          e.du == p.du && e.i == p.i && e.esrPeriodIndex == p.esrPeriodIndex)
        return true;
    return false;
  };
  std::uint32_t seed = 12345;
  // A fixed-seed linear congruential generator, so every run sees the same stream. The low 8 bits
  // are dropped before the modulo.
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  // There are only 2 modes, 700 ticks, 3 cycles, two zero signs and two currents, so repeats are
  // frequent and many points land on the same time stamp.
  const auto randomPoint = [&] {
    MeasurementPoint p;
    p.mode = static_cast<std::uint8_t>(0x42 + next(2));
    p.timeTicks = next(700);
    p.cycle = next(3);
    p.u = next(2) ? 0.0 : -0.0;
    p.i = 0.5 * next(2);
    return p;
  };
  PointRing ring;
  int found = 0;
  for (int k = 0; k < 20000; ++k) {
    const MeasurementPoint p = randomPoint();
    const bool held = PointRingHolds(ring, p);
    ASSERT_EQ(held, scan(ring, p)) << "point " << k;
    found += held;
    // New points are always stored and repeats one time in four, so the ring also holds identical
    // entries.
    if (!held || next(4) == 0) PointRingStore(ring, p);
    if (k == 9000) {  // as the journal restores a ring: fields written, nothing searched yet
      PointRing restored;
      restored.entries = ring.entries;
      restored.writePosition = ring.writePosition;
      ring = restored;
    }
    // A clear well after the restore checks that the index is emptied along with the entries.
    if (k == 15000) PointRingClear(ring);
  }
  EXPECT_GT(found, 1000);  // repeats were met, not only new points
}

TEST(CycleContinuity, AllowsOneStepOrNoneInEitherDirection) {
  struct Case {
    std::uint32_t previous;
    std::uint32_t cycle;
    bool continuous;
  };
  const Case cases[] = {{7, 7, true},  {7, 8, true},           {7, 6, true},          {7, 9, false},
                        {7, 5, false}, {0, 0xFFFFFFFF, false}, {0xFFFFFFFF, 0, false}};
  for (const Case& c : cases) {
    std::uint32_t previous = c.previous;
    EXPECT_EQ(CheckCycleContinuity(previous, c.cycle), c.continuous)
        << c.previous << " -> " << c.cycle;
    // The remembered cycle becomes the new one whether or not the step was continuous.
    EXPECT_EQ(previous, c.cycle);
  }
  // A jump is remembered, so the point after it is adjacent again.
  std::uint32_t previous = 7;
  EXPECT_FALSE(CheckCycleContinuity(previous, 9));
  EXPECT_TRUE(CheckCycleContinuity(previous, 9));
}

TEST(RunningEsr, IsRecomputedOnlyWhenDuChanges) {
  RunningEsr esr;
  // dU is rounded through float, as the instrument's values are.
  const double du = static_cast<float>(0.0123);
  UpdateRunningEsr(esr, du, -0.5);
  // The ESR uses the current's magnitude: 0.0123 over -0.5 gives a positive 0.0246.
  EXPECT_DOUBLE_EQ(esr.value, du / 0.5);
  UpdateRunningEsr(esr, du, -0.25);  // same dU, new current: the value carries over
  EXPECT_DOUBLE_EQ(esr.value, du / 0.5);
  UpdateRunningEsr(esr, 0.0, -0.25);  // a new dU of 0 gives 0
  EXPECT_EQ(esr.value, 0.0);
  UpdateRunningEsr(esr, du, 0.0);  // no current: 0
  EXPECT_EQ(esr.value, 0.0);
  // 1.0 / 1e-8 is 1e8 Ohm, which is clamped to 9999999.
  UpdateRunningEsr(esr, 1.0, 1e-8);  // 1e8 Ohm is beyond what the column holds
  EXPECT_EQ(esr.value, 9999999.0);
}

TEST(PointCurrent, IsScaledByTheDutyFactorAndClamped) {
  MeasurementPoint p;
  p.i = static_cast<float>(-0.1);
  EXPECT_DOUBLE_EQ(PointCurrentMa(p), p.i * 1000);
  // With one period index the current is divided by 1.1: -100 mA becomes about -90.909 mA.
  p.esrPeriodIndex = 1;  // 1 s between pulses of 0.1 s
  EXPECT_NEAR(PointCurrentMa(p), -100 / 1.1, 1e-4);
  p.esrPeriodIndex = 0;
  // 20000 A is 2e7 mA, which is clamped to ±9999999 with its sign kept.
  p.i = 20000;
  EXPECT_EQ(PointCurrentMa(p), 9999999.0);
  p.i = -20000;
  EXPECT_EQ(PointCurrentMa(p), -9999999.0);
}

}  // namespace
}  // namespace rod::engine
