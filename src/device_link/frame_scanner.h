#pragma once
// Finds StatusFrames and DataFrames in received bytes. The stream has no lengths and no
// delimiters: a frame is recognised by its first bytes and its sums, and where they fail the
// scan moves on by one byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rod::link {

enum class FrameKind : std::uint8_t { kStatus, kData };

struct ScannedFrame {
  FrameKind kind;
  std::size_t offset;  // within the scanned bytes
  std::size_t length;  // 128 or 512
};

struct ScanResult {
  std::vector<ScannedFrame> frames;  // in stream order
  // Bytes decided: frames and skipped bytes. The bytes after them (at most 511) may begin a
  // frame that has not arrived whole; they are scanned again with the bytes that follow.
  std::size_t consumed = 0;
  std::size_t rejects = 0;  // places that began like a frame but failed their sums
  std::size_t skipped = 0;  // bytes stepped over one at a time
};

ScanResult ScanFrames(std::span<const std::uint8_t> bytes);

}  // namespace rod::link
