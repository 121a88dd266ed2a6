// The instrument's frames byte for byte. Expected bytes and sums below were worked out by hand
// from the frame layouts; the sums are checked a second time by the reader's own computation.

#include <gtest/gtest.h>

#include <vector>

#include "reader.h"
#include "sim/frames.h"
#include "sim/record.h"
#include "sim/wire.h"

namespace rod::sim {
namespace {

using testing::SumsValid;

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(StatusFrame, MatchesWorkedExample) {
  StatusContent content;
  content.clockTicks = 0x0302010504;
  content.memoryOverHalf = true;
  content.live.mode = 0x42;
  content.live.cycle = 0x010203;
  content.live.voltage = VoltageWord(3.7);  // 23680 = 0x5C80
  content.live.voltageStep = 0x0010;
  content.live.current = StatusCurrentWord(-0.5, RangeFor(-0.5));  // range 1, 4000, sign
  content.storedRecords = 5;
  content.operatingHours = 1000;
  const StatusFrame frame = BuildStatusFrame(content);

  std::vector<std::uint8_t> expected(128, 0);
  expected[0] = 0x01;
  expected[1] = 0x06;
  // Clock bytes in the order 5, 6, 2, 3, 4 from least significant.
  expected[2] = 0x01;
  expected[3] = 0x02;
  expected[4] = 0x03;
  expected[5] = 0x04;
  expected[6] = 0x05;
  expected[7] = 0x80;
  expected[18] = 0x42;
  expected[26] = 0x03;
  expected[27] = 0x02;
  expected[28] = 0x01;
  expected[50] = 0x80;
  expected[51] = 0x5C;
  expected[66] = 0x10;
  expected[82] = 0xA0;
  expected[83] = 0x9F;
  expected[112] = 0x05;
  expected[115] = 0xE8;
  expected[116] = 0x03;
  // Bytes 0..117 add up to 1017; each sum adds the two bytes of the one before.
  const std::uint8_t sums[] = {0xFA, 0x03, 0xF7, 0x04, 0xF2, 0x05, 0xE9, 0x06, 0xD8, 0x07};
  std::copy(std::begin(sums), std::end(sums), expected.begin() + 118);
  EXPECT_EQ(Bytes(frame), expected);
  EXPECT_TRUE(SumsValid(frame));
}

TEST(DataFrame, MatchesWorkedExample) {
  Record record;
  record.esrPeriod = 1;
  record.mode = 0x48;
  record.timeMantissa = 16;
  record.timeExponent = 3;
  record.esrPulse = 2;
  record.cycle = 7;
  SetVoltage(record, 3.5);  // 22400 = 0x5780
  record.voltageStep = 0x0020;
  SetCurrent(record, -0.5);  // range 1, 4000 counts: 0x2FA0, sign in the flags
  const DataFrame frame = BuildDataFrame(std::span(&record, 1), 0x0A0B0C, 0x1234);

  std::vector<std::uint8_t> expected(512, 0);
  expected[0] = 0x05;
  expected[1] = 0x01;
  const std::uint8_t record_bytes[] = {0x11, 0x48, 0x10, 0x00, 0x00, 0x23, 0x07, 0x00,
                                       0x00, 0x80, 0x57, 0x20, 0x00, 0xA0, 0x2F};
  std::copy(std::begin(record_bytes), std::end(record_bytes), expected.begin() + 2);
  expected[497] = 0x0C;
  expected[498] = 0x0B;
  expected[499] = 0x0A;
  expected[500] = 0x34;
  expected[501] = 0x12;
  // Bytes 0..501 add up to 710.
  const std::uint8_t sums[] = {0xC7, 0x02, 0x90, 0x03, 0x23, 0x04, 0x4A, 0x04, 0x98, 0x04};
  std::copy(std::begin(sums), std::end(sums), expected.begin() + 502);
  EXPECT_EQ(Bytes(frame), expected);
  EXPECT_TRUE(SumsValid(frame));
}

TEST(TruthLine, DecodedValuesThenTheRecordBytes) {
  Record record;
  record.esrPeriod = 1;
  record.mode = 0x48;
  record.timeMantissa = 16;
  record.timeExponent = 3;
  record.esrPulse = 2;
  record.cycle = 7;
  record.voltage = 0x5780;
  record.voltageStep = 0x0020;
  record.current = 0x2FA0;
  record.negativeCurrent = true;
  EXPECT_EQ(TruthLine(12, record),
            "12 7 72 128 3.50000000 0.00500000 -0.5000000000 1 2 0 "
            "11481000002307000080572000A02F");
}

TEST(DataFrame, HoldsAtMost33RecordsAndANewTagKeepsTheContent) {
  std::vector<Record> records(40);
  for (std::size_t i = 0; i < records.size(); ++i)
    records[i].cycle = static_cast<std::uint32_t>(i + 1);
  DataFrame frame = BuildDataFrame(records, 1, 9);
  EXPECT_EQ(frame[1], 33);
  EXPECT_EQ(frame[2 + 15 * 32 + 6], 33);  // cycle of the last slot
  EXPECT_EQ(frame[497], 1);
  const DataFrame before = frame;
  SetTransmitTag(frame, 0xFFFFFF);
  EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 497, before.begin()));
  EXPECT_EQ(frame[497], 0xFF);
  EXPECT_EQ(frame[499], 0xFF);
  EXPECT_EQ(frame[500], 9);
  EXPECT_TRUE(SumsValid(frame));
}

TEST(RecordEncoding, Fields) {
  Record record;
  SetStepTime(record, 0x1000000);  // one more than 24 bits: exponent 1
  EXPECT_EQ(record.timeMantissa, 0x800000u);
  EXPECT_EQ(record.timeExponent, 1);
  EXPECT_EQ(StepTicks(record), 0x1000000u);
  SetStepTime(record, 0xFFFFFF);
  EXPECT_EQ(record.timeExponent, 0);
  SetStepTime(record, 0x3000001);  // exponent 2 loses the low bits, as the instrument does
  EXPECT_EQ(StepTicks(record), 0x3000000u);

  SetVoltage(record, -1.0);
  EXPECT_EQ(record.voltage, 0x8000 | 6400);
  SetVoltage(record, 9.0);  // held to full scale
  EXPECT_EQ(record.voltage, 0x7FFF);
  SetVoltage(record, -0.00001);  // rounds to 0: no negative zero
  EXPECT_EQ(record.voltage, 0);

  struct Case {
    double amperes;
    std::uint16_t word;
    bool negative;
  };
  const Case cases[] = {
      {2.5, 0x0FA0, false},     // range 0, 4000 counts
      {-0.1, 0x4FA0, true},     // range 2 (bits 15..13 = 010)
      {50e-6, 0xEFA0, false},   // range 7
      {0.5e-3, 0xA7D0, false},  // range 5 (1 mA full scale), 2000 counts
      {6.0, 0x1FFF, false},     // beyond range 0: count held to 8191
      {0.0, 0xE000, false},     // zero in the most sensitive range
  };
  for (const Case& c : cases) {
    SetCurrent(record, c.amperes);
    EXPECT_EQ(record.current, c.word) << c.amperes;
    EXPECT_EQ(record.negativeCurrent, c.negative) << c.amperes;
  }

  record = Record{};
  record.reservedFlags = 1;
  record.negativeCurrent = true;
  record.esrPeriod = 15;
  record.esrPulse = 15;
  record.timeMantissa = 0xFFFFFF;
  EXPECT_EQ(EncodeRecord(record)[0], 0x3F);
  EXPECT_EQ(EncodeRecord(record)[5], 0xF0);
}

TEST(StatusCurrent, SignRangeAndCount) {
  EXPECT_EQ(StatusCurrentWord(2.5, 0), 0x0FA0);
  EXPECT_EQ(StatusCurrentWord(-0.511875, 1), 0x9FFF);                 // 4095 counts of range 1
  EXPECT_EQ(StatusCurrentWord(1.0, 1), 0x1FFF);                       // held to 12 bits
  EXPECT_EQ(StatusCurrentWord(-1e-6, RangeFor(-1e-6)), 0xF000 | 80);  // range 7
  EXPECT_EQ(RangeFor(0.0051), 3);
  EXPECT_EQ(RangeFor(0.005), 4);
}

TEST(InboundFrames, AckAndCommandSums) {
  const std::uint8_t ack[] = {0x03, 0x34, 0x12, 0x4A, 0x95, 0x2B, 0x57, 0xAF};
  EXPECT_TRUE(AckFrameValid(ack));
  EXPECT_EQ(AckWord(ack), 0x1234);
  const std::uint8_t zero[] = {0x03, 0x00, 0x00, 0x04, 0x09, 0x13, 0x27, 0x4F};
  EXPECT_TRUE(AckFrameValid(zero));
  for (std::size_t i = 0; i < 8; ++i) {
    std::uint8_t bad[8];
    std::copy(std::begin(ack), std::end(ack), bad);
    bad[i] ^= 0x01;
    EXPECT_FALSE(AckFrameValid(bad)) << i;
  }

  // A stop command with every slot empty and a "-dU" criterion of 160 counts.
  std::vector<std::uint8_t> command(512, 0);
  command[0] = 0x07;
  command[1] = 0x01;
  command[2] = 0xA0;
  command[498] = 0x01;
  const std::uint8_t sums[] = {0xAA, 0x00, 0x55, 0x01, 0xAC, 0x01, 0x5A, 0x02, 0xB7, 0x02};
  std::copy(std::begin(sums), std::end(sums), command.begin() + 502);
  EXPECT_TRUE(CommandFrameValid(command));
  // The inbound pattern (1 + everything before) is not the command frame's.
  std::vector<std::uint8_t> inbound_pattern = command;
  WriteFrameSums(inbound_pattern);
  EXPECT_FALSE(CommandFrameValid(inbound_pattern));
  command[300] = 0x01;
  EXPECT_FALSE(CommandFrameValid(command));
}

}  // namespace
}  // namespace rod::sim
