/*
 * Turns one cycle of a RAW results text into chart points: ExtentOf finds where the cycle's lines
 * lie, FindTimeTitle gives the time rule, and PlotRawCycle reads each row, keeps every j-th one
 * plus step boundaries, and sums time across steps.
 */
#include "review/raw_cycle_plot.h"

#include <algorithm>

#include "review/raw_rows.h"

namespace rod::review {

namespace {

struct Extent {
  std::size_t first = 0, last = 0, count = 0;
};

std::optional<Extent> ExtentOf(const std::vector<std::string>& lines, std::int64_t cycle) {
  LineCycles cycles;
  Extent e;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // LineCycles carries the cycle from line to line; only lines it places in this cycle are
    // counted.
    if (cycles.Next(lines[k]) != cycle) continue;
    if (e.count == 0) e.first = k;
    e.last = k;
    ++e.count;
  }
  if (e.count == 0) return std::nullopt;
  return e;
}

// The time title of the last column header among the first lines; nothing without one.
std::optional<std::string_view> FindTimeTitle(const std::vector<std::string>& lines) {
  std::optional<std::string_view> title;
  const std::size_t n = std::min(lines.size(), kHeaderSearchLines);
  for (std::size_t k = 0; k < n; ++k)
    if (IsColumnHeader(lines[k])) title = TimeTitle(lines[k]);
  if (!title || title->empty()) return std::nullopt;
  return title;
}

}  // namespace

std::size_t DecimationStep(std::size_t rows) {
  // For 10000 rows: 10000 / 4931 + 1 = 3, and 10000 / 3 = 3333 fits; up to 4930 rows the step is
  // 1.
  return rows / (kEvenlySpacedRows + 1) + 1;
}

std::optional<CyclePlot> PlotRawCycle(const std::vector<std::string>& lines, std::int64_t cycle) {
  const auto extent = ExtentOf(lines, cycle);
  if (!extent) return std::nullopt;
  const auto title = FindTimeTitle(lines);
  if (!title) return std::nullopt;
  const TimeRule timeRule(*title);
  const std::size_t j = DecimationStep(extent->count);

  CyclePlot plot;
  plot.points.reserve(std::min(extent->count, kMaxCyclePoints));
  std::size_t countdown = 0;
  double previousTime = 0;
  const std::size_t end = extent->first + extent->count;
  for (std::size_t k = extent->first; k < end; ++k) {
    const auto row = ReadReviewRow(lines[k], timeRule);
    if (!row || row->cycle != cycle) continue;
    // The countdown keeps every j-th usable row of the cycle, starting with its first.
    bool taken = countdown == 0;
    if (taken) countdown = j;
    --countdown;
    double increment = row->seconds - previousTime;
    previousTime = row->seconds;
    // The first and last rows of every step are kept: a step ends where the next line's
    // time goes down or does not read; it starts where the time went down.
    if (k == extent->last || k + 1 >= lines.size()) {
      taken = true;
    } else {
      const auto next = timeRule.Seconds(lines[k + 1]);
      if (!next || *next < row->seconds) taken = true;
    }
    // Time going down means a new step restarted from 0, so its own time is the increment: steps
    // at 0, 10, 20 then 0, 5 accumulate to 0, 10, 20, 20, 25.
    if (increment < 0) {
      increment = row->seconds;
      taken = true;
    }
    plot.accumulatedTime += increment;
    // Past the cap no more points are kept, but the time still sums to the cycle's end.
    if (taken && plot.points.size() < kMaxCyclePoints)
      plot.points.push_back(PlotPoint{static_cast<float>(plot.accumulatedTime),
                                      static_cast<float>(row->u), static_cast<float>(row->i),
                                      row->esr, static_cast<std::uint32_t>(row->cycle)});
  }
  return plot;
}

}  // namespace rod::review
