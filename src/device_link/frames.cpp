/*
 * Provides the frame arithmetic for the link. It computes, checks and writes the five 16-bit sums
 * in the last ten bytes of a frame, and reads little-endian words. It decodes currents, voltages
 * and the clock, and it builds the acknowledgement frame.
 */
#include "device_link/frames.h"

namespace rod::link {

FrameSums ComputeFrameSums(std::span<const std::uint8_t> frame) {
  const std::size_t first = frame.size() - 10;  // the first sum's place
  FrameSums sums{};
  // Sum k is 1 plus every byte before its place, including the earlier sums. For a frame whose
  // body bytes total 0x1234, the first sum is 0x1235.
  std::uint16_t acc = 1;
  for (std::size_t i = 0; i < first; ++i)
    acc = static_cast<std::uint16_t>(acc + frame[i]);
  for (std::size_t k = 0; k < sums.size(); ++k) {
    sums[k] = acc;
    const std::size_t at = first + 2 * k;
    acc = static_cast<std::uint16_t>(acc + frame[at] + frame[at + 1]);
  }
  return sums;
}

bool FrameSumsValid(std::span<const std::uint8_t> frame, std::size_t length) {
  const auto f = frame.first(length);
  const FrameSums sums = ComputeFrameSums(f);
  const std::size_t first = length - 10;
  for (std::size_t k = 0; k < sums.size(); ++k)
    if (Word16(f, first + 2 * k) != sums[k]) return false;
  return true;
}

void WriteFrameSums(std::span<std::uint8_t> frame) {
  // One running sum: each stored sum is added in before the next one is read off.
  const std::size_t first = frame.size() - 10;
  std::uint16_t acc = 1;
  for (std::size_t i = 0; i < first; ++i)
    acc = static_cast<std::uint16_t>(acc + frame[i]);
  for (std::size_t at = first; at < frame.size(); at += 2) {
    frame[at] = static_cast<std::uint8_t>(acc & 0xFF);
    frame[at + 1] = static_cast<std::uint8_t>(acc >> 8);
    acc = static_cast<std::uint16_t>(acc + frame[at] + frame[at + 1]);
  }
}

double CurrentFactor(unsigned rangeCode) {
  // Amperes per count by range code. The code is masked to 0-7, so any input indexes the table.
  static constexpr std::array<double, 8> kFactor{0.000625,   0.000125,   0.000025,   0.000005,
                                                 0.00000125, 0.00000025, 0.00000005, 0.0000000125};
  return kFactor[rangeCode & 7];
}

double DecodeStatusCurrent(std::uint16_t word) {
  // Status words hold the count in bits 0-11, the range in bits 12-14 and the sign in bit 15. For
  // example, 0x9064 gives range 1 and count 100, so −100 × 0.000125 = −0.0125 A.
  const double amperes = (word & 0x0FFF) * CurrentFactor(StatusCurrentRange(word));
  return (word & 0x8000) != 0 ? -amperes : amperes;
}

std::uint8_t StatusCurrentRange(std::uint16_t word) {
  return static_cast<std::uint8_t>((word >> 12) & 7);
}

// Record words are unsigned, with a 13-bit count and the range in bits 13-15. For example, 0x2064
// gives range 1 and count 100, so 0.0125 A.
double DecodeRecordCurrent(std::uint16_t word) {
  return (word & 0x1FFF) * CurrentFactor(static_cast<unsigned>(word >> 13));
}

float DecodeVoltage(std::uint16_t word, bool isSigned) {
  // A signed word keeps 15 bits of magnitude, so 0x9900 (0x8000 | 6400) gives −1 V. An unsigned
  // word uses all 16 bits, up to 65535 / 6400 V.
  const unsigned magnitude = isSigned ? (word & 0x7FFFu) : word;
  // The product is exact enough in double that one rounding to single gives the nearest
  // single float to magnitude / 6400.
  const float volts = static_cast<float>(magnitude * 0.00015625);
  return isSigned && (word & 0x8000) != 0 ? -volts : volts;
}

std::uint64_t DecodeClock(std::span<const std::uint8_t> frame) {
  // The clock is a 40-bit value built from bytes 4, 3, 2, 6 and 5, from most to least significant.
  return (std::uint64_t{frame[4]} << 32) | (std::uint64_t{frame[3]} << 24) |
         (std::uint64_t{frame[2]} << 16) | (std::uint64_t{frame[6]} << 8) | frame[5];
}

std::uint16_t Word16(std::span<const std::uint8_t> frame, std::size_t offset) {
  return static_cast<std::uint16_t>(frame[offset] | (frame[offset + 1] << 8));
}

std::uint32_t Word24(std::span<const std::uint8_t> frame, std::size_t offset) {
  return std::uint32_t{frame[offset]} | (std::uint32_t{frame[offset + 1]} << 8) |
         (std::uint32_t{frame[offset + 2]} << 16);
}

AckFrame MakeAckFrame(std::uint16_t word) {
  AckFrame a{kAckKind, static_cast<std::uint8_t>(word & 0xFF),
             static_cast<std::uint8_t>(word >> 8)};
  // Each of the five trailing bytes is its index n plus the running sum of all bytes before it,
  // low byte only. With word 0, byte 3 is (1 + kAckKind) & 0xFF.
  unsigned sum = a[0] + a[1] + a[2];
  for (unsigned n = 1; n <= 5; ++n) {
    a[2 + n] = static_cast<std::uint8_t>((n + sum) & 0xFF);
    sum += a[2 + n];
  }
  return a;
}

}  // namespace rod::link
