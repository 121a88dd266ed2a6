/*
 * Reads a RAW results file line by line: Open checks the first line's instrument prefix and
 * collects header lines in UTF-8 up to the column header, whose time title builds the time rule;
 * the header accessors then search those lines by prefix. Next yields one reused row whose text
 * views point into the line reader's buffer, marks where steps begin, and counts lines that fail
 * to read as rows.
 */
#include "review/raw_file_reader.h"

#include "base/number_text.h"
#include "platform/cp1251.h"
#include "run_engine/raw_layout.h"

namespace rod::review {

namespace {

constexpr std::string_view kInstrumentPrefix = "Прибор: ЗЕМБА IP";
constexpr std::string_view kObjectPrefix = "Объект: ";
constexpr std::string_view kPeriodPrefix = "Период записи данных: ";

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr clips to the string's length, so a line shorter than the prefix simply fails to match.
  return s.substr(0, prefix.size()) == prefix;
}

std::string After(const std::vector<std::string>& lines, std::string_view prefix) {
  // The first matching line counts; an absent prefix gives an empty string.
  for (const std::string& l : lines)
    if (StartsWith(l, prefix)) return l.substr(prefix.size());
  return {};
}

std::string LineText(std::size_t line) {
  return "line " + IntText(static_cast<std::int64_t>(line));
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
  // Only spaces are trimmed; other blanks such as tabs stay.
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

bool RawFileReader::Open(const std::string& path) {
  header_.clear();
  time_.reset();
  problem_.clear();
  lineNumber_ = skipped_ = 0;
  skippedLines_.clear();
  // A new file starts as after a break, so its first row begins a step.
  afterBreak_ = true;
  haveRow_ = false;
  if (!lines_.Open(path)) {
    problem_ = ReadFailureText(path, lines_.Error());
    return false;
  }
  while (lineNumber_ < kHeaderSearchLines) {
    const auto line = lines_.Next();
    if (!line) break;
    ++lineNumber_;
    header_.push_back(platform::Cp1251ToUtf8(*line));
    if (lineNumber_ == 1 && !StartsWith(header_.back(), "Прибор: ")) {
      problem_ = path + ", line 1: not a RAW results file (it does not begin with \"Прибор: \")";
      return false;
    }
    if (IsColumnHeader(header_.back())) {
      time_.emplace(review::TimeTitle(header_.back()));
      if (!time_->Format()) {
        problem_ = path + ", " + LineText(lineNumber_) + ": unknown time title \"" +
                   std::string(review::TimeTitle(header_.back())) + "\"";
        return false;
      }
      // A RawFile has one column header, but a longer program could in principle repeat
      // the block: the last one within the first lines counts.
      break;
    }
  }
  // A read error is reported before a missing header, so a failed read is not taken for a wrong
  // file.
  if (lines_.Failed()) {
    problem_ = ReadFailureText(path, lines_.Error());
    return false;
  }
  if (!time_) {
    problem_ = path + ", " + LineText(lineNumber_ == 0 ? 1 : lineNumber_) +
               ": not a RAW results file (no column header \"   Cycle\" within the first " +
               IntText(static_cast<std::int64_t>(kHeaderSearchLines)) + " lines)";
    return false;
  }
  return true;
}

std::string_view RawFileReader::TimeTitle() const {
  return header_.empty() ? std::string_view{} : review::TimeTitle(header_.back());
}

std::string RawFileReader::ObjectName() const {
  return After(header_, kObjectPrefix);
}

std::string RawFileReader::InstrumentAddress() const {
  return After(header_, kInstrumentPrefix);
}

std::string RawFileReader::RawPeriod() const {
  return After(header_, kPeriodPrefix);
}

std::vector<std::string> RawFileReader::StepDescriptions() const {
  std::vector<std::string> steps;
  bool inside = false;
  for (const std::string& l : header_) {
    if (l == "Подготовка:" || l == "Программа:" || l == "Завершение:") {
      inside = true;
      continue;
    }
    // A description run ends at the cycle count or the recording period line; these lines are not
    // kept.
    if (StartsWith(l, "Заданное количество циклов: ") || StartsWith(l, kPeriodPrefix)) {
      inside = false;
      continue;
    }
    if (inside) steps.push_back(l);
  }
  return steps;
}

const RawFileRow* RawFileReader::Next() {
  if (!time_) return nullptr;
  while (const auto line = lines_.Next()) {
    ++lineNumber_;
    // Empty lines are not counted as skipped; they mark a break, and the next row begins a step.
    if (line->empty()) {
      afterBreak_ = true;
      continue;
    }
    const auto cycle = RowCycle(*line);
    const auto seconds = time_->Seconds(*line);
    const std::string_view u = Trimmed(engine::ColumnText(*line, engine::kUColumns));
    const std::string_view ma = Trimmed(engine::ColumnText(*line, engine::kCurrentColumns));
    const std::string_view esr = Trimmed(engine::ColumnText(*line, engine::kEsrColumns));
    const std::string_view q = Trimmed(engine::ColumnText(*line, engine::kQColumns));
    const std::string_view e = Trimmed(engine::ColumnText(*line, engine::kEColumns));
    // A row must carry a cycle, a readable time and all five numbers; the first ten failing line
    // numbers are kept.
    if (!cycle || !seconds || !ParseNumber(u) || !ParseNumber(ma) || !ParseNumber(esr) ||
        !ParseNumber(q) || !ParseNumber(e)) {
      ++skipped_;
      if (skippedLines_.size() < 10) skippedLines_.push_back(lineNumber_);
      continue;
    }
    const std::string_view mnemonic = Trimmed(engine::ColumnText(*line, engine::kMnemonicColumns));
    // For times 0, 1, 2 then 0 under one mode, the row with 0 begins a step; a changed mnemonic
    // does too.
    row_.stepStart = afterBreak_ || !haveRow_ || *seconds < lastSeconds_ || mnemonic != mnemonic_;
    // The mnemonic is copied into mnemonic_ because the view into the line buffer dies at the next
    // read.
    if (mnemonic != mnemonic_) mnemonic_.assign(mnemonic);
    afterBreak_ = false;
    haveRow_ = true;
    lastSeconds_ = *seconds;
    row_.line = lineNumber_;
    row_.cycle = *cycle;
    row_.mnemonic = mnemonic;
    row_.seconds = *seconds;
    row_.u = u;
    row_.ma = ma;
    row_.esr = esr;
    row_.q = q;
    row_.e = e;
    return &row_;
  }
  return nullptr;
}

}  // namespace rod::review
