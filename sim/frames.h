#pragma once
// Building the two frames the instrument sends. Pure: values in, bytes out, sums closed.

#include <array>
#include <cstdint>
#include <span>

#include "sim/record.h"
#include "sim/record_source.h"
#include "sim/wire.h"

namespace rod::sim {

using StatusFrame = std::array<std::uint8_t, kStatusFrameSize>;
using DataFrame = std::array<std::uint8_t, kDataFrameSize>;

struct StatusContent {
  std::uint64_t clockTicks = 0;  // 40 bits, 6.5536 ms a tick
  bool memoryOverHalf = false;
  bool memoryOverflowed = false;
  bool bufferOverflowed = false;
  bool memoryFailure = false;
  LiveValues live;
  std::uint32_t storedRecords = 0;   // 24 bits
  std::uint32_t operatingHours = 0;  // 24 bits, 53.6870912 s a count
};

StatusFrame BuildStatusFrame(const StatusContent& content);

// Up to 33 records (more are not sent); unused slots stay zero.
DataFrame BuildDataFrame(std::span<const Record> records, std::uint32_t transmitTag,
                         std::uint16_t ackWord);
// The same DataFrame with another transmit tag, sums closed again.
void SetTransmitTag(DataFrame& frame, std::uint32_t transmitTag);

}  // namespace rod::sim
