/*
 * Checks the command frame builder and its encoders against fixed bytes: the layout of a stop and
 * a start frame, the five running sums at its end, the range-choosing encoders for current, power
 * and conductance and the carried range they update, the 12-byte step record of each mode, and how
 * the carry passes from record to record within one build but not from one build to the next.
 */
#include "device_link/command_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace rod::link {
namespace {

using program::StepMode;
using program::StepSlot;
using program::StepTable;

// Only mode, value and the two parameters are set; every other field keeps StepSlot's default.
StepSlot Slot(StepMode mode, float vl, float prm1, float prm2) {
  StepSlot s;
  s.Md = static_cast<std::uint8_t>(mode);
  s.Vl = vl;
  s.Prm1 = prm1;
  s.Prm2 = prm2;
  return s;
}

// Copies bytes [from, to) of the frame so a whole range is compared in one expectation.
std::vector<std::uint8_t> Bytes(const CommandFrame& f, std::size_t from, std::size_t to) {
  return {f.begin() + static_cast<std::ptrdiff_t>(from),
          f.begin() + static_cast<std::ptrdiff_t>(to)};
}

TEST(CommandFrame, StopFrameOfAnEmptyProgram) {
  StepTable table;
  // The table holds the criterion in volts, here 0.025.
  table.DuCriterion = 25 * 0.001f;  // "25" "мВ"
  CommandArgs stop;
  stop.RunCommand = kRunStop;
  const CommandFrame f = BuildCommandFrame(table, stop);
  EXPECT_EQ(Bytes(f, 0, 4), (std::vector<std::uint8_t>{0x07, 0x01, 0xA0, 0x00}));
  // Every byte from 4 to 497 must be zero for an empty program; ASSERT stops at the first non-zero
  // one and prints its index.
  for (std::size_t i = 4; i < 498; ++i)
    ASSERT_EQ(f[i], 0) << i;
  EXPECT_EQ(f[498], 0x01);
  EXPECT_EQ(Bytes(f, 499, 502), (std::vector<std::uint8_t>{0, 0, 0}));
  // Bytes 502 to 511 are the five 16-bit sums, whose rule the next test checks.
  EXPECT_EQ(Bytes(f, 502, 512), (std::vector<std::uint8_t>{0xAA, 0x00, 0x55, 0x01, 0xAC, 0x01, 0x5A,
                                                           0x02, 0xB7, 0x02}));
}

TEST(CommandFrame, RunParametersAndCalibrationFields) {
  StepTable table;
  CommandArgs a;
  a.Channel = 1;
  a.RunCommand = kRunStart;
  // 16777215 is 0xFFFFFF, the largest 24-bit count, which appears as the three 0xFF bytes at 484
  // to 486.
  a.CycleCount = 16777215;
  a.RawPeriod = 3;
  a.CalStep = 130;
  // The calibration value travels low byte first, as 0x34 then 0x12 at the end of the compared
  // range.
  a.CalValue = 0x1234;
  const CommandFrame f = BuildCommandFrame(table, a);
  EXPECT_EQ(Bytes(f, 484, 502), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0,
                                                           0, 0, 0, 2, 130, 0x34, 0x12}));
  // Only the low 24 bits of the cycle count travel.
  a.CycleCount = 0x01000005;
  // 0x01000005 loses its top byte, leaving 5, 0, 0.
  EXPECT_EQ(Bytes(BuildCommandFrame(table, a), 484, 487), (std::vector<std::uint8_t>{5, 0, 0}));
  // The sums: sum n is n plus the 16-bit sum of all bytes before it.
  const CommandFrame g = BuildCommandFrame(table, a);
  // Starts as the byte sum of offsets 0 to 501, everything ahead of the first sum.
  unsigned before = 0;
  for (std::size_t i = 0; i < 502; ++i)
    before += g[i];
  // Sum n sits at 500 + 2n, so sum 1 is at 502 and sum 5 at 510; after each check its own two
  // bytes join the total, so every sum also covers the sums before it.
  for (unsigned n = 1; n <= 5; ++n) {
    const std::size_t at = 500 + 2 * n;
    // Each sum is read low byte first and compared modulo 65536.
    EXPECT_EQ(g[at] | (g[at + 1] << 8), (n + before) & 0xFFFF) << n;
    before += g[at] + g[at + 1];
  }
}

// Every case starts from carry 0x3000, so the expected carry shows the encoder replacing it with
// the range it picks.
TEST(EncodeCurrent, ChoosesTheMostSensitiveRangeAndSetsTheCarry) {
  struct Case {
    float amps;
    std::uint16_t word;
    RangeCarry carry;
  } cases[] = {
      {1.0f, 0x0640, 0x0000},     // range 2.5 A, 1600 counts
      {-0.1f, 0xAFA0, 0x2000},    // range code 2, 4000 counts, sign
      {50e-6f, 0x7FA0, 0x7000},   // 50 uA range full
      {0.5e-3f, 0x57D0, 0x5000},  // 1 mA range, 2000 counts
      {2.6f, 0x0FA0, 0x0000},     // clamped to 2.50001 A
      {2.5e-6f, 0x70C8, 0x7000},  // 200 counts of 12.5 nA
  };
  for (const auto& c : cases) {
    RangeCarry carry = 0x3000;
    EXPECT_EQ(EncodeCurrent(c.amps, carry), c.word) << c.amps;
    EXPECT_EQ(carry, c.carry) << c.amps;
  }
  RangeCarry carry = 0x3000;
  EXPECT_EQ(EncodeCurrent(0.0f, carry), 0);
  EXPECT_EQ(carry, 0x3000);  // a zero leaves the carried range
}

TEST(EncodeCurrentInRange, CountsInTheGivenRange) {
  EXPECT_EQ(EncodeCurrentInRange(0x2000, 0.01f), 0x2190);
  EXPECT_EQ(EncodeCurrentInRange(0x0000, 0.05f), 0x0050);
  // The negative value gives the same word as the positive one plus the 0x8000 bit.
  EXPECT_EQ(EncodeCurrentInRange(0x2000, -0.01f), 0xA190);
  EXPECT_EQ(EncodeCurrentInRange(0x7000, 1.0f), 0x7FA0);   // held to 4000 counts
  EXPECT_EQ(EncodeCurrentInRange(0x5000, 0.0f), 0x5000);   // no zero test: the range stays
  EXPECT_EQ(EncodeCurrentInRange(0x0123, 0.05f), 0x0173);  // unknown range: 625 uA steps
}

TEST(EncodePower, ChoosesTheRangeByTheTwentyBitCount) {
  RangeCarry carry = 0x7000;
  // As with currents, each non-zero power leaves its chosen range in the carry, and a zero keeps
  // the carry as it was.
  EXPECT_EQ(EncodePower(1.0f, carry), 0x013880u);
  EXPECT_EQ(carry, 0x0000);
  EXPECT_EQ(EncodePower(0.001f, carry), 0x409C40u);
  EXPECT_EQ(carry, 0x4000);
  EXPECT_EQ(EncodePower(-0.5f, carry), 0x809C40u);
  EXPECT_EQ(carry, 0x0000);
  // Clamped to 10.0001 W: 800008 counts of range 0.
  EXPECT_EQ(EncodePower(20.0f, carry), 0x0C3508u);
  carry = 0x6000;
  EXPECT_EQ(EncodePower(0.0f, carry), 0u);
  EXPECT_EQ(carry, 0x6000);
}

TEST(EncodePowerInRange, CountsInTheGivenRange) {
  EXPECT_EQ(EncodePowerInRange(0x4000, 0.001f), 0x409C40u);  // 40000 counts of 25 nW
  EXPECT_EQ(EncodePowerInRange(0x0000, -0.1f), 0x801F40u);   // 8000 counts of 12.5 uW, sign
  EXPECT_EQ(EncodePowerInRange(0x7000, 1.0f), 0x73FFC0u);    // held to 262080 = 4095 x 64
}

TEST(EncodeConductance, RangeByConductanceWithClamps) {
  // Inputs past either end are clamped, as the comments show, while zero and negative inputs give
  // 0 and keep the carry.
  RangeCarry carry = 0;
  EXPECT_EQ(EncodeConductance(1000.0f, carry), 0x47D0);  // 2e6 / 1000 = 2000 counts, code 4
  EXPECT_EQ(carry, 0x4000);
  EXPECT_EQ(EncodeConductance(0.5f, carry), 0x0FA0);  // as 0.9999 Ohm: 4000 counts of range 0
  EXPECT_EQ(carry, 0x0000);
  carry = 0x2000;
  EXPECT_EQ(EncodeConductance(-5.0f, carry), 0);
  EXPECT_EQ(EncodeConductance(0.0f, carry), 0);
  EXPECT_EQ(carry, 0x2000);
  EXPECT_EQ(EncodeConductance(5e6f, carry), 0x70C7);  // as 1000100 Ohm: 199.98 counts
  EXPECT_EQ(carry, 0x7000);
}

TEST(EncodeSweepConductance, SmallResistancesAreHeldTo1_9999Ohm) {
  RangeCarry carry = 0x5000;
  // The sweep encoder lifts 1.5 to 1.9999 Ohm and so gives the same full-scale word of range 0 as
  // the in-range encoder gives for 1.5.
  EXPECT_EQ(EncodeSweepConductance(1.5f, carry), 0x0FA0);
  EXPECT_EQ(carry, 0x0000);
  EXPECT_EQ(EncodeConductanceInRange(0x0000, 1.5f), 0x0FA0);
  EXPECT_EQ(EncodeSweepConductance(10.0f, carry), 0x1FA0);  // 4e4 / 10 = 4000, code 1
  EXPECT_EQ(carry, 0x1000);
  EXPECT_EQ(EncodeConductanceInRange(0x1000, 100.0f), 0x1190);  // 4e4 / 100 = 400
  carry = 0x3000;
  EXPECT_EQ(EncodeSweepConductance(0.0f, carry), 0);
  EXPECT_EQ(carry, 0x3000);
}

// Packs one slot into its 12 bytes, updating the carry in place as the frame builder would.
std::vector<std::uint8_t> Record(const StepSlot& s, RangeCarry& carry) {
  const StepRecord r = PackStepRecord(s, carry);
  return {r.begin(), r.end()};
}

TEST(PackStepRecord, ChargeCCOfTheWorkedExample) {
  StepSlot s = Slot(StepMode::ChargeCC, 1.0f, 4.2f, 3600.0f);
  s.dU = 1;
  s.ESR = 1;
  s.ESRMd = 0;
  RangeCarry carry = 0;
  EXPECT_EQ(Record(s, carry), (std::vector<std::uint8_t>{0x81, 0x40, 0x06, 0x00, 0x00, 0x00, 0x69,
                                                         0xC4, 0x61, 0x08, 0x00, 0x01}));
}

TEST(PackStepRecord, EveryModeInTheInstrumentsUnits) {
  struct Case {
    const char* what;
    StepSlot slot;
    RangeCarry carryBefore;
    std::vector<std::uint8_t> bytes;
    RangeCarry carryAfter;
  };
  // Copies a slot, lets the lambda set extra fields, and returns the copy, so each case stays one
  // expression in the table.
  auto with = [](StepSlot s, auto f) {
    f(s);
    return s;
  };
  const Case cases[] = {
      {"Нет",
       with(Slot(StepMode::None, 1, 2, 3), [](StepSlot& s) { s.ESR = 5; }),
       0x2000,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0x2000},
      // dU is read in modes 1 and 2 only; W = ESR + 16 ESRMd
      {"Заряд CP",
       with(Slot(StepMode::ChargeCP, 0.001f, 4.2f, 60),
            [](StepSlot& s) {
              s.dU = 1;
              s.ESR = 15;
              s.ESRMd = 14;
            }),
       0,
       {0x82, 0x40, 0x9C, 0x40, 0x00, 0x00, 0x69, 0xC3, 0x23, 0x00, 0x00, 0xEF},
       0x4000},
      {"Разряд CP",
       with(Slot(StepMode::DischargeCP, -1.0f, -1.0f, 60),
            [](StepSlot& s) {
              s.dU = 1;
              s.ESR = 2;
              s.ESRMd = 3;
            }),
       0x7000,
       {0x05, 0x80, 0x38, 0x81, 0x00, 0x00, 0x99, 0xC3, 0x23, 0x00, 0x00, 0x32},
       0x0000},
      {"Разряд CC",
       Slot(StepMode::DischargeCC, -0.1f, 2.5f, 1),
       0,
       {0x04, 0xA0, 0xAF, 0x00, 0x00, 0x80, 0x3E, 0x98, 0x00, 0x00, 0x00, 0x00},
       0x2000},
      {"Разряд CR",
       with(Slot(StepMode::DischargeCR, 1000, 2.5f, 60),
            [](StepSlot& s) {
              s.ESR = 15;
              s.ESRMd = 14;
            }),
       0,
       {0x06, 0xD0, 0x47, 0x00, 0x00, 0x80, 0x3E, 0xC3, 0x23, 0x00, 0x00, 0xEF},
       0x4000},
      // CV steps take the carried range in X and count the end current in it
      {"Дозаряд CV",
       Slot(StepMode::ChargeCV, 4.2f, 0.05f, 3600),
       0x2000,
       {0x03, 0x20, 0x2D, 0x00, 0x00, 0xD0, 0x27, 0xC4, 0x61, 0x08, 0x00, 0x00},
       0x2000},
      {"Доразряд CV",
       Slot(StepMode::DischargeCV, -0.5f, 0, 1),
       0x1000,
       {0x07, 0x90, 0x91, 0x00, 0x00, 0x00, 0x10, 0x98, 0x00, 0x00, 0x00, 0x00},
       0x1000},
      {"Релаксация",
       Slot(StepMode::Relaxation, 100, 0, 0),
       0,
       {0x08, 0x9A, 0x3B, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0},
       0},
      {"Самописец U",
       Slot(StepMode::RecorderU, 28147496, 0, 0),
       0,
       {0x0E, 0x01, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0},
       0},
      {"Развертка U",
       with(Slot(StepMode::SweepU, 100, -1, 2), [](StepSlot& s) { s.IRng = 2; }),
       0,
       {0x09, 0x9A, 0x3B, 0x00, 0x00, 0x20, 0x83, 0x40, 0x06, 0x00, 0x00, 0x02},
       0},
      {"Развертка I up",
       Slot(StepMode::SweepI, 90, 0.01f, 0.1f),
       0,
       {0x0A, 0xA4, 0x35, 0x00, 0x00, 0x90, 0x21, 0xA0, 0x2F, 0x00, 0x00, 0x00},
       0x2000},
      {"Развертка I down",
       Slot(StepMode::SweepI, 90, 0.1f, 0.01f),
       0,
       {0x0A, 0xA4, 0x35, 0x00, 0x00, 0xA0, 0x2F, 0x90, 0x21, 0x00, 0x00, 0x00},
       0x2000},
      {"Развертка P",
       Slot(StepMode::SweepP, 90, 0.001f, 0.002f),
       0,
       {0x0B, 0xA4, 0x35, 0x00, 0x00, 0x71, 0x42, 0xE2, 0x44, 0x00, 0x00, 0x00},
       0x4000},
      {"Развертка P signed",
       Slot(StepMode::SweepP, 90, -0.5f, 0.1f),
       0x6000,
       {0x0B, 0xA4, 0x35, 0x00, 0x00, 0x71, 0x82, 0x7D, 0x00, 0x00, 0x00, 0x00},
       0x0000},
      {"Развертка R up",
       Slot(StepMode::SweepR, 90, 10, 100),
       0,
       {0x0C, 0xA4, 0x35, 0x00, 0x00, 0xA0, 0x1F, 0x90, 0x11, 0x00, 0x00, 0x00},
       0x1000},
      {"Развертка R down",
       Slot(StepMode::SweepR, 90, 100, 10),
       0,
       {0x0C, 0xA4, 0x35, 0x00, 0x00, 0x90, 0x11, 0xA0, 0x1F, 0x00, 0x00, 0x00},
       0x1000},
      {"Саморазряд",
       Slot(StepMode::SelfDischarge, 0, -0.5f, 0),
       0x3000,
       {0x0D, 0, 0, 0, 0, 0x80, 0x8C, 0, 0, 0, 0, 0},
       0x3000},
  };
  // Cases whose mode leaves the carry alone start from a non-zero carry, so a reset would show.
  for (const auto& c : cases) {
    RangeCarry carry = c.carryBefore;
    EXPECT_EQ(Record(c.slot, carry), c.bytes) << c.what;
    EXPECT_EQ(carry, c.carryAfter) << c.what;
  }
}

TEST(BuildCommandFrame, RangeCarryRunsFromRecordToRecord) {
  const StepSlot cv = Slot(StepMode::ChargeCV, 4.2f, 0.05f, 3600);
  // Reads the 16-bit X field, low byte first, from byte 1 of slot k's 12-byte record after
  // kStepsOffset.
  auto xOfSlot = [](const CommandFrame& f, std::size_t k) {  // k is 1-based
    const std::size_t at = kStepsOffset + 12 * (k - 1) + 1;
    return f[at] | (f[at + 1] << 8);
  };
  StepTable t;
  // As slot 1 the CV step gets the reset value: range 0.
  t.Slots[0] = cv;
  EXPECT_EQ(xOfSlot(BuildCommandFrame(t, {}), 1), 0x0D20);
  // After a discharge in range code 2, with an empty slot between them.
  t.Slots[0] = Slot(StepMode::DischargeCC, -0.1f, 2.5f, 1);
  t.Slots[2] = cv;
  // Slot 2 is empty and, like the None case above, passes the carry on unchanged, so slot 3 sees
  // the discharge's range.
  EXPECT_EQ(xOfSlot(BuildCommandFrame(t, {}), 3), 0x2D20);
  // Directly after the charge of the worked example: range 0 again.
  StepSlot cc = Slot(StepMode::ChargeCC, 1.0f, 4.2f, 3600);
  t.Slots[1] = cc;
  EXPECT_EQ(xOfSlot(BuildCommandFrame(t, {}), 3), 0x0D20);
  // The carry does not outlive the build: a frame whose last range was code 2 is followed by
  // one whose only step is a CV step.
  StepTable before;
  before.Slots[39] = Slot(StepMode::DischargeCC, -0.1f, 2.5f, 1);
  // The frame is discarded; only the carry this build might leave behind matters.
  BuildCommandFrame(before, {});
  StepTable only;
  only.Slots[39] = cv;
  // Slots 1 to 39 are empty, so a carry leaking from the last build would turn the reset 0x0D20
  // into range code 2.
  EXPECT_EQ(xOfSlot(BuildCommandFrame(only, {}), 40), 0x0D20);
}

}  // namespace
}  // namespace rod::link
