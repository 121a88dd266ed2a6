#pragma once
// The instrument's reading of a CommandFrame: the 40 StepRecords, the "-dU" criterion, the run
// parameters and the run and calibration commands, with the sums checked. Written from the frame
// layout alone, apart from the application's encoder, so that a fault in either shows up as a
// program the instrument runs differently from what the operator typed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace rod::sim {

inline constexpr std::size_t kSlotCount = 40;
inline constexpr std::size_t kStepRecordSize = 12;
inline constexpr std::size_t kStepsAt = 4;

// The RunCommand byte.
inline constexpr std::uint8_t kRunNone = 0;
inline constexpr std::uint8_t kRunStop = 1;
inline constexpr std::uint8_t kRunStart = 2;

// One StepRecord with its fields as sent, still in the instrument's units.
struct StepRecord {
  std::uint8_t mode = 0;  // StepMode, bit 7 removed
  bool minusDu = false;   // bit 7 of the mode byte: stop on "-dU"
  std::uint32_t x = 0;
  std::uint16_t y = 0;
  std::uint32_t z = 0;
  std::uint8_t w = 0;

  bool operator==(const StepRecord&) const = default;
};

struct CommandFrameContent {
  std::uint8_t channel = 0;
  std::uint16_t minusDu = 0;  // counts of 1/6400 V
  std::array<StepRecord, kSlotCount> steps{};
  std::uint32_t cycleCount = 0;  // 24 bits
  std::uint8_t rawPeriod = 0;    // RAW period index
  std::uint8_t runCommand = 0;
  std::uint8_t calStep = 0;
  std::uint16_t calValue = 0;
};

// The frame's content, or nothing when it is not a CommandFrame whose five sums are right
// (sum n = n + the 16-bit sum of every byte before it).
std::optional<CommandFrameContent> DecodeCommandFrame(std::span<const std::uint8_t> frame);
StepRecord DecodeStepRecord(std::span<const std::uint8_t, kStepRecordSize> bytes);

// The instrument's units, from the raw fields.

// Seconds in one tick of the instrument's time base (2^16 x 100 ns).
inline constexpr double kSecondsPerTick = 0.0065536;

// Fine voltage: unsigned count of 1/6400 V.
double FineVolts(std::uint16_t word);
// Fine voltage with the sign in bit 15 and the count in bits 0..14, as a signed count.
int SignedFineCount(std::uint16_t word);
// Coarse voltage: count of 1/800 V in bits 0..11 (bits 12..14 may carry a range code), sign in
// bit 15.
double CoarseVolts(std::uint16_t word);
// Coarse voltage with the count in bits 0..14 and the sign in bit 15 (voltage sweep ends).
double SweepVolts(std::uint16_t word);

// The 3-bit range code in bits 12..14 of a 16-bit range-coded word.
int RangeCode(std::uint16_t word);
// Amperes a count in range code 0..7 stands for (0 = 2.5 A full scale ... 7 = 50 µA).
double AmperesPerCountInRange(int range);
// Full scale of a current range: 4000 counts.
double FullScaleAmperes(int range);

// Current: sign in bit 15, range in bits 12..14, count in bits 0..11.
double CurrentAmperes(std::uint16_t word);
// Count of a current word (bits 0..11).
int CurrentCount(std::uint16_t word);

// Power, 24 bits: sign in bit 23, range in bits 20..22, count in bits 0..19.
double PowerWatts(std::uint32_t word);
int PowerRange(std::uint32_t word);
// Power packed to 16 bits for the power sweep: sign in bit 15, range in bits 12..14, the
// 20-bit count divided by 64 in bits 0..11.
double SweepPowerWatts(std::uint16_t word);

// Load resistance from a conductance word (range in bits 12..14, count in bits 0..11, the
// count being K / R with K by range). A count of 0 is no load at all (infinite resistance).
double LoadOhms(std::uint16_t word);       // constant-resistance discharge
double SweepLoadOhms(std::uint16_t word);  // resistance sweep (K twice as large)

}  // namespace rod::sim
