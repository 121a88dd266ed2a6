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
  std::uint64_t clock_ticks = 0;  // 40 bits, 6.5536 ms a tick
  bool memory_over_half = false;
  bool memory_overflowed = false;
  bool buffer_overflowed = false;
  bool memory_failure = false;
  LiveValues live;
  std::uint32_t stored_records = 0;   // 24 bits
  std::uint32_t operating_hours = 0;  // 24 bits, 53.6870912 s a count
};

StatusFrame BuildStatusFrame(const StatusContent& content);

// Up to 33 records (more are not sent); unused slots stay zero.
DataFrame BuildDataFrame(std::span<const Record> records, std::uint32_t transmit_tag,
                         std::uint16_t ack_word);
// The same DataFrame with another transmit tag, sums closed again.
void SetTransmitTag(DataFrame& frame, std::uint32_t transmit_tag);

}  // namespace rod::sim
