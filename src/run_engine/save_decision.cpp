#include "run_engine/save_decision.h"

namespace rod::engine {

namespace {

// A row of the logarithmic table: cycles first..last in steps of `step` are decided
// (`decision`) when K is above `aboveK`.
struct LogRow {
  std::int64_t first;
  std::int64_t last;
  std::int64_t step;
  std::int64_t aboveK;
  bool decision;
};

// The first row that matches decides; 250, 350 and their decade copies are skipped.
constexpr LogRow kLogRows[] = {
    {2, 10, 1, 1, true},
    {12, 30, 2, 2, true},
    {35, 80, 5, 5, true},
    {90, 180, 10, 10, true},
    {200, 400, 20, 20, true},
    {250, 250, 1, 20, false},
    {350, 350, 1, 20, false},
    {450, 900, 50, 50, true},
    {1000, 2000, 100, 100, true},
    {2200, 4000, 200, 200, true},
    {2500, 2500, 1, 200, false},
    {3500, 3500, 1, 200, false},
    {4500, 9000, 500, 500, true},
    {10000, 20000, 1000, 1000, true},
    {22000, 40000, 2000, 2000, true},
    {25000, 25000, 1, 2000, false},
    {35000, 35000, 1, 2000, false},
    {45000, 90000, 5000, 5000, true},
};

}  // namespace

bool SaveDecision(std::uint32_t cycle, const SaveParams& params) {
  const std::int64_t a = cycle;
  // K comes from a fixed list; should it ever be below 1, every cycle is kept rather than
  // dividing by zero or saving nothing.
  const std::int64_t k = params.every < 1 ? 1 : params.every;
  if (a <= 1 || a >= params.cycles) return true;
  if (params.logarithmic) {
    for (const LogRow& row : kLogRows) {
      const bool matches = a >= row.first && a <= row.last && (a - row.first) % row.step == 0;
      if (matches && k > row.aboveK) return row.decision;
    }
  }
  return a % k == 0;
}

}  // namespace rod::engine
