#pragma once
// Measurement records: the 15-byte samples a DataFrame carries, decoded into
// MeasurementPoints, and the duty factor of steps with periodic ESR pulses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rod::engine {

// One decoded record. U, ΔU and I are formed in single precision and widened, so the same
// record bytes always give bit-identical points (the repeat test compares them exactly).
struct MeasurementPoint {
  std::uint8_t mode = 0;           // ModeCode
  std::uint32_t timeTicks = 0;     // since the step's start, units of 0.0065536 s
  std::uint8_t esrPulseIndex = 0;  // 0..15
  std::uint32_t cycle = 0;
  double u = 0;                     // V, signed
  double du = 0;                    // V, the voltage step of the latest ESR pulse, never negative
  double i = 0;                     // A, signed
  std::uint8_t esrPeriodIndex = 0;  // 0..15, 0: no ESR pulses
};

inline constexpr double kTickSeconds = 0.0065536;

inline double PointSeconds(const MeasurementPoint& p) {
  return p.timeTicks * kTickSeconds;
}

// Seconds between ESR pulses by period index (index 0, no pulses, reads 0) and the length of
// one pulse by pulse index.
float EsrPeriodSeconds(std::uint8_t periodIndex);
float EsrPulseSeconds(std::uint8_t pulseIndex);

// The share of time the step's current flows: 1 without ESR pulses, else P / (P + D), in
// single precision.
float CurrentDutyFactor(std::uint8_t periodIndex, std::uint8_t pulseIndex);

inline constexpr std::size_t kRecordsPerFrame = 33;
inline constexpr std::size_t kRecordLength = 15;
inline constexpr std::size_t kDataFrameBytes = 512;

// The usable records of a DataFrame, in record order, and the frame's acknowledgement word.
struct DecodedDataFrame {
  std::uint16_t ackWord = 0;
  std::array<MeasurementPoint, kRecordsPerFrame> points{};
  std::size_t count = 0;
};

// Decodes the records below the frame's record count (at most 33); records with any of the
// flag bits 7..5 set are skipped.
DecodedDataFrame DecodeDataFrame(std::span<const std::uint8_t, kDataFrameBytes> frame);

// One record (15 bytes); nothing usable when a flag bit 7..5 is set.
bool DecodeRecord(std::span<const std::uint8_t, kRecordLength> record, MeasurementPoint& point);

}  // namespace rod::engine
