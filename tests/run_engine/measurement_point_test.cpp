#include "run_engine/measurement_point.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace rod::engine {
namespace {

using Frame = std::array<std::uint8_t, kDataFrameBytes>;

struct RecordBytes {
  std::uint8_t flags = 0;
  std::uint8_t mode = 0x48;
  std::uint32_t timeWord = 0;
  std::uint32_t cycle = 0;
  std::uint16_t u = 0;
  std::uint16_t du = 0;
  std::uint16_t current = 0;
};

void Put(Frame& f, std::size_t at, std::uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b)
    f[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
}

void PutRecord(Frame& f, std::size_t k, const RecordBytes& r) {
  const std::size_t at = 2 + 15 * k;
  f[at] = r.flags;
  f[at + 1] = r.mode;
  Put(f, at + 2, r.timeWord, 4);
  Put(f, at + 6, r.cycle, 3);
  Put(f, at + 9, r.u, 2);
  Put(f, at + 11, r.du, 2);
  Put(f, at + 13, r.current, 2);
}

double Single(double x) {
  return static_cast<double>(static_cast<float>(x));
}

TEST(DecodeDataFrame, DecodesEveryFieldOfARecord) {
  Frame f{};
  f[0] = 0x05;
  f[1] = 1;
  Put(f, 500, 0xBEEF, 2);
  // Flags: current negative (bit 4), ESR period index 3. Time word: mantissa 16, exponent 3,
  // pulse index 2. U: -15723 counts; dU with bit 15 set (ignored): 100 counts. Current:
  // range 0, 4000 counts = 2.5 A.
  PutRecord(f, 0, {0x13, 0x48, 0x23000010, 0x030201, 0x8000 | 15723, 0x8000 | 100, 0x0FA0});
  const DecodedDataFrame d = DecodeDataFrame(f);
  EXPECT_EQ(d.ackWord, 0xBEEF);
  ASSERT_EQ(d.count, 1u);
  const MeasurementPoint& p = d.points[0];
  EXPECT_EQ(p.mode, 0x48);
  EXPECT_EQ(p.timeTicks, 128u);  // 16 << 3
  EXPECT_DOUBLE_EQ(PointSeconds(p), 0.8388608);
  EXPECT_EQ(p.esrPulseIndex, 2);
  EXPECT_EQ(p.esrPeriodIndex, 3);
  EXPECT_EQ(p.cycle, 0x030201u);
  // Volts are formed in single precision: 15723 / 6400 rounded to a float, then widened.
  EXPECT_EQ(p.u, -Single(15723 / 6400.0));
  EXPECT_NE(p.u, -15723 / 6400.0);
  EXPECT_EQ(p.du, Single(100 / 6400.0));
  EXPECT_EQ(p.i, -2.5);
}

TEST(DecodeDataFrame, TimeWordsShiftInThirtyTwoBits) {
  struct Case {
    std::uint32_t word;
    std::uint32_t ticks;
    std::uint8_t pulse;
  };
  const Case cases[] = {
      {0x03000010, 128, 0},
      {0xF0FFFFFF, 0xFFFFFF, 15},
      {0x0FFFFFFF, 0xFFFF8000, 0},  // 0xFFFFFF << 15 loses its top bits
  };
  for (const Case& c : cases) {
    Frame f{};
    f[1] = 1;
    PutRecord(f, 0, {.timeWord = c.word});
    const DecodedDataFrame d = DecodeDataFrame(f);
    ASSERT_EQ(d.count, 1u);
    EXPECT_EQ(d.points[0].timeTicks, c.ticks) << std::hex << c.word;
    EXPECT_EQ(d.points[0].esrPulseIndex, c.pulse) << std::hex << c.word;
  }
}

TEST(DecodeDataFrame, ReadsOnlyTheCountedSlotsAndSkipsFlaggedRecords) {
  Frame f{};
  f[0] = 0x05;
  for (std::size_t k = 0; k < kRecordsPerFrame; ++k)
    PutRecord(f, k, {.timeWord = static_cast<std::uint32_t>(k), .cycle = 7});

  f[1] = 0;
  EXPECT_EQ(DecodeDataFrame(f).count, 0u);

  f[1] = 40;  // more than the frame has slots
  EXPECT_EQ(DecodeDataFrame(f).count, 33u);

  f[1] = 4;
  f[2 + 15 * 1] = 0x20;  // record 1 is skipped, records 2 and 3 still read
  f[2 + 15 * 2] = 0xE0;
  const DecodedDataFrame d = DecodeDataFrame(f);
  ASSERT_EQ(d.count, 2u);
  EXPECT_EQ(d.points[0].timeTicks, 0u);
  EXPECT_EQ(d.points[1].timeTicks, 3u);

  f[2 + 15 * 1] = 0x1F;  // the highest usable flags
  EXPECT_EQ(DecodeDataFrame(f).count, 3u);
}

TEST(DecodeDataFrame, RecordCurrentUsesItsRangeAndThirteenBits) {
  Frame f{};
  f[1] = 1;
  PutRecord(f, 0, {.current = 0xFFFF});  // range 7, 8191 counts of 12.5 nA
  EXPECT_EQ(DecodeDataFrame(f).points[0].i, Single(8191 * 0.0000000125));
}

TEST(CurrentDutyFactor, IsTheShareOfTimeBetweenPulses) {
  struct Case {
    std::uint8_t period;
    std::uint8_t pulse;
    double factor;  // P / (P + D)
  };
  const Case cases[] = {
      {1, 0, 1 / 1.1},            // 1 s of every 1.1 s
      {3, 2, 5 / 5.5},            // 5 s, pulses of 0.5 s
      {6, 8, 0.5},                // 1 min, pulses of 1 min
      {15, 15, 86400 / 86400.5},  // 1 day, the last pulse index is 0.5 s again
      {11, 14, 3600 / 10800.0},   // 1 h, pulses of 2 h
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CurrentDutyFactor(c.period, c.pulse), static_cast<float>(c.factor))
        << int(c.period) << " " << int(c.pulse);
  for (std::uint8_t pulse : {0, 7, 15})
    EXPECT_EQ(CurrentDutyFactor(0, pulse), 1.0f);
}

}  // namespace
}  // namespace rod::engine
