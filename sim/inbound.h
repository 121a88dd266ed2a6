#pragma once
// Finds the application's frames (AckFrame, CommandFrame) in the byte stream it sends. TCP
// may cut a frame anywhere, so bytes are kept until a frame is complete; anything that is not
// a valid frame is skipped one byte at a time.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rod::sim {

struct InboundCounters {
  std::uint64_t acks = 0;          // valid AckFrames
  std::uint64_t commands = 0;      // valid CommandFrames
  std::uint64_t badFrames = 0;     // candidates (right first byte, enough bytes) with wrong sums
  std::uint64_t skippedBytes = 0;  // every byte skipped while looking for a frame
};

class InboundScanner {
 public:
  std::function<void(std::uint16_t word)> onAck;
  std::function<void(std::span<const std::uint8_t> frame)> onCommand;

  // Adds bytes at instrument time `nowMs` and handles every frame now complete.
  void Receive(std::span<const std::uint8_t> bytes, std::int64_t nowMs);
  // When no frame has been completed for kStallMs, incomplete candidates are given up, so a
  // stray 0x07 cannot hold back the acknowledgements behind it for long.
  void Expire(std::int64_t nowMs);
  void Clear();
  const InboundCounters& Counters() const { return counters_; }
  std::size_t Buffered() const { return buffer_.size(); }

  static constexpr std::int64_t kStallMs = 100;

 private:
  void Scan(bool giveUpIncomplete);
  std::vector<std::uint8_t> buffer_;
  std::int64_t waitingSinceMs_ = 0;
  InboundCounters counters_;
};

}  // namespace rod::sim
