#pragma once
// The faults the instrument can be told to commit on its link, to exercise the application's
// frame finding, sum checks and reconnection.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rod::sim {

// How often each fault strikes: once in this many frames, on average.
inline constexpr std::int64_t kSplitOneIn = 3;
inline constexpr std::int64_t kGarbageOneIn = 4;
inline constexpr std::int64_t kCorruptOneIn = 5;

struct Faults {
  bool split = false;    // some frames cut into pieces written a few ms apart
  bool garbage = false;  // random bytes (frame kind bytes among them) between some frames
  bool sums = false;     // some frames sent with a wrong sum, a byte-swapped sum or a changed byte
  std::int64_t dropEveryMs = 0;  // > 0: drop the connection (mid-frame) this long after connecting
  // With `sums`: once in this many frames (a long soak wants rarer ones than a test).
  std::int64_t corruptOneIn = kCorruptOneIn;

  bool operator==(const Faults&) const = default;
};

// Parses a comma list of "split", "garbage", "sums", "sums=N" (once in N frames, N at least
// 2), "drop=SECONDS" (SECONDS a positive integer); an empty list is no fault. On a bad list gives
// nothing and sets `error`.
std::optional<Faults> ParseFaults(std::string_view list, std::string& error);

}  // namespace rod::sim
