#pragma once
// What the instrument measures, apart from how it talks: a source of records and of the live
// values its StatusFrames show. The link side (Instrument) stores and delivers whatever the
// source produces; a program runner on a model of a cell can replace the demo recorder
// without touching the link side.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/record.h"

namespace rod::sim {

// The live values of a StatusFrame that come from the measuring side, in wire units.
struct LiveValues {
  std::uint8_t mode = 1;  // idle
  std::uint32_t cycle = 0;
  std::uint16_t voltage = 0;      // signed voltage word
  std::uint16_t voltageStep = 0;  // latest ESR voltage step
  std::uint16_t current = 0;      // status current word (sign, range, 12-bit count)
  std::uint8_t calibration = 0;   // StatusFrame byte 9
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Runs the source up to instrument time `ms` (never less than the previous call), appending
  // the records taken on the way in the order they were taken.
  virtual void AdvanceTo(std::int64_t ms, std::vector<Record>& taken) = 0;
  // The values the instrument would show now.
  virtual LiveValues Live() const = 0;
  // A CommandFrame whose sums were right (512 bytes). The demo recorder ignores it.
  virtual void OnCommand(std::span<const std::uint8_t> frame) { (void)frame; }
  // A StatusFrame showing Live() has just been sent, with `storedRecords` in the memory.
  virtual void OnStatusSent(std::size_t storedRecords) { (void)storedRecords; }
};

}  // namespace rod::sim
