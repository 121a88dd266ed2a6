/*
 * Reads a cycle results file line by line: Open collects the header lines in UTF-8 until the
 * column header, whose duration title fixes the time format, and Next then yields rows decoded in
 * that format. The row returned by Next is a single reused member whose text fields view the
 * LineReader's buffer, so it holds only until the next call.
 */
#include "review/cycle_file_reader.h"

#include "base/number_text.h"
#include "platform/cp1251.h"
#include "review/raw_file_reader.h"
#include "review/raw_rows.h"
#include "run_engine/raw_layout.h"

namespace rod::review {

namespace {

using engine::Columns;

constexpr std::string_view kStartPrefix = "Начало тестирования: ";

std::string_view Field(std::string_view line, Columns c) {
  return Trimmed(engine::ColumnText(line, c));
}

}  // namespace

std::optional<engine::TimeFormat> DurationFormat(std::string_view title) {
  // Titles are compared whole, leading blanks included, so a title padded differently matches no
  // format.
  if (title == "       Drt,s") return engine::TimeFormat::kSeconds;
  if (title == "       Drt,m") return engine::TimeFormat::kMinutes;
  if (title == "       Drt,h") return engine::TimeFormat::kHours;
  if (title == "       Drt,d") return engine::TimeFormat::kDays;
  if (title == "         Drt") return engine::TimeFormat::kHms;
  return std::nullopt;
}

bool CycleFileReader::Open(const std::string& path) {
  // Every field is reset so one reader can open file after file.
  header_.clear();
  format_.reset();
  problem_.clear();
  lineNumber_ = 0;
  if (!lines_.Open(path)) {
    problem_ = ReadFailureText(path, lines_.Error());
    return false;
  }
  while (lineNumber_ < kHeaderSearchLines) {
    const auto line = lines_.Next();
    if (!line) break;
    ++lineNumber_;
    header_.push_back(platform::Cp1251ToUtf8(*line));
    if (IsColumnHeader(header_.back())) {
      format_ = DurationFormat(review::TimeTitle(header_.back()));
      if (!format_) {
        problem_ = path + ", line " + IntText(static_cast<std::int64_t>(lineNumber_)) +
                   ": not a cycle results file (no \"Drt\" column)";
        return false;
      }
      return true;
    }
  }
  // The loop ended at the end of the file or after the search limit; a read error is told apart
  // from a file without a header.
  problem_ = lines_.Failed() ? ReadFailureText(path, lines_.Error())
                             : path + ", line " + IntText(static_cast<std::int64_t>(lineNumber_)) +
                                   ": not a cycle results file (no column header within the "
                                   "first 55 lines)";
  return false;
}

std::string CycleFileReader::StartText() const {
  for (const std::string& l : header_)
    if (l.rfind(kStartPrefix, 0) == 0) return l.substr(kStartPrefix.size());
  return {};
}

const CycleFileRow* CycleFileReader::Next() {
  if (!format_) return nullptr;
  while (const auto line = lines_.Next()) {
    ++lineNumber_;
    // Lines whose cycle or time does not read, such as empty or termination lines, are passed
    // over; lineNumber_ keeps counting them.
    const auto cycle = RowCycle(*line);
    const auto seconds =
        engine::ParseTimeField(engine::ColumnText(*line, engine::kTimeColumns), *format_);
    if (!cycle || !seconds) continue;
    CycleFileRow& r = row_;
    r.line = lineNumber_;
    r.cycle = *cycle;
    r.mnemonic = Field(*line, engine::kMnemonicColumns);
    r.summary = r.mnemonic == "GNRL";
    r.seconds = *seconds;
    // The remaining fields sit at fixed column ranges of the layout.
    r.ue = Field(*line, {28, 34});
    r.ie = Field(*line, {35, 43});
    r.esra = Field(*line, {44, 51});
    r.q = Field(*line, {52, 60});
    r.e = Field(*line, {61, 69});
    r.c = Field(*line, {70, 78});
    r.esrc = Field(*line, {79, 86});
    r.esrd = Field(*line, {87, 94});
    r.ilk = Field(*line, {95, 103});
    r.efq = Field(*line, {104, 109});
    r.efe = Field(*line, {110, 115});
    return &r;
  }
  return nullptr;
}

}  // namespace rod::review
