#pragma once
// The instrument's inbound frames (StatusFrame, DataFrame), the FrameSums that close them,
// the AckFrame the application answers with, and the instrument's encodings of currents,
// voltages and the device clock. Pure functions over bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rod::link {

inline constexpr std::size_t kStatusFrameLength = 128;  // begins 0x01 0x06
inline constexpr std::size_t kDataFrameLength = 512;    // begins 0x05
inline constexpr std::size_t kAckFrameLength = 8;       // begins 0x03
inline constexpr std::uint8_t kStatusKind0 = 0x01;
inline constexpr std::uint8_t kStatusKind1 = 0x06;
inline constexpr std::uint8_t kDataKind = 0x05;
inline constexpr std::uint8_t kAckKind = 0x03;

// Seconds per device clock tick (2^16 x 100 ns) and hours per operating-hours count
// (2^29 x 100 ns).
inline constexpr double kClockTickSeconds = 0.0065536;
inline constexpr double kOperatingHoursPerCount = 0.014913080889;

// The five closing sums of a frame: sum k is 1 plus the bytes before its own place, modulo
// 65536, so each sum also covers the sums stored before it.
using FrameSums = std::array<std::uint16_t, 5>;

// The sums of `frame` (its whole length is the frame's length: 128 or 512 bytes) as they
// should be, computed over the bytes as they stand.
FrameSums ComputeFrameSums(std::span<const std::uint8_t> frame);

// True when the first `length` bytes of `frame` end with their five sums, low byte first.
// `frame` must hold at least `length` bytes (length 128 or 512).
bool FrameSumsValid(std::span<const std::uint8_t> frame, std::size_t length);

// Closes a frame: writes the five sums into its last ten bytes.
void WriteFrameSums(std::span<std::uint8_t> frame);

// Amperes per count of the current range code 0 (2.5 A full scale) .. 7 (50 uA).
double CurrentFactor(unsigned rangeCode);

// Status current word: bit 15 sign, bits 14..12 range code, bits 11..0 mantissa.
double DecodeStatusCurrent(std::uint16_t word);
// Range code (bits 14..12) of a status current word.
std::uint8_t StatusCurrentRange(std::uint16_t word);
// Record current word: bits 15..13 range code, bits 12..0 mantissa; never negative.
double DecodeRecordCurrent(std::uint16_t word);

// Volts of a voltage word, formed in single precision. Signed: bits 14..0 magnitude x
// 0.00015625 V, negative when bit 15 is set. Unsigned: all 16 bits are the magnitude.
float DecodeVoltage(std::uint16_t word, bool isSigned);

// The 40-bit device clock of a StatusFrame (bytes 2..6 in the order 5, 6, 2, 3, 4 from least
// to most significant).
std::uint64_t DecodeClock(std::span<const std::uint8_t> frame);

// Little-endian fields.
std::uint16_t Word16(std::span<const std::uint8_t> frame, std::size_t offset);
std::uint32_t Word24(std::span<const std::uint8_t> frame, std::size_t offset);

// The AckFrame for an acknowledgement word: kind, the word low byte first, then five check
// bytes, check n being n plus the bytes before it, modulo 256.
using AckFrame = std::array<std::uint8_t, kAckFrameLength>;
AckFrame MakeAckFrame(std::uint16_t word);

}  // namespace rod::link
