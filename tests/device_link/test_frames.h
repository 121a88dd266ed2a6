#pragma once
// Frames as the instrument sends them, built field by field for the link's tests.

#include <cstdint>
#include <vector>

#include "device_link/frames.h"

namespace rod::link::test {

using Bytes = std::vector<std::uint8_t>;

struct StatusFields {
  std::uint64_t clock = 1000;
  std::uint8_t memoryFlags = 0;
  std::uint8_t calibration = 0;
  std::uint8_t mode = 1;
  std::uint32_t cycle = 0;
  std::uint16_t voltageWord = 0;
  std::uint16_t esrStepWord = 0;
  std::uint16_t currentWord = 0;
  std::uint32_t stored = 0;
  std::uint32_t hours = 0;
};

inline void Put16(Bytes& f, std::size_t at, std::uint32_t v) {
  f[at] = static_cast<std::uint8_t>(v);
  f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put24(Bytes& f, std::size_t at, std::uint32_t v) {
  Put16(f, at, v);
  f[at + 2] = static_cast<std::uint8_t>(v >> 16);
}

inline Bytes StatusFrame(const StatusFields& s) {
  Bytes f(kStatusFrameLength, 0);
  f[0] = 0x01;
  f[1] = 0x06;
  // The clock's bytes 2..6 hold its bits 16..23, 24..31, 32..39, 0..7, 8..15.
  f[2] = static_cast<std::uint8_t>(s.clock >> 16);
  f[3] = static_cast<std::uint8_t>(s.clock >> 24);
  f[4] = static_cast<std::uint8_t>(s.clock >> 32);
  f[5] = static_cast<std::uint8_t>(s.clock);
  f[6] = static_cast<std::uint8_t>(s.clock >> 8);
  f[7] = s.memoryFlags;
  f[9] = s.calibration;
  f[18] = s.mode;
  Put24(f, 26, s.cycle);
  Put16(f, 50, s.voltageWord);
  Put16(f, 66, s.esrStepWord);
  Put16(f, 82, s.currentWord);
  Put24(f, 112, s.stored);
  Put24(f, 115, s.hours);
  WriteFrameSums(f);
  return f;
}

inline Bytes StatusAt(std::uint64_t clock) {
  StatusFields s;
  s.clock = clock;
  return StatusFrame(s);
}

// A DataFrame whose record slots hold a pattern from `seed`, with its TransmitTag and
// acknowledgement word. Its record count is 0, so the record decoder takes nothing from it
// and the AckValue stays: these tests see the link alone.
inline Bytes DataFrame(std::uint8_t seed, std::uint32_t tag, std::uint16_t ackWord) {
  Bytes f(kDataFrameLength, 0);
  f[0] = 0x05;
  f[1] = 0;
  for (std::size_t i = 2; i < 497; ++i)
    f[i] = static_cast<std::uint8_t>(seed + i * 7);
  Put24(f, 497, tag);
  Put16(f, 500, ackWord);
  WriteFrameSums(f);
  return f;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes Slice(const Bytes& b, std::size_t from, std::size_t count) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
               b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

}  // namespace rod::link::test
