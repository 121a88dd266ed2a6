#pragma once
// The instrument's side of the wire: the closing sums it writes and checks, and the encodings
// of its voltages, currents and times. Written apart from the application's decoders on
// purpose, so that a fault on either side shows up as a disagreement between the two.

#include <cstddef>
#include <cstdint>
#include <span>

namespace rod::sim {

inline constexpr std::size_t kStatusFrameSize = 128;
inline constexpr std::size_t kDataFrameSize = 512;
inline constexpr std::size_t kAckFrameSize = 8;
inline constexpr std::size_t kCommandFrameSize = 512;
inline constexpr std::size_t kRecordSize = 15;
inline constexpr std::size_t kRecordsPerDataFrame = 33;

inline constexpr std::uint8_t kStatusKind0 = 0x01;
inline constexpr std::uint8_t kStatusKind1 = 0x06;
inline constexpr std::uint8_t kDataKind = 0x05;
inline constexpr std::uint8_t kAckKind = 0x03;
inline constexpr std::uint8_t kCommandKind = 0x07;

// One volt is 6400 counts of the voltage words (156.25 µV a count).
inline constexpr double kVoltsPerCount = 0.00015625;

void PutLe16(std::span<std::uint8_t> at, std::uint16_t value);
void PutLe24(std::span<std::uint8_t> at, std::uint32_t value);
std::uint16_t GetLe16(std::span<const std::uint8_t> at);
std::uint32_t GetLe24(std::span<const std::uint8_t> at);

// Writes the five closing sums of an outgoing frame (the last ten bytes): sum k is 1 plus the
// bytes before its own position, so each covers the sums before it.
void WriteFrameSums(std::span<std::uint8_t> frame);

// Checks a frame from the application (AckFrame or CommandFrame): the n-th closing value is n
// plus everything before it, in 8 bits for the AckFrame and in 16 bits for the CommandFrame.
bool AckFrameValid(std::span<const std::uint8_t> frame);
bool CommandFrameValid(std::span<const std::uint8_t> frame);
// The acknowledgement word an AckFrame carries.
std::uint16_t AckWord(std::span<const std::uint8_t> frame);

// Sign and 15-bit magnitude, magnitude rounded to the nearest count and held to full scale.
std::uint16_t VoltageWord(double volts);
// Unsigned voltage step (ESR pulse), rounded and held to 15 bits.
std::uint16_t VoltageStepWord(double volts);

// Amperes per count in range code 0..7 (2.5 A ... 50 µA full scale at 4000 counts).
double AmperesPerCount(int range);
// The most sensitive range whose full scale (4000 counts) holds |amperes|; 0 when none does.
int RangeFor(double amperes);
// Status current: bit 15 sign, bits 14..12 range, 12-bit count (held to 4095).
std::uint16_t StatusCurrentWord(double amperes, int range);
// Record current: bits 15..13 range, 13-bit count of |amperes| (held to 8191); the sign goes
// in the record's flags.
std::uint16_t RecordCurrentWord(double amperes, int range);

// The instrument counts time in 100 ns units; its clock ticks every 2^16 units (6.5536 ms).
inline constexpr std::uint64_t kUnitsPerMs = 10000;
inline constexpr int kClockShift = 16;
inline constexpr int kOperatingHoursShift = 29;

// The 40-bit device clock in the frame's byte order: bytes 2..6 of the StatusFrame hold
// clock bits 16..23, 24..31, 32..39, 0..7, 8..15.
void PutDeviceClock(std::span<std::uint8_t> frame, std::uint64_t ticks);

}  // namespace rod::sim
