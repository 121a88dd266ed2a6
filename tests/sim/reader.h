#pragma once
// The application's side of the link as the tests need it, written from the frame layouts
// alone: finds frames in the byte stream (re-synchronising byte by byte), checks their sums,
// takes a DataFrame when it comes again with a new tag, and builds AckFrames.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/instrument.h"

namespace rod::sim::testing {

// The five closing sums, computed the plain way: sum k = 1 + the first L - 12 + 2k bytes.
bool SumsValid(std::span<const std::uint8_t> frame);
std::array<std::uint8_t, 8> AckFrameFor(std::uint16_t word);

struct Taken {
  std::uint16_t word;
  std::vector<std::array<std::uint8_t, 15>> records;
};

class Reader {
 public:
  // Adds bytes to the stream and handles every complete frame; returns the AckFrames to send.
  std::vector<std::uint8_t> Feed(std::span<const std::uint8_t> bytes);
  void Reset();  // the link was lost: the acknowledgement goes back to 0

  // When false, each Feed is read on its own, as one socket read: a frame cut across two
  // chunks is lost, as it is for a reader that does not reassemble.
  bool reassemble = true;

  std::vector<std::vector<std::uint8_t>> status_frames;  // valid ones, in order
  std::vector<std::vector<std::uint8_t>> data_frames;    // valid ones, in order
  std::vector<Taken> taken;                              // confirmed DataFrames, in order
  std::size_t bad_candidates = 0;                        // right kind bytes, wrong sums
  std::uint16_t ack_value = 0;

 private:
  std::vector<std::uint8_t> stream_;
  std::vector<std::uint8_t> last_data_;
};

// Runs instrument and reader together for `ms` in steps of `stepMs`: the instrument's writes
// go to the reader, the reader's AckFrames come straight back.
void Exchange(Instrument& instrument, Reader& reader, std::int64_t ms, std::int64_t stepMs = 5,
              std::vector<std::vector<std::uint8_t>>* chunks = nullptr);

}  // namespace rod::sim::testing
