#pragma once
// How a RAW results file is read back for review: the cycle a line belongs to, the column
// header with its time title, and the fields of a row. Rows are ASCII, so their columns are
// byte positions; header lines are matched by their prefixes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run_engine/field_formats.h"

namespace rod::review {

// The cycle of a line by the viewer's rule: positions 1..8 read as an integer, and a line
// where that fails (a header line, the empty line before a step, the termination line) takes
// the value of the line before it. Feed the lines in order; -1 before the first cycle.
class LineCycles {
 public:
  std::int64_t Next(std::string_view line);

 private:
  std::int64_t value_ = -1;
};

// The cycle number at positions 1..8, when they read as an integer.
std::optional<std::int64_t> RowCycle(std::string_view line);

// True for the column header line ("   Cycle" at positions 1..8).
bool IsColumnHeader(std::string_view line);

// The header line is looked for among the lines 0..54 only.
inline constexpr std::size_t kHeaderSearchLines = 55;

// How the rows' time fields read, by the time title (positions 16..27 of the column header).
// "      Time,s", ",m", ",h", ",d" and "        Time" (H:M:S) are known; any other title
// reads every time as 0.
class TimeRule {
 public:
  explicit TimeRule(std::string_view title);
  std::optional<double> Seconds(std::string_view line) const;
  const std::optional<engine::TimeFormat>& Format() const { return format_; }

 private:
  std::optional<engine::TimeFormat> format_;
};

// The time title of a column header line (empty when the line is too short).
std::string_view TimeTitle(std::string_view headerLine);

// The fields of a RAW row that review uses; nothing when any of them does not convert.
struct ReviewRow {
  std::int64_t cycle = 0;
  double seconds = 0;  // since the step's start
  double u = 0;        // V
  double i = 0;        // A (the file's mA × 0.001)
  double esr = 0;      // Ω
};
std::optional<ReviewRow> ReadReviewRow(std::string_view line, const TimeRule& time);

// Line 1 of a results file without its first 8 characters ("Объект: "): the object name.
// Characters, not bytes: the line is UTF-8 in memory.
std::string ObjectNameOf(std::string_view line);

// Text without its first `count` UTF-8 characters / its last `count` characters.
std::string_view DropLeadingChars(std::string_view text, std::size_t count);
std::string_view DropTrailingChars(std::string_view text, std::size_t count);
std::size_t CharCount(std::string_view text);

}  // namespace rod::review
