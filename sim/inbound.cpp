#include "sim/inbound.h"

#include "sim/wire.h"

namespace rod::sim {

void InboundScanner::Receive(std::span<const std::uint8_t> bytes, std::int64_t now_ms) {
  const bool was_waiting = !buffer_.empty();
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  if (!was_waiting) waiting_since_ms_ = now_ms;
  const std::size_t before = buffer_.size();
  Scan(false);
  if (buffer_.size() != before) waiting_since_ms_ = now_ms;
}

void InboundScanner::Expire(std::int64_t now_ms) {
  if (!buffer_.empty() && now_ms - waiting_since_ms_ >= kStallMs) {
    Scan(true);
    waiting_since_ms_ = now_ms;
  }
}

void InboundScanner::Clear() {
  buffer_.clear();
}

void InboundScanner::Scan(bool give_up_incomplete) {
  std::size_t at = 0;
  while (at < buffer_.size()) {
    const std::uint8_t kind = buffer_[at];
    const std::size_t size = kind == kAckKind       ? kAckFrameSize
                             : kind == kCommandKind ? kCommandFrameSize
                                                    : 0;
    if (size != 0 && buffer_.size() - at < size) {
      if (!give_up_incomplete) break;  // wait for the rest
      ++counters_.skipped_bytes;
      ++at;
      continue;
    }
    if (size != 0) {
      std::span<const std::uint8_t> frame(buffer_.data() + at, size);
      if (kind == kAckKind && AckFrameValid(frame)) {
        ++counters_.acks;
        at += size;
        if (on_ack) on_ack(AckWord(frame));
        continue;
      }
      if (kind == kCommandKind && CommandFrameValid(frame)) {
        ++counters_.commands;
        at += size;
        if (on_command) on_command(frame);
        continue;
      }
      ++counters_.bad_frames;
    }
    ++counters_.skipped_bytes;
    ++at;
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace rod::sim
