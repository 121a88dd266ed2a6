/*
 * Converts a step table and run arguments into the 512-byte CommandFrame the instrument expects.
 * BuildCommandFrame writes the header and the dU criterion, then packs each slot in order through
 * PackStepRecord. PackStepRecord dispatches on the step mode to converters that turn seconds,
 * volts, amperes, watts and ohms into range-coded integer counts. One RangeCarry threads through
 * the whole build: converters that choose a range store it there, and later steps with no range of
 * their own encode in it, so slot order matters. The run parameters and closing sums come last,
 * and the sums must follow every byte they cover.
 */
#include "device_link/command_frame.h"

#include <algorithm>
#include <cmath>

#include "app/main_window.h"

namespace rod::link {

namespace {

// Every scale factor carries an extra 1.0000001 so that a value typed in decimal and held as
// a float does not truncate one count low.
constexpr double kFineVolts = 6400.00064;          // 1/6400 V
constexpr double kCoarseVolts = 800.00008;         // 1/800 V
// One second is 152.587890625 instrument ticks, so 2 s gives trunc(305.17578125) = 305.
constexpr double kTicksPerSecond = 152.587890625;  // 10 000 000 / 65 536, exact

// Range codes step by 0x1000 in the 16-bit words, so code 3 occupies 0x3000. The 24-bit power
// words step by 0x100000 per code. Bit 15 or bit 23 holds the sign.
constexpr std::uint16_t kRangeStep = 0x1000;
constexpr std::uint16_t kSign16 = 0x8000;
constexpr std::uint32_t kPowerRangeStep = 0x100000;
constexpr std::uint32_t kSign24 = 0x800000;

// Truncation toward zero into a wide integer; a value no integer holds (never produced from
// a checked slot) gives 0 rather than undefined behaviour.
std::int64_t Trunc(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
  return static_cast<std::int64_t>(std::trunc(v));
}

// trunc(range part + d) as the instrument's firmware computes it, in extended precision:
// for d >= 0 the exact sum of an integer and d truncates to the integer plus trunc(d).
// (Adding in double could round d up across an integer.)
std::int64_t TruncWithRange(std::int64_t rangePart, double d) {
  return rangePart + Trunc(d);
}

std::uint32_t Ticks(double seconds) {
  return static_cast<std::uint32_t>(Trunc(seconds * kTicksPerSecond));
}
std::uint16_t Fine(double v) {
  // Unsigned fine volts: 1.5 V gives trunc(1.5 × 6400.00064) = 9600.
  return static_cast<std::uint16_t>(Trunc(v * kFineVolts));
}
std::uint16_t FineSigned(double v) {
  auto r = static_cast<std::uint16_t>(Trunc(std::fabs(v) * kFineVolts));
  if (v < 0) r = static_cast<std::uint16_t>(r + kSign16);
  return r;
}
std::uint16_t CoarseSigned(double v) {
  // Coarse volts use 800 counts per volt with the sign in bit 15. −2 V gives 1600 = 0x640, or-ed
  // with 0x8000 to make 0x8640.
  auto r = static_cast<std::uint16_t>(Trunc(std::fabs(v) * kCoarseVolts));
  if (v < 0) r |= kSign16;
  return r;
}

// First fit: the most sensitive range (code 7) down to code 1 whose count is not above the
// threshold; code 0 without a test. `count(code)` gives the count in that range.
template <class Count>
std::pair<int, double> FirstFit(double threshold, Count count) {
  for (int code = 7; code >= 1; --code) {
    const double d = count(code);
    if (d <= threshold) return {code, d};
  }
  // When nothing fits even at code 1, code 0 is returned without the threshold test, so its count
  // can exceed the threshold. For example, 10 W gives a power count of about 800000.
  return {0, count(0)};
}

constexpr std::array<double, 8> kCurrentPerAmpere = {
    1600.00016, 8000.0008,        40000.004,        200000.02,
    800000.08,  4000000.40000004, 20000002.0000002, 80000008.0000008};
// Amperes per count of each range: the reciprocal of kCurrentPerAmpere without the margin, so code
// 0 is 1/1600 = 625e-6.
constexpr std::array<double, 8> kCurrentLsb = {625e-6,  125e-6, 25e-6, 5e-6,
                                               1.25e-6, 250e-9, 50e-9, 12.5e-9};
constexpr std::array<double, 8> kPowerPerWatt = {
    80000.008,        400000.04,        2000000.20000002, 10000001.0000001,
    40000004.0000004, 200000020.000002, 1000000100.00001, 4000000400.00004};
// Watts per count of each range, likewise: 1/80000 = 12.5e-6 at code 0.
constexpr std::array<double, 8> kPowerLsb = {12.5e-6, 2.5e-6, 0.5e-6, 0.1e-6,
                                             25e-9,   5e-9,   1e-9,   0.25e-9};
constexpr std::array<double, 8> kConductanceK = {4000, 2e4, 1e5, 5e5, 2e6, 1e7, 5e7, 2e8};
constexpr std::array<double, 8> kSweepConductanceK = {8000, 4e4, 2e5, 1e6, 4e6, 2e7, 1e8, 4e8};

// The range code of a carried range; an unknown pattern counts as range 0.
std::size_t CodeOf(RangeCarry r) {
  switch (r) {
    case 0x7000:
      return 7;
    case 0x6000:
      return 6;
    case 0x5000:
      return 5;
    case 0x4000:
      return 4;
    case 0x3000:
      return 3;
    case 0x2000:
      return 2;
    case 0x1000:
      return 1;
    default:
      return 0;
  }
}

double ClampResistance(double x, double lo) {
  return std::clamp(x, lo, 1000100.0);
}

// A 24-bit power in the 16 bits of a sweep end: the count's top 12 bits, and the range and
// sign above them.
std::uint16_t PackPower16(std::uint32_t v) {
  // Keeps bits 6-17 of the 20-bit count as bits 0-11 and moves the range-and-sign nibble (bits
  // 20-23) to bits 12-15. For example, 0x312345 gives 0x12345 >> 6 = 0x48D with range 3, so
  // 0x348D.
  return static_cast<std::uint16_t>((((v & 0xFFFFF) >> 6) & 0xFFF) | (((v >> 20) & 0xF) << 12));
}

// Fields go into the record low byte first.
void Put16(StepRecord& r, std::size_t at, std::uint32_t v) {
  r[at] = static_cast<std::uint8_t>(v);
  r[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(StepRecord& r, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i)
    r[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::uint16_t EncodeCurrent(float x, RangeCarry& carry) {
  // Zero returns 0 and leaves the carry untouched, so a later in-range step keeps the earlier
  // range.
  if (x == 0) return 0;
  const double a = std::min(std::fabs(static_cast<double>(x)), 2.50001);
  // Example with 0.01 A: code 7 gives 800000 and codes 6, 5 and 4 are also above 4000.5. Code 3
  // gives about 2000.0002, where the margin keeps the float just under 0.01 from truncating to
  // 1999. The result is 0x3000 + 2000 = 0x37D0, and the carry becomes 0x3000.
  const auto [code, d] = FirstFit(4000.5, [&](int c) { return a * kCurrentPerAmpere[c]; });
  carry = static_cast<RangeCarry>(code * kRangeStep);
  auto r = static_cast<std::uint16_t>(TruncWithRange(code * kRangeStep, d));
  // The sign is added after the range, so −0.01 A gives 0xB7D0.
  if (x < 0) r = static_cast<std::uint16_t>(r + kSign16);
  return r;
}

std::uint16_t EncodeCurrentInRange(RangeCarry r, float x) {
  // The value is divided by the carried range's amperes per count, and the 0.9999999 factor raises
  // the quotient slightly. In carry 0x3000 (5e-6 A per count), 0.01 A gives about 2000.00016, so
  // 0x37D0. The carry itself supplies the range bits.
  double d = std::fabs(static_cast<double>(x)) / (kCurrentLsb[CodeOf(r)] * 0.9999999);
  // Quotients above 4000.5 are held at 4000, and those between 4000 and 4000.5 truncate to 4000
  // anyway.
  if (d > 4000.5) d = 4000;
  auto v = static_cast<std::uint16_t>(TruncWithRange(r, d));
  if (x < 0) v = static_cast<std::uint16_t>(v + kSign16);
  return v;
}

std::uint32_t EncodePower(float x, RangeCarry& carry) {
  if (x == 0) return 0;
  const double a = std::min(std::fabs(static_cast<double>(x)), 10.0001);
  const auto [code, d] = FirstFit(100000.5, [&](int c) { return a * kPowerPerWatt[c]; });
  carry = static_cast<RangeCarry>(code * kRangeStep);
  // The 24-bit word holds the range at code × 0x100000. For 0.1 W, code 1 is the first whose count
  // (40000.004) fits, so the word is 0x100000 + 40000 = 0x109C40 and the carry becomes 0x1000.
  auto v = static_cast<std::uint32_t>(TruncWithRange(code * kPowerRangeStep, d)) & 0xFFFFFF;
  if (x < 0) v |= kSign24;
  return v;
}

std::uint32_t EncodePowerInRange(RangeCarry r, float x) {
  double d = std::fabs(static_cast<double>(x)) / (kPowerLsb[CodeOf(r)] * 0.9999999);
  if (d > 262080.5) d = 262080;
  // The 16-bit carry times 0x100 puts the range code at bit 20, as EncodePower does: 0x1000 ×
  // 0x100 = 0x100000.
  auto v = static_cast<std::uint32_t>(TruncWithRange(std::int64_t{r} * 0x100, d)) & 0xFFFFFF;
  if (x < 0) v = (v + kSign24) & 0xFFFFFF;
  return v;
}

std::uint16_t EncodeConductance(float x, RangeCarry& carry) {
  // Zero or negative ohms return 0 without touching the carry.
  if (x <= 0) return 0;
  const double ohms = ClampResistance(x, 0.9999);
  // The count is K divided by ohms. For 100 Ω, code 3 gives 5000, above 2000.5, and code 2 gives
  // 1000, so the result is 0x2000 + 1000 = 0x23E8 with carry 0x2000.
  const auto [code, d] = FirstFit(2000.5, [&](int c) { return kConductanceK[c] / ohms; });
  carry = static_cast<RangeCarry>(code * kRangeStep);
  return static_cast<std::uint16_t>(TruncWithRange(code * kRangeStep, d));
}

std::uint16_t EncodeSweepConductance(float x, RangeCarry& carry) {
  if (x <= 0) return 0;
  const double ohms = ClampResistance(x, 1.9999);
  const auto [code, d] = FirstFit(4000.5, [&](int c) { return kSweepConductanceK[c] / ohms; });
  carry = static_cast<RangeCarry>(code * kRangeStep);
  return static_cast<std::uint16_t>(TruncWithRange(code * kRangeStep, d));
}

std::uint16_t EncodeConductanceInRange(RangeCarry r, float x) {
  const double ohms = ClampResistance(x, 1.9999);
  // There is no sign test here: the clamp lifts any value below 1.9999 Ω, including zero and
  // negatives, to 1.9999. The carry itself supplies the range bits.
  return static_cast<std::uint16_t>(TruncWithRange(r, kSweepConductanceK[CodeOf(r)] / ohms));
}

StepRecord PackStepRecord(const program::StepSlot& s, RangeCarry& carry) {
  using program::StepMode;
  StepRecord rec{};
  std::uint8_t mode = s.Md;
  std::uint32_t x = 0, z = 0;
  std::uint16_t y = 0;
  std::uint8_t w = 0;
  const double vl = s.Vl, p1 = s.Prm1, p2 = s.Prm2;
  // ESR goes in the low nibble and ESRMd in the high one, so ESR 3 with ESRMd 1 gives 0x13.
  const auto esr = static_cast<std::uint8_t>(s.ESR + 16 * s.ESRMd);
  switch (static_cast<StepMode>(s.Md)) {
    case StepMode::ChargeCC:
    case StepMode::ChargeCP:
      // Bit 7 of the mode byte flags the dU criterion, and only the two charge modes set it.
      if (s.dU) mode |= 0x80;
      // Md 1 selects EncodeCurrent; the other mode of this case selects EncodePower. Either one
      // updates the carry unless the value is zero.
      x = s.Md == 1 ? EncodeCurrent(s.Vl, carry) : EncodePower(s.Vl, carry);
      y = Fine(p1);
      z = Ticks(p2);
      w = esr;
      break;
    case StepMode::ChargeCV:
      // CV steps choose no range of their own. The carry from the nearest earlier step is or-ed
      // into the voltage word and also scales the current limit in Prm1. With carry 0 both use
      // range 0.
      x = static_cast<std::uint32_t>(Trunc(vl * kCoarseVolts)) | carry;
      y = EncodeCurrentInRange(carry, s.Prm1);
      z = Ticks(p2);
      break;
    case StepMode::DischargeCC:
    case StepMode::DischargeCP:
      x = s.Md == 4 ? EncodeCurrent(s.Vl, carry) : EncodePower(s.Vl, carry);
      y = FineSigned(p1);
      z = Ticks(p2);
      w = esr;
      break;
    case StepMode::DischargeCR:
      x = EncodeConductance(s.Vl, carry);
      y = Fine(p1);
      z = Ticks(p2);
      w = esr;
      break;
    case StepMode::DischargeCV:
      x = CoarseSigned(vl) | carry;
      y = EncodeCurrentInRange(carry, s.Prm1);
      z = Ticks(p2);
      break;
    case StepMode::Relaxation:
    case StepMode::RecorderU:
      x = Ticks(vl);
      break;
    case StepMode::SweepU:
      x = Ticks(vl);
      y = CoarseSigned(p1);
      z = CoarseSigned(p2);
      w = s.IRng;
      break;
    case StepMode::SweepI:
      x = Ticks(vl);
      // The end with the larger magnitude chooses the range, and the other end is encoded in that
      // same range. With ends of 0.5 A and 0.01 A, 0.5 A decides.
      if (std::fabs(p1) > std::fabs(p2)) {
        y = EncodeCurrent(s.Prm1, carry);
        z = EncodeCurrentInRange(carry, s.Prm2);
      } else {
        z = EncodeCurrent(s.Prm2, carry);
        y = EncodeCurrentInRange(carry, s.Prm1);
      }
      break;
    case StepMode::SweepP:
      x = Ticks(vl);
      if (std::fabs(p1) > std::fabs(p2)) {
        y = PackPower16(EncodePower(s.Prm1, carry));
        z = PackPower16(EncodePowerInRange(carry, s.Prm2));
      } else {
        z = PackPower16(EncodePower(s.Prm2, carry));
        y = PackPower16(EncodePowerInRange(carry, s.Prm1));
      }
      break;
    case StepMode::SweepR:
      x = Ticks(vl);
      // For resistance, the smaller number of ohms gives the larger conductance, so that end
      // chooses the range.
      if (p1 < p2) {
        y = EncodeSweepConductance(s.Prm1, carry);
        z = EncodeConductanceInRange(carry, s.Prm2);
      } else {
        z = EncodeSweepConductance(s.Prm2, carry);
        y = EncodeConductanceInRange(carry, s.Prm1);
      }
      break;
    case StepMode::SelfDischarge:
      y = FineSigned(p1);
      z = Ticks(p2);
      break;
    case StepMode::None:
    default:
      // Modes outside the list are never produced by the step editor: an empty record.
      return rec;
  }
  // Record layout: byte 0 is the mode, bytes 1-4 x, 5-6 y, 7-10 z and 11 w, with multi-byte fields
  // low byte first.
  rec[0] = mode;
  Put32(rec, 1, x);
  Put16(rec, 5, y);
  Put32(rec, 7, z);
  rec[11] = w;
  return rec;
}

void WriteCommandSums(CommandFrame& frame) {
  // A running sum starts at 1. After each stored sum, its two bytes plus 1 more are added before
  // the next sum is written, so every sum covers bytes 0-501 and all earlier sums.
  std::uint16_t sum = 1;
  for (std::size_t i = 0; i < kCommandSumsOffset; ++i)
    sum = static_cast<std::uint16_t>(sum + frame[i]);
  for (std::size_t at = kCommandSumsOffset; at < kCommandFrameLength; at += 2) {
    frame[at] = static_cast<std::uint8_t>(sum);
    frame[at + 1] = static_cast<std::uint8_t>(sum >> 8);
    sum = static_cast<std::uint16_t>(sum + frame[at] + frame[at + 1] + 1);
  }
}

CommandFrame BuildCommandFrame(const program::StepTable& table, const CommandArgs& args) {
  CommandFrame f{};
  f[0] = kCommandKind;
  f[1] = args.Channel;
  // The dU criterion is written in fine volts into bytes 2-3, low byte first.
  const auto du = static_cast<std::uint16_t>(Trunc(table.DuCriterion * kFineVolts));
  f[2] = static_cast<std::uint8_t>(du);
  f[3] = static_cast<std::uint8_t>(du >> 8);
  RangeCarry carry = 0;
  for (std::size_t k = 0; k < table.Slots.size(); ++k) {
    const StepRecord rec = PackStepRecord(table.Slots[k], carry);
    // Slot k occupies bytes 4 + 12k through 15 + 12k. With 40 slots, the last one ends at byte
    // 483, just before the cycle count.
    std::copy(rec.begin(), rec.end(), f.begin() + kStepsOffset + kStepRecordLength * k);
  }
  // Only the low 24 bits of CycleCount are sent, low byte first at offset 484.
  for (std::size_t i = 0; i < 3; ++i)
    f[kCycleCountOffset + i] = static_cast<std::uint8_t>(args.CycleCount >> (8 * i));
  f[kRawPeriodOffset] = args.RawPeriod;
  f[kRunCommandOffset] = args.RunCommand;
  f[kCalStepOffset] = args.CalStep;
  f[kCalValueOffset] = static_cast<std::uint8_t>(args.CalValue);
  f[kCalValueOffset + 1] = static_cast<std::uint8_t>(args.CalValue >> 8);
  // The sums are written last, after every byte they cover has been set.
  WriteCommandSums(f);
  return f;
}

void SendCommandFrame(app::MainWindow& mw, const CommandArgs& args) {
  const CommandFrame frame = BuildCommandFrame(mw.program.steps, args);
  mw.host.Socket().Send(frame);
}

}  // namespace rod::link
