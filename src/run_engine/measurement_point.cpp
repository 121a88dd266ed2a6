/*
 * Decodes the device's data frames into measurement points. Each record has a flag byte, a mode, a
 * packed time with a shift count, a cycle, a voltage, ΔU and a signed current. Helpers turn the
 * 4-bit ESR period and pulse indices into seconds and into a current duty factor.
 */
#include "run_engine/measurement_point.h"

#include "device_link/frames.h"

namespace rod::engine {

namespace {

// Only the low 4 bits index these tables, so any byte maps to one of 16 entries; period index 0
// yields a duty factor of 1.
constexpr std::array<float, 16> kPeriodSeconds{0,   1,   2,    5,    10,   20,    60,    120,
                                               300, 600, 1200, 3600, 7200, 18000, 36000, 86400};
constexpr std::array<float, 16> kPulseSeconds{0.1f, 0.2f, 0.5f, 1,   2,    5,    10,   20,
                                              60,   120,  300,  600, 1200, 3600, 7200, 0.5f};

// Reads a little-endian 32-bit word starting at `offset`.
std::uint32_t Word32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::uint32_t{bytes[offset]} | (std::uint32_t{bytes[offset + 1]} << 8) |
         (std::uint32_t{bytes[offset + 2]} << 16) | (std::uint32_t{bytes[offset + 3]} << 24);
}

}  // namespace

float EsrPeriodSeconds(std::uint8_t periodIndex) {
  return kPeriodSeconds[periodIndex & 0x0F];
}

float EsrPulseSeconds(std::uint8_t pulseIndex) {
  return kPulseSeconds[pulseIndex & 0x0F];
}

float CurrentDutyFactor(std::uint8_t periodIndex, std::uint8_t pulseIndex) {
  if ((periodIndex & 0x0F) == 0) return 1.0f;
  const float p = EsrPeriodSeconds(periodIndex);
  const float d = EsrPulseSeconds(pulseIndex);
  // With period index 4 (10 s) and pulse index 3 (1 s), the factor is 10 / 11 ≈ 0.909.
  return p / (p + d);
}

bool DecodeRecord(std::span<const std::uint8_t, kRecordLength> record, MeasurementPoint& point) {
  const std::uint8_t flags = record[0];
  // Flags of 0x20 or more reject the record. Bit 4 is the current's sign and the low 4 bits are
  // the ESR period index.
  if (flags >= 0x20) return false;
  const std::uint32_t time = Word32(record, 2);
  point.mode = record[1];
  // The low 24 bits are shifted left by bits 24..27, so 0x01000003 gives 6 ticks; the top 4 bits
  // are the pulse index.
  point.timeTicks = (time & 0xFFFFFFu) << ((time >> 24) & 0x0Fu);
  point.esrPulseIndex = static_cast<std::uint8_t>(time >> 28);
  point.cycle = link::Word24(record, 6);
  point.u = link::DecodeVoltage(link::Word16(record, 9), true);
  // The top bit of the ΔU word is cleared before decoding.
  point.du = link::DecodeVoltage(link::Word16(record, 11) & 0x7FFF, false);
  const float amperes = static_cast<float>(link::DecodeRecordCurrent(link::Word16(record, 13)));
  point.i = (flags & 0x10) != 0 ? -amperes : amperes;
  point.esrPeriodIndex = flags & 0x0F;
  return true;
}

DecodedDataFrame DecodeDataFrame(std::span<const std::uint8_t, kDataFrameBytes> frame) {
  DecodedDataFrame out;
  // The acknowledgement word sits at byte 500 of the frame.
  out.ackWord = link::Word16(frame, 500);
  // The record count in byte 1 is capped at kRecordsPerFrame. Records start at byte 2, each
  // kRecordLength long, and rejected ones do not advance `count`, so the accepted points pack to
  // the front.
  const std::size_t records = frame[1] < kRecordsPerFrame ? frame[1] : kRecordsPerFrame;
  for (std::size_t k = 0; k < records; ++k) {
    const auto record = frame.subspan(2 + kRecordLength * k).first<kRecordLength>();
    if (DecodeRecord(record, out.points[out.count])) ++out.count;
  }
  return out;
}

}  // namespace rod::engine
