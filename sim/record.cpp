/*
 * Turns a Record into its 15 wire bytes and into a readable truth line. The Set helpers fill the
 * fields from ticks, volts and amperes. EncodeRecord lays the fields out little-endian. TruthLine
 * reads the fields back into physical units and then appends the encoded bytes in hex, so each
 * line shows both the values and the exact bytes sent.
 */
#include "sim/record.h"

#include "base/number_text.h"
#include "sim/wire.h"

namespace rod::sim {

RecordBytes EncodeRecord(const Record& record) {
  RecordBytes bytes{};
  // Byte 0 is flags in bits 7..5, current sign in bit 4 and ESR period in bits 3..0; the masks
  // keep an oversized field out of its neighbours.
  bytes[0] =
      static_cast<std::uint8_t>(((record.reservedFlags & 0x07) << 5) |
                                (record.negativeCurrent ? 0x10 : 0) | (record.esrPeriod & 0x0F));
  bytes[1] = record.mode;
  // Mantissa in bits 0..23, exponent in 24..27, ESR pulse in 28..31, stored low byte first in
  // bytes 2..5.
  const std::uint32_t timeWord = (record.timeMantissa & 0xFFFFFF) |
                                 (static_cast<std::uint32_t>(record.timeExponent & 0x0F) << 24) |
                                 (static_cast<std::uint32_t>(record.esrPulse & 0x0F) << 28);
  for (int i = 0; i < 4; ++i)
    bytes[2 + i] = static_cast<std::uint8_t>(timeWord >> (8 * i));
  PutLe24(std::span(bytes).subspan(6, 3), record.cycle & 0xFFFFFF);
  PutLe16(std::span(bytes).subspan(9, 2), record.voltage);
  PutLe16(std::span(bytes).subspan(11, 2), record.voltageStep);
  PutLe16(std::span(bytes).subspan(13, 2), record.current);
  return bytes;
}

void SetStepTime(Record& record, std::uint64_t ticks) {
  std::uint8_t exponent = 0;
  // Example: ticks 0x3000000 needs shift 2 (0xC00000 fits, 0x1800000 does not), giving exponent 2.
  // Past exponent 15 only the low 24 bits of the shifted value remain.
  while ((ticks >> exponent) > 0xFFFFFF && exponent < 15)
    ++exponent;
  record.timeExponent = exponent;
  record.timeMantissa = static_cast<std::uint32_t>((ticks >> exponent) & 0xFFFFFF);
}

std::uint32_t StepTicks(const Record& record) {
  // Mantissa << 15 can pass 32 bits; the cast drops the high bits.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(record.timeMantissa & 0xFFFFFF)
                                    << (record.timeExponent & 0x0F));
}

void SetVoltage(Record& record, double volts) {
  record.voltage = VoltageWord(volts);
}

void SetVoltageStep(Record& record, double volts) {
  record.voltageStep = VoltageStepWord(volts);
}

void SetCurrent(Record& record, double amperes) {
  record.current = RecordCurrentWord(amperes, RangeFor(amperes));
  // The sign is set only for a nonzero count, so a tiny negative current that rounds to 0 counts
  // reads as plain zero.
  record.negativeCurrent = amperes < 0 && (record.current & 0x1FFF) != 0;
}

namespace {

double SignedVolts(std::uint16_t word) {
  const double magnitude = (word & 0x7FFF) * kVoltsPerCount;
  return (word & 0x8000) != 0 ? -magnitude : magnitude;
}

}  // namespace

std::string TruthHeader() {
  return "# seq cycle mode ticks U_V dU_V I_A esr_period esr_pulse bad_flags record_hex";
}

std::string TruthLine(std::uint64_t sequence, const Record& record) {
  // Count in bits 12..0 times the per-count size of the range in bits 15..13, signed by the flag.
  const double amperes = (record.current & 0x1FFF) * AmperesPerCount(record.current >> 13) *
                         (record.negativeCurrent ? -1.0 : 1.0);
  std::string line = IntText(static_cast<std::int64_t>(sequence));
  line += ' ' + IntText(record.cycle & 0xFFFFFF);
  line += ' ' + IntText(record.mode);
  line += ' ' + IntText(StepTicks(record));
  line += ' ' + Fixed(SignedVolts(record.voltage), 8);
  line += ' ' + Fixed((record.voltageStep & 0x7FFF) * kVoltsPerCount, 8);
  line += ' ' + Fixed(amperes, 10);
  line += ' ' + IntText(record.esrPeriod & 0x0F);
  line += ' ' + IntText(record.esrPulse & 0x0F);
  line += ' ' + IntText(record.reservedFlags & 0x07);
  line += ' ';
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::uint8_t byte : EncodeRecord(record)) {
    line += kHex[byte >> 4];
    line += kHex[byte & 0x0F];
  }
  return line;
}

}  // namespace rod::sim
