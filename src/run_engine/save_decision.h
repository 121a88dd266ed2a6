#pragma once
// Which cycles reach the disk. Long tests run tens of thousands of cycles; the operator keeps
// every K-th, or, with "Лгрфм.", a set that thins out decade by decade.

#include <cstdint>

namespace rod::engine {

struct SaveParams {
  std::int64_t cycles = 1;   // N: the cycle count as typed (the last valid one if not a number)
  std::int64_t every = 1;    // K: "Сохр. каждый" (1 if not a number)
  bool logarithmic = false;  // "Лгрфм."
};

// True when the cycle's RAW lines and results rows are written to the files. Cycles 0 and 1,
// the last cycle and any cycle past it are always saved.
bool SaveDecision(std::uint32_t cycle, const SaveParams& params);

}  // namespace rod::engine
