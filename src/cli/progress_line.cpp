/*
 * Turns a ProgressState snapshot into the single progress line and measures how fast points are
 * taken. ProgressLine joins the bar, the cycle text, the counts, an optional drain estimate, the
 * elapsed time and a no-link flag. DrainMeter holds timed samples of the points-taken count,
 * prunes them to a sliding window and derives a rate from the window's first and last samples.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"

namespace rod::cli {

namespace {

std::string CycleText(const ProgressState& s) {
  const std::string of = " из " + IntText(s.cycles);
  // Before any point is taken, the cycle shows as "цикл - из N".
  if (!s.lastCycle) return "цикл -" + of;
  // Cycle 0 reads as preparation, and any cycle above the count reads as completion. Only the
  // cycles in between get a number.
  if (*s.lastCycle == 0) return "подготовка";
  if (*s.lastCycle > s.cycles) return "завершение";
  return "цикл " + IntText(*s.lastCycle) + of;
}

}  // namespace

std::string ProgressLine(const ProgressState& s) {
  const std::uint64_t known = s.taken + s.inInstrument;
  // For example, 40 taken and 60 in the instrument give 40 * 30 / 100 = 12 '#' marks, padded with
  // '.' to 30. With nothing known, the bar is all dots.
  const int filled =
      known > 0 ? static_cast<int>(s.taken * kProgressBarWidth / known) : 0;  // full: all taken
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kProgressBarWidth, '.');
  std::string line = "[" + bar + "] " + CycleText(s) + " | точек " +
                     IntText(static_cast<std::int64_t>(s.taken)) + " | в Приборе " +
                     IntText(s.inInstrument);
  // The drain appears only above 66 waiting records with a positive rate. For example, 500 records
  // at 100 records a second print "слив 100 зап./с, ещё ~5 с".
  if (s.drainRate && s.inInstrument > kBacklogRecords && *s.drainRate > 0) {
    const double rate = *s.drainRate;
    line += " | слив " + IntText(std::llround(rate)) + " зап./с, ещё ~" +
            IntText(std::llround(s.inInstrument / rate)) + " с";
  }
  line += " | " + IntText(s.elapsedSeconds) + " с";
  if (!s.connected) line += " | НЕТ СВЯЗИ";
  return line;
}

void DrainMeter::Sample(double seconds, std::uint64_t taken) {
  points_.push_back({seconds, taken});
  // At least two points are kept. The oldest is dropped while the second is already at or before
  // seconds - window. For example, with a window of 5 and samples at 0, 1, …, 7, the sample at 7
  // leaves 2 first, giving a span of 5.
  while (points_.size() > 2 && points_[1].seconds <= seconds - window_)
    points_.pop_front();
}

std::optional<double> DrainMeter::Rate() const {
  if (points_.size() < 2) return std::nullopt;
  const double span = points_.back().seconds - points_.front().seconds;
  // A span under a second gives no rate. So does a count that fell between the first and last
  // sample, which also keeps the unsigned subtraction below from wrapping.
  if (span < 1 || points_.back().taken < points_.front().taken) return std::nullopt;
  return static_cast<double>(points_.back().taken - points_.front().taken) / span;
}

}  // namespace rod::cli
