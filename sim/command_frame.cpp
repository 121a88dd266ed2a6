/*
 * Decodes CommandFrames and converts the raw words they carry into volts, amperes, watts and ohms.
 * DecodeCommandFrame checks the sums first, then reads each field at a fixed offset, splitting the
 * step records out with DecodeStepRecord. The unit functions decode range-coded sign-magnitude
 * words through the per-range scale tables.
 */
#include "sim/command_frame.h"

#include <limits>

#include "sim/wire.h"

namespace rod::sim {

namespace {

// Amperes per count for range codes 0 to 7: 4000 counts make 2.5 A in range 0 and 50 µA in range
// 7. Each power step is the current step divided by 50.
constexpr double kCurrentLsb[8] = {625e-6, 125e-6, 25e-6, 5e-6, 1.25e-6, 250e-9, 50e-9, 12.5e-9};
constexpr double kPowerLsb[8] = {12.5e-6, 2.5e-6, 0.5e-6, 0.1e-6, 25e-9, 5e-9, 1e-9, 0.25e-9};
// Conductance count = K / R; the sweep's K is twice the constant-resistance one.
constexpr double kConductanceK[8] = {4000, 2e4, 1e5, 5e5, 2e6, 1e7, 5e7, 2e8};

std::uint32_t GetLe32(std::span<const std::uint8_t> at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

double Ohms(std::uint16_t word, double kScale) {
  const int count = word & 0x0FFF;
  if (count == 0) return std::numeric_limits<double>::infinity();  // no load
  // Example: range 0 with count 4000 gives 4000 / 4000 = 1 Ω, and count 1 gives 4000 Ω; the sweep
  // doubles both.
  return kConductanceK[RangeCode(word)] * kScale / count;
}

}  // namespace

StepRecord DecodeStepRecord(std::span<const std::uint8_t, kStepRecordSize> bytes) {
  StepRecord step;
  // Byte 0 holds the mode and the -dU flag; x is in bytes 1 to 4, y in 5 and 6, z in 7 to 10, and
  // w in 11.
  step.mode = bytes[0] & 0x7F;
  step.minusDu = (bytes[0] & 0x80) != 0;
  step.x = GetLe32(std::span(bytes).subspan(1, 4));
  step.y = GetLe16(std::span(bytes).subspan(5, 2));
  step.z = GetLe32(std::span(bytes).subspan(7, 4));
  step.w = bytes[11];
  return step;
}

std::optional<CommandFrameContent> DecodeCommandFrame(std::span<const std::uint8_t> frame) {
  if (!CommandFrameValid(frame)) return std::nullopt;
  CommandFrameContent content;
  content.channel = frame[1];
  content.minusDu = GetLe16(frame.subspan(2, 2));
  // The 40 records of 12 bytes fill bytes 4 to 483, just ahead of the cycle count at 484.
  for (std::size_t k = 0; k < kSlotCount; ++k) {
    content.steps[k] =
        DecodeStepRecord(frame.subspan(kStepsAt + kStepRecordSize * k).first<kStepRecordSize>());
  }
  content.cycleCount = GetLe24(frame.subspan(484, 3));
  content.rawPeriod = frame[487];
  content.runCommand = frame[498];
  content.calStep = frame[499];
  content.calValue = GetLe16(frame.subspan(500, 2));
  return content;
}

double FineVolts(std::uint16_t word) {
  return word / 6400.0;
}

int SignedFineCount(std::uint16_t word) {
  // Sign-magnitude, not two's complement: 0x8001 is -1.
  const int count = word & 0x7FFF;
  return (word & 0x8000) != 0 ? -count : count;
}

double CoarseVolts(std::uint16_t word) {
  // Only 12 bits are kept, so a range code is ignored: 0xB320 is -800 / 800 = -1 V.
  const double volts = (word & 0x0FFF) / 800.0;
  return (word & 0x8000) != 0 ? -volts : volts;
}

double SweepVolts(std::uint16_t word) {
  const double volts = (word & 0x7FFF) / 800.0;
  return (word & 0x8000) != 0 ? -volts : volts;
}

int RangeCode(std::uint16_t word) {
  return (word >> 12) & 0x7;
}

double AmperesPerCountInRange(int range) {
  // The mask keeps any int inside the table.
  return kCurrentLsb[range & 0x7];
}

double FullScaleAmperes(int range) {
  return 4000 * AmperesPerCountInRange(range);
}

double CurrentAmperes(std::uint16_t word) {
  // Example: 0x9FA0 has the sign set, range 1 and count 4000, giving -0.5 A.
  const double amperes = CurrentCount(word) * AmperesPerCountInRange(RangeCode(word));
  return (word & 0x8000) != 0 ? -amperes : amperes;
}

int CurrentCount(std::uint16_t word) {
  return word & 0x0FFF;
}

double PowerWatts(std::uint32_t word) {
  const double watts = (word & 0xFFFFF) * kPowerLsb[PowerRange(word)];
  return (word & 0x800000) != 0 ? -watts : watts;
}

int PowerRange(std::uint32_t word) {
  return static_cast<int>((word >> 20) & 0x7);
}

double SweepPowerWatts(std::uint16_t word) {
  // Multiplying by 64 restores the scale of the 20-bit count before applying the range step.
  const double watts = (word & 0x0FFF) * 64.0 * kPowerLsb[RangeCode(word)];
  return (word & 0x8000) != 0 ? -watts : watts;
}

double LoadOhms(std::uint16_t word) {
  return Ohms(word, 1.0);
}

double SweepLoadOhms(std::uint16_t word) {
  return Ohms(word, 2.0);
}

}  // namespace rod::sim
