/*
 * Reads lines of a RAW results file back by column. It takes the cycle from positions 1..8 and
 * spots the column header by its prefix. The header's time title picks a TimeRule that turns each
 * row's time field into seconds, and ReadReviewRow joins the cycle, time, voltage, current and ESR
 * into one row. LineCycles carries the last good cycle across lines that have none. UTF-8 aware
 * helpers count or cut whole characters, so the object name can be taken from the file's first
 * line.
 */
#include "review/raw_rows.h"

#include "base/number_text.h"
#include "run_engine/raw_layout.h"

namespace rod::review {

namespace {

// A UTF-8 byte of the form 10xxxxxx only continues a character, so counting or stepping over every
// other byte counts characters.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The titles must match exactly, leading spaces included; any other title gives nothing, which
// TimeRule reads as time 0.
std::optional<engine::TimeFormat> FormatOfTitle(std::string_view title) {
  if (title == "      Time,s") return engine::TimeFormat::kSeconds;
  if (title == "      Time,m") return engine::TimeFormat::kMinutes;
  if (title == "      Time,h") return engine::TimeFormat::kHours;
  if (title == "      Time,d") return engine::TimeFormat::kDays;
  if (title == "        Time") return engine::TimeFormat::kHms;
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> RowCycle(std::string_view line) {
  return ParseInteger(engine::ColumnText(line, engine::kCycleColumns));
}

std::int64_t LineCycles::Next(std::string_view line) {
  // A line whose cycle does not parse keeps the value held before it, so header and blank lines
  // inherit the cycle above them.
  if (auto cycle = RowCycle(line)) value_ = *cycle;
  return value_;
}

bool IsColumnHeader(std::string_view line) {
  return engine::LeadingText(line, 8) == "   Cycle";
}

std::string_view TimeTitle(std::string_view headerLine) {
  return engine::ColumnText(headerLine, engine::kTimeColumns);
}

TimeRule::TimeRule(std::string_view title) : format_(FormatOfTitle(title)) {}

std::optional<double> TimeRule::Seconds(std::string_view line) const {
  // With an unknown title every row's time is 0 rather than a failure, so rows still load.
  if (!format_) return 0.0;
  return engine::ColumnSeconds(line, *format_);
}

std::optional<ReviewRow> ReadReviewRow(std::string_view line, const TimeRule& time) {
  const auto cycle = RowCycle(line);
  if (!cycle) return std::nullopt;
  const auto seconds = time.Seconds(line);
  const auto u = engine::ColumnNumber(line, engine::kUColumns);
  const auto ma = engine::ColumnNumber(line, engine::kCurrentColumns);
  const auto esr = engine::ColumnNumber(line, engine::kEsrColumns);
  // One field that does not convert drops the whole row.
  if (!seconds || !u || !ma || !esr) return std::nullopt;
  // The file's current is in mA; 1500 mA becomes 1.5 A here.
  return ReviewRow{*cycle, *seconds, *u, *ma * 0.001, *esr};
}

std::string_view DropLeadingChars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  // Each step moves past one lead byte and then over its continuation bytes; a count beyond the
  // text's length gives an empty view.
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && IsContinuationByte(text[at]))
      ++at;
  }
  return text.substr(at);
}

std::string_view DropTrailingChars(std::string_view text, std::size_t count) {
  std::size_t at = text.size();
  // Each step moves back one byte and then over continuation bytes to the lead byte; a two-byte
  // character at the end moves `at` from size to size-2.
  for (std::size_t n = 0; n < count && at > 0; ++n) {
    --at;
    while (at > 0 && IsContinuationByte(text[at]))
      --at;
  }
  return text.substr(0, at);
}

std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

std::string ObjectNameOf(std::string_view line) {
  return std::string(DropLeadingChars(line, 8));
}

}  // namespace rod::review
