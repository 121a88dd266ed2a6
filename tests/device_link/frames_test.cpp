/*
 * Tests the frame helpers: the 8-byte AckFrame, the five 16-bit sums that close every StatusFrame
 * (128 bytes) and DataFrame (512 bytes), and the decoding of the 40-bit instrument clock and of
 * current and voltage words. The frames are built by hand with their sums filled in by
 * WriteFrameSums. FrameSumsValid and ComputeFrameSums are then checked against values worked out
 * byte by byte.
 */
#include "device_link/frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace rod::link {
namespace {

using Bytes = std::vector<std::uint8_t>;

// In the expected values each check byte after the first is twice the one before plus one, mod
// 256. For 0x1234 the first is 1 + 3 + 0x34 + 0x12 = 74 = 0x4A, then 149 = 0x95, then 299 mod 256
// = 0x2B.
TEST(AckFrame, WorkedExamples) {
  EXPECT_EQ(MakeAckFrame(0x1234), (AckFrame{0x03, 0x34, 0x12, 0x4A, 0x95, 0x2B, 0x57, 0xAF}));
  EXPECT_EQ(MakeAckFrame(0x0000), (AckFrame{0x03, 0x00, 0x00, 0x04, 0x09, 0x13, 0x27, 0x4F}));
  // 0xFFFF wraps every check byte: 1 + 3 + 255 + 255 = 514 -> 0x02, then 2 x 0x02 + 1 ...
  EXPECT_EQ(MakeAckFrame(0xFFFF), (AckFrame{0x03, 0xFF, 0xFF, 0x02, 0x05, 0x0B, 0x17, 0x2F}));
}

// A StatusFrame of zeros but its kind bytes: each sum is 1 plus the seven of the kind bytes
// plus the sums before it, so they double: 8, 16, 32, 64, 128.
Bytes ZeroStatusFrame() {
  // The sum bytes stay zero here, so callers must run WriteFrameSums before any check.
  Bytes f(kStatusFrameLength, 0);
  f[0] = 0x01;
  f[1] = 0x06;
  return f;
}

TEST(FrameSums, StatusFrameByHand) {
  Bytes f = ZeroStatusFrame();
  WriteFrameSums(f);
  // The five sums fill the last ten bytes, 118..127, each stored low byte first.
  const Bytes tail(f.begin() + 118, f.end());
  EXPECT_EQ(tail, (Bytes{0x08, 0, 0x10, 0, 0x20, 0, 0x40, 0, 0x80, 0}));
  EXPECT_TRUE(FrameSumsValid(f, kStatusFrameLength));
  EXPECT_EQ(ComputeFrameSums(f), (FrameSums{8, 16, 32, 64, 128}));
}

// Sums add bytes, including the bytes of earlier sums. The second is 127761 + 0x11 + 0xF3 =
// 128021, which wraps to 0xF415.
TEST(FrameSums, DataFrameWrapsModulo65536) {
  // 0x05 then 501 bytes of 0xFF: 1 + 5 + 501 x 255 = 127761 = 0xF311 after the wrap.
  Bytes f(kDataFrameLength, 0xFF);
  f[0] = 0x05;
  WriteFrameSums(f);
  EXPECT_EQ(ComputeFrameSums(f), (FrameSums{0xF311, 0xF415, 0xF51E, 0xF631, 0xF758}));
  // In a 512-byte DataFrame the sums sit at 502..511.
  const Bytes tail(f.begin() + 502, f.end());
  EXPECT_EQ(tail, (Bytes{0x11, 0xF3, 0x15, 0xF4, 0x1E, 0xF5, 0x31, 0xF6, 0x58, 0xF7}));
  EXPECT_TRUE(FrameSumsValid(f, kDataFrameLength));
}

TEST(FrameSums, SumStoredHighByteFirstIsInvalid) {
  Bytes f = ZeroStatusFrame();
  WriteFrameSums(f);
  // Bytes 122 and 123 hold sum 3. Swapping them stores it high byte first.
  std::swap(f[122], f[123]);  // sum 3 (0x0020) as 00 20
  EXPECT_FALSE(FrameSumsValid(f, kStatusFrameLength));
}

// Every position is tried, the sum bytes included, with deltas of +1, +128 and -1 (0xFF).
TEST(FrameSums, AnySingleChangedByteMakesTheFrameInvalid) {
  for (std::size_t length : {kStatusFrameLength, kDataFrameLength}) {
    Bytes f(length);
    for (std::size_t i = 0; i < length; ++i)
      f[i] = static_cast<std::uint8_t>(i * 37 + 11);
    WriteFrameSums(f);
    ASSERT_TRUE(FrameSumsValid(f, length));
    for (std::size_t i = 0; i < length; ++i) {
      for (std::uint8_t delta : {0x01, 0x80, 0xFF}) {
        Bytes g = f;
        g[i] = static_cast<std::uint8_t>(g[i] + delta);
        EXPECT_FALSE(FrameSumsValid(g, length)) << "length " << length << " byte " << i;
      }
    }
  }
}

TEST(FrameSums, ChangedPayloadByteBreaksEverySumThatCoversIt) {
  Bytes f = ZeroStatusFrame();
  WriteFrameSums(f);
  // Byte 50 lies before all five sums, so every recomputed sum differs from the stored one read at
  // 118 + 2k.
  f[50] = 1;
  const FrameSums computed = ComputeFrameSums(f);
  for (std::size_t k = 0; k < 5; ++k)
    EXPECT_NE(computed[k], Word16(f, 118 + 2 * k)) << k;
}

TEST(FrameSums, OnlyTheFirstLengthBytesAreChecked) {
  Bytes f = ZeroStatusFrame();
  WriteFrameSums(f);
  // Bytes past the given length are ignored, which lets a check run on a longer buffer.
  f.push_back(0xEE);
  EXPECT_TRUE(FrameSumsValid(f, kStatusFrameLength));
}

// From low to high the clock takes bytes 5, 6, 2, 3 and 4, so 0x0302010504 has f[5] = 0x04 lowest
// and f[4] = 0x03 highest.
TEST(DeviceClock, ByteOrderFiveSixTwoThreeFour) {
  Bytes f = ZeroStatusFrame();
  f[2] = 0x01;
  f[3] = 0x02;
  f[4] = 0x03;
  f[5] = 0x04;
  f[6] = 0x05;
  EXPECT_EQ(DecodeClock(f), 0x0302010504u);
  for (std::size_t i = 2; i <= 6; ++i)
    f[i] = 0xFF;
  EXPECT_EQ(DecodeClock(f), 0xFFFFFFFFFFu);  // the full 40 bits
}

// Bit 15 is the sign, bits 12..14 the range and bits 0..11 the counts. Thus 0x9FFF is range 1,
// where 4000 counts make 0.5 A, giving -4095 x 0.000125.
TEST(Currents, StatusWord) {
  EXPECT_DOUBLE_EQ(DecodeStatusCurrent(0x9FFF), -4095 * 0.000125);
  EXPECT_EQ(StatusCurrentRange(0x9FFF), 1);
  EXPECT_DOUBLE_EQ(DecodeStatusCurrent(0x0FA0), 2.5);
  EXPECT_EQ(DecodeStatusCurrent(0x8000), 0.0);
  // 4000 counts are the full scale of every range.
  const double fullScale[8] = {2.5, 0.5, 0.1, 0.02, 0.005, 0.001, 0.0002, 0.00005};
  for (std::uint16_t n = 0; n < 8; ++n) {
    const auto word = static_cast<std::uint16_t>((n << 12) | 4000);
    EXPECT_DOUBLE_EQ(DecodeStatusCurrent(word), fullScale[n]) << n;
    EXPECT_DOUBLE_EQ(DecodeStatusCurrent(static_cast<std::uint16_t>(word | 0x8000)), -fullScale[n])
        << n;
    EXPECT_EQ(StatusCurrentRange(word), n);
  }
}

// A record word has no sign bit: bits 13..15 are the range and bits 0..12 the counts. 0xFFFF is
// range 7, at 0.00005 / 4000 = 1.25e-8 per count.
TEST(Currents, RecordWord) {
  EXPECT_DOUBLE_EQ(DecodeRecordCurrent(0xFFFF), 8191 * 0.0000000125);
  EXPECT_DOUBLE_EQ(DecodeRecordCurrent(0x0FA0), 2.5);              // range 0, 4000 counts
  EXPECT_DOUBLE_EQ(DecodeRecordCurrent(0x2000 | 4000), 0.5);       // range 1
  EXPECT_DOUBLE_EQ(DecodeRecordCurrent(0x1FFF), 8191 * 0.000625);  // 13-bit mantissa
}

// Voltage is counts / 6400. When signed, bit 15 is the sign, so 0x7FFF is 32767 / 6400.
TEST(Voltage, SignedAndUnsignedWords) {
  EXPECT_EQ(DecodeVoltage(6400, true), 1.0f);
  EXPECT_EQ(DecodeVoltage(0x8000 | 3200, true), -0.5f);
  EXPECT_EQ(DecodeVoltage(0x8000, true), 0.0f);
  EXPECT_EQ(DecodeVoltage(0x7FFF, true), 5.11984375f);    // full scale, exact in single
  EXPECT_EQ(DecodeVoltage(0xFFFF, false), 10.23984375f);  // all 16 bits count when unsigned
  EXPECT_EQ(DecodeVoltage(0x8000 | 6400, false), (32768 + 6400) / 6400.0f);
}

// All 65536 words are checked against one rounding of an exact long double quotient. ASSERT stops
// at the first mismatch.
TEST(Voltage, EveryWordIsTheNearestSingleToItsValue) {
  // The single float nearest to magnitude / 6400, found by an exact division.
  for (std::uint32_t m = 0; m <= 0xFFFF; ++m) {
    const float expected = static_cast<float>(static_cast<long double>(m) / 6400.0L);
    ASSERT_EQ(DecodeVoltage(static_cast<std::uint16_t>(m), false), expected) << m;
    if (m <= 0x7FFF) {
      ASSERT_EQ(DecodeVoltage(static_cast<std::uint16_t>(m), true), expected) << m;
      ASSERT_EQ(DecodeVoltage(static_cast<std::uint16_t>(m | 0x8000), true), -expected) << m;
    }
  }
}

}  // namespace
}  // namespace rod::link
