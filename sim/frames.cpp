/*
 * Fills zeroed fixed-size frames at fixed byte offsets and closes each one with WriteFrameSums.
 * The sums must be written after every other byte, since any later change would leave them wrong.
 * SetTransmitTag is such a later change for a DataFrame, so it writes the sums again itself.
 */
#include "sim/frames.h"

#include <algorithm>

namespace rod::sim {

StatusFrame BuildStatusFrame(const StatusContent& content) {
  StatusFrame frame{};
  std::span<std::uint8_t> bytes(frame);
  frame[0] = kStatusKind0;
  frame[1] = kStatusKind1;
  // Only the low 40 bits of the clock are written.
  PutDeviceClock(bytes, content.clockTicks & 0xFFFFFFFFFFULL);
  // The four flags sit in the high nibble of byte 7, from memoryOverHalf in bit 7 down to
  // memoryFailure in bit 4; over half and overflowed together give 0xC0.
  frame[7] = static_cast<std::uint8_t>(
      (content.memoryOverHalf ? 0x80 : 0) | (content.memoryOverflowed ? 0x40 : 0) |
      (content.bufferOverflowed ? 0x20 : 0) | (content.memoryFailure ? 0x10 : 0));
  frame[9] = content.live.calibration;
  frame[18] = content.live.mode;
  PutLe24(bytes.subspan(26, 3), content.live.cycle & 0xFFFFFF);
  PutLe16(bytes.subspan(50, 2), content.live.voltage);
  PutLe16(bytes.subspan(66, 2), content.live.voltageStep);
  PutLe16(bytes.subspan(82, 2), content.live.current);
  // The stored count stops at 0xFFFFFF instead of wrapping, unlike the cycle and the hours, which
  // are masked.
  PutLe24(bytes.subspan(112, 3), std::min<std::uint32_t>(content.storedRecords, 0xFFFFFF));
  PutLe24(bytes.subspan(115, 3), content.operatingHours & 0xFFFFFF);
  WriteFrameSums(bytes);
  return frame;
}

DataFrame BuildDataFrame(std::span<const Record> records, std::uint32_t transmitTag,
                         std::uint16_t ackWord) {
  DataFrame frame{};
  std::span<std::uint8_t> bytes(frame);
  // Records past kRecordsPerDataFrame are left out; byte 1 holds how many slots are filled, and
  // the slots follow from byte 2, kRecordSize apart.
  const std::size_t count = std::min(records.size(), kRecordsPerDataFrame);
  frame[0] = kDataKind;
  frame[1] = static_cast<std::uint8_t>(count);
  for (std::size_t k = 0; k < count; ++k) {
    const RecordBytes record = EncodeRecord(records[k]);
    std::copy(record.begin(), record.end(), frame.begin() + 2 + kRecordSize * k);
  }
  PutLe16(bytes.subspan(500, 2), ackWord);
  // The sums are written only here, by SetTransmitTag, after the records and the ack word are in
  // place.
  SetTransmitTag(frame, transmitTag);
  return frame;
}

void SetTransmitTag(DataFrame& frame, std::uint32_t transmitTag) {
  std::span<std::uint8_t> bytes(frame);
  PutLe24(bytes.subspan(497, 3), transmitTag & 0xFFFFFF);
  WriteFrameSums(bytes);
}

}  // namespace rod::sim
