/*
 * Collects bytes from the application in a buffer and scans it from the front for AckFrames and
 * CommandFrames, calling onAck or onCommand for each valid one and erasing whatever was scanned.
 * Receive lets an incomplete candidate at the end wait for more bytes. Expire, once kStallMs have
 * passed without progress, scans again and gives such candidates up one byte at a time.
 * waitingSinceMs_ marks when the buffer last became non-empty or last shrank.
 */
#include "sim/inbound.h"

#include "sim/wire.h"

namespace rod::sim {

void InboundScanner::Receive(std::span<const std::uint8_t> bytes, std::int64_t nowMs) {
  const bool wasWaiting = !buffer_.empty();
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  // The stall clock starts only when the buffer goes from empty to non-empty, so partial pieces
  // that arrive without completing anything do not restart it.
  if (!wasWaiting) waitingSinceMs_ = nowMs;
  const std::size_t before = buffer_.size();
  Scan(false);
  // Any consumed byte counts as progress and restarts the stall wait.
  if (buffer_.size() != before) waitingSinceMs_ = nowMs;
}

void InboundScanner::Expire(std::int64_t nowMs) {
  if (!buffer_.empty() && nowMs - waitingSinceMs_ >= kStallMs) {
    Scan(true);
    waitingSinceMs_ = nowMs;
  }
}

void InboundScanner::Clear() {
  buffer_.clear();
}

void InboundScanner::Scan(bool giveUpIncomplete) {
  std::size_t at = 0;
  while (at < buffer_.size()) {
    const std::uint8_t kind = buffer_[at];
    const std::size_t size = kind == kAckKind       ? kAckFrameSize
                             : kind == kCommandKind ? kCommandFrameSize
                                                    : 0;
    // A matching kind byte without enough bytes behind it either stops the scan, so the frame can
    // complete, or, when giving up, costs only that one byte; a real frame starting inside it can
    // then still be found.
    if (size != 0 && buffer_.size() - at < size) {
      if (!giveUpIncomplete) break;  // wait for the rest
      ++counters_.skippedBytes;
      ++at;
      continue;
    }
    if (size != 0) {
      std::span<const std::uint8_t> frame(buffer_.data() + at, size);
      if (kind == kAckKind && AckFrameValid(frame)) {
        ++counters_.acks;
        at += size;
        if (onAck) onAck(AckWord(frame));
        continue;
      }
      if (kind == kCommandKind && CommandFrameValid(frame)) {
        ++counters_.commands;
        at += size;
        if (onCommand) onCommand(frame);
        continue;
      }
      // A complete candidate with bad checks is likewise skipped by one byte, not by its whole
      // size.
      ++counters_.badFrames;
    }
    ++counters_.skippedBytes;
    ++at;
  }
  // Only scanned bytes go; a waiting incomplete candidate stays at the front of the buffer.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace rod::sim
