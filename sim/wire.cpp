/*
 * Reads and writes little-endian 16- and 24-bit fields, writes the five closing sums of outgoing
 * frames, checks the sums of incoming Ack and Command frames, and encodes voltages, currents and
 * the device clock into the instrument's words. Each encoder rounds a magnitude to whole counts
 * through RoundedCount and holds it to the field's largest value, then adds sign and range bits
 * where the field has them. The functions keep no state and work on spans that the caller sizes.
 */
#include "sim/wire.h"

#include <algorithm>
#include <cmath>

namespace rod::sim {

void PutLe16(std::span<std::uint8_t> at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLe24(std::span<std::uint8_t> at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  at[2] = static_cast<std::uint8_t>((value >> 16) & 0xFF);
}

std::uint16_t GetLe16(std::span<const std::uint8_t> at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t GetLe24(std::span<const std::uint8_t> at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16);
}

void WriteFrameSums(std::span<std::uint8_t> frame) {
  // The frame must hold at least ten bytes, since the sums take its last ten.
  const std::size_t first = frame.size() - 10;
  std::uint16_t sum = 1;
  for (std::size_t i = 0; i < first; ++i)
    sum = static_cast<std::uint16_t>(sum + frame[i]);
  for (std::size_t k = 0; k < 5; ++k) {
    const std::size_t at = first + 2 * k;
    PutLe16(frame.subspan(at, 2), sum);
    // The next sum also covers the two bytes just written.
    sum = static_cast<std::uint16_t>(sum + frame[at] + frame[at + 1]);
  }
}

bool AckFrameValid(std::span<const std::uint8_t> frame) {
  if (frame.size() != kAckFrameSize || frame[0] != kAckKind) return false;
  unsigned sum = 0;
  // The running sum starts over bytes 0..2. Example: 03 10 00 sums to 0x13, so byte 3 must be 0x14
  // and byte 4 must be 0x29 (2 + 0x13 + 0x14), all in 8 bits.
  for (std::size_t i = 0; i < 3; ++i)
    sum += frame[i];
  for (unsigned n = 1; n <= 5; ++n) {
    const std::size_t at = 2 + n;
    if (frame[at] != static_cast<std::uint8_t>(n + sum)) return false;
    sum += frame[at];
  }
  return true;
}

bool CommandFrameValid(std::span<const std::uint8_t> frame) {
  if (frame.size() != kCommandFrameSize || frame[0] != kCommandKind) return false;
  std::uint32_t sum = 0;
  // Bytes 0..501 come before the first sum word at 502. The 32-bit running sum is compared in its
  // low 16 bits only.
  for (std::size_t i = 0; i < 502; ++i)
    sum += frame[i];
  for (unsigned n = 1; n <= 5; ++n) {
    const std::size_t at = 500 + 2 * n;
    if (GetLe16(frame.subspan(at, 2)) != static_cast<std::uint16_t>(n + sum)) return false;
    sum += frame[at] + frame[at + 1];
  }
  return true;
}

std::uint16_t AckWord(std::span<const std::uint8_t> frame) {
  return GetLe16(frame.subspan(1, 2));
}

namespace {

std::uint32_t RoundedCount(double magnitude, double perCount, std::uint32_t limit) {
  const double counts = std::round(std::fabs(magnitude) / perCount);
  // Counts at or above the limit, infinities included, give the limit.
  if (!(counts < static_cast<double>(limit))) return limit;  // also catches NaN
  return static_cast<std::uint32_t>(counts);
}

constexpr double kAmperesPerCount[8] = {625e-6,  125e-6, 25e-6, 5e-6,
                                        1.25e-6, 250e-9, 50e-9, 12.5e-9};

}  // namespace

std::uint16_t VoltageWord(double volts) {
  const std::uint32_t magnitude = RoundedCount(volts, kVoltsPerCount, 0x7FFF);
  // Example: -1 V is 6400 counts (0x1900), or 0x9900 with the sign bit. A negative value that
  // rounds to 0 gets no sign bit, and full scale is 32767 counts, about 5.12 V.
  return static_cast<std::uint16_t>(magnitude | (volts < 0 && magnitude != 0 ? 0x8000 : 0));
}

std::uint16_t VoltageStepWord(double volts) {
  // The sign is lost because RoundedCount takes the magnitude.
  return static_cast<std::uint16_t>(RoundedCount(volts, kVoltsPerCount, 0x7FFF));
}

double AmperesPerCount(int range) {
  // Range codes outside 0..7 are clamped to 0 or 7 instead of being read past the table.
  return kAmperesPerCount[std::clamp(range, 0, 7)];
}

int RangeFor(double amperes) {
  const double magnitude = std::fabs(amperes);
  for (int range = 7; range > 0; --range) {
    // The loop goes from the finest range toward coarser ones, and the 4000.5 bound lets a value
    // that rounds to 4000 counts still fit. Example: 0.1 A is 20000 counts in range 3 but 4000 in
    // range 2, so the result is 2.
    if (magnitude / kAmperesPerCount[range] <= 4000.5) return range;
  }
  // Range 0 is returned even when the current exceeds its scale; the word functions then hold the
  // count to their limit.
  return 0;
}

std::uint16_t StatusCurrentWord(double amperes, int range) {
  range = std::clamp(range, 0, 7);
  const std::uint32_t count = RoundedCount(amperes, kAmperesPerCount[range], 0x0FFF);
  // Example: -0.1 A in range 2 is 4000 counts (0xFA0), plus 0x2000 for the range and 0x8000 for
  // the sign, giving 0xAFA0.
  return static_cast<std::uint16_t>((amperes < 0 && count != 0 ? 0x8000 : 0) | (range << 12) |
                                    count);
}

std::uint16_t RecordCurrentWord(double amperes, int range) {
  range = std::clamp(range, 0, 7);
  const std::uint32_t count = RoundedCount(amperes, kAmperesPerCount[range], 0x1FFF);
  // Example: 0.1 A in range 2 gives 0x4000 | 0xFA0 = 0x4FA0, and -0.1 A gives the same word.
  return static_cast<std::uint16_t>((range << 13) | count);
}

void PutDeviceClock(std::span<std::uint8_t> frame, std::uint64_t ticks) {
  // Clock bits above 39 are dropped, and the frame needs at least seven bytes.
  frame[2] = static_cast<std::uint8_t>((ticks >> 16) & 0xFF);
  frame[3] = static_cast<std::uint8_t>((ticks >> 24) & 0xFF);
  frame[4] = static_cast<std::uint8_t>((ticks >> 32) & 0xFF);
  frame[5] = static_cast<std::uint8_t>(ticks & 0xFF);
  frame[6] = static_cast<std::uint8_t>((ticks >> 8) & 0xFF);
}

}  // namespace rod::sim
