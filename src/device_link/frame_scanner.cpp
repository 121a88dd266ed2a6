/*
 * Walks received bytes from left to right. A StatusFrame is recognised by its two kind bytes and a
 * DataFrame by one, and each is confirmed by its sums. A confirmed frame is recorded and skipped
 * whole, while a failed match or any other byte advances the scan by one. The scan stops at a
 * possible frame that is still incomplete, leaving consumed at its start.
 */
#include "device_link/frame_scanner.h"

#include "device_link/frames.h"

namespace rod::link {

ScanResult ScanFrames(std::span<const std::uint8_t> bytes) {
  ScanResult r;
  const std::size_t n = bytes.size();
  std::size_t o = 0;
  while (o < n) {
    const std::size_t left = n - o;
    const auto here = bytes.subspan(o);
    if (bytes[o] == kStatusKind0) {
      if (left < 2) break;  // the second kind byte has not arrived
      if (bytes[o + 1] == kStatusKind1) {
        if (left < kStatusFrameLength) break;
        if (FrameSumsValid(here, kStatusFrameLength)) {
          r.frames.push_back({FrameKind::kStatus, o, kStatusFrameLength});
          o += kStatusFrameLength;
          continue;
        }
        ++r.rejects;
      }
    } else if (bytes[o] == kDataKind) {
      if (left < kDataFrameLength) break;
      if (FrameSumsValid(here, kDataFrameLength)) {
        r.frames.push_back({FrameKind::kData, o, kDataFrameLength});
        o += kDataFrameLength;
        continue;
      }
      ++r.rejects;
    }
    ++o;
    ++r.skipped;
  }
  r.consumed = o;
  return r;
}

}  // namespace rod::link
