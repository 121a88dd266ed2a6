#pragma once
// The frames a received byte stream holds whole and valid, found with the virtual
// instrument's own sum writer (written apart from the link's): the reference the link's
// frame taking is compared with.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/wire.h"

namespace rod::link::test {

struct FoundFrame {
  std::size_t offset;
  std::size_t length;
};

// The whole valid frames in the order the stream decides them: a place that begins like a
// frame is decided once the frame's length has arrived, and nothing after an undecided place
// counts (it waits for bytes that never came).
inline std::vector<FoundFrame> DecidedValidFrameList(const std::vector<std::uint8_t>& stream) {
  std::vector<FoundFrame> found;
  std::size_t o = 0;
  auto valid = [&](std::size_t length) {
    std::vector<std::uint8_t> copy(stream.begin() + static_cast<std::ptrdiff_t>(o),
                                   stream.begin() + static_cast<std::ptrdiff_t>(o + length));
    sim::WriteFrameSums(copy);
    return std::equal(copy.begin(), copy.end(), stream.begin() + static_cast<std::ptrdiff_t>(o));
  };
  while (o < stream.size()) {
    const std::size_t left = stream.size() - o;
    std::size_t length = 0;
    if (stream[o] == sim::kStatusKind0) {
      if (left < 2) break;
      if (stream[o + 1] == sim::kStatusKind1) length = sim::kStatusFrameSize;
    } else if (stream[o] == sim::kDataKind) {
      length = sim::kDataFrameSize;
    }
    if (length != 0) {
      if (left < length) break;
      if (valid(length)) {
        found.push_back({o, length});
        o += length;
        continue;
      }
    }
    ++o;
  }
  return found;
}

inline std::size_t DecidedValidFrames(const std::vector<std::uint8_t>& stream) {
  return DecidedValidFrameList(stream).size();
}

}  // namespace rod::link::test
