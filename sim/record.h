#pragma once
// One measurement record as the instrument stores it in its memory and sends it in a
// DataFrame: fields in the instrument's own units, 15 bytes on the wire.

#include <array>
#include <cstdint>
#include <string>

namespace rod::sim {

struct Record {
  // Flag bits 7..5 (0..7); anything but 0 marks a record the application must not use.
  std::uint8_t reservedFlags = 0;
  bool negativeCurrent = false;
  std::uint8_t esrPeriod = 0;  // 0..15, index of the ESR period table
  std::uint8_t mode = 0;       // ModeCode
  // Step time = mantissa << exponent ticks of 6.5536 ms.
  std::uint32_t timeMantissa = 0;  // 24 bits
  std::uint8_t timeExponent = 0;   // 0..15
  std::uint8_t esrPulse = 0;       // 0..15, index of the ESR pulse table
  std::uint32_t cycle = 0;         // 24 bits
  std::uint16_t voltage = 0;       // sign and magnitude, 156.25 µV a count
  std::uint16_t voltageStep = 0;   // ESR voltage step, 15 bits used
  std::uint16_t current = 0;       // record current word (range in bits 15..13)

  bool operator==(const Record&) const = default;
};

using RecordBytes = std::array<std::uint8_t, 15>;

RecordBytes EncodeRecord(const Record& record);

// Sets the step time from a tick count, with the smallest exponent whose mantissa fits in 24
// bits (low bits are then lost, as on the instrument).
void SetStepTime(Record& record, std::uint64_t ticks);
// The step time the record carries, in ticks (mantissa << exponent, kept to 32 bits).
std::uint32_t StepTicks(const Record& record);

// Sets voltage and current from physical values: voltage to the nearest count, current in
// the most sensitive range that holds it, its sign in the flags.
void SetVoltage(Record& record, double volts);
void SetVoltageStep(Record& record, double volts);
void SetCurrent(Record& record, double amperes);

// One line of the truth file: sequence number, cycle, ModeCode, step ticks, U (V), ΔU (V),
// I (A), ESR period index, ESR pulse index, flag bits 7..5, then the 15 bytes in hex.
std::string TruthLine(std::uint64_t sequence, const Record& record);
// The comment line that heads a truth file.
std::string TruthHeader();

}  // namespace rod::sim
