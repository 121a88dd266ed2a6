#pragma once
// A RawFile read as a stream: its header (up to the column header and its time title), then
// its rows one at a time with the fields review and export use. Nothing but the line in hand
// is held, so a file of a million rows costs no more than one of ten.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review/line_reader.h"
#include "review/raw_rows.h"

namespace rod::review {

struct RawFileRow {
  std::size_t line = 0;  // 1-based line number in the file
  std::int64_t cycle = 0;
  std::string_view mnemonic;  // without its leading blanks
  double seconds = 0;         // since the step's start, by the file's own time title
  // The fields as written, without blanks: U (V), current (mA), ESR (Ω), Q (mAh), E (mWh).
  std::string_view u, ma, esr, q, e;
  // The row begins a step: the first row of the file, the first after an empty line, or
  // where the step time went down or the mode changed.
  bool stepStart = false;
};

class RawFileReader {
 public:
  // Opens the file and reads its header. False when it cannot be read or is not a RawFile;
  // Problem() then says why, naming the line.
  bool Open(const std::string& path);
  const std::string& Problem() const { return problem_; }

  // The header lines (UTF-8), the column header last.
  const std::vector<std::string>& HeaderLines() const { return header_; }
  std::string_view TimeTitle() const;
  // "Объект: " line's name, "Прибор: ЗЕМБА IP" line's address, "Период записи данных: ".
  std::string ObjectName() const;
  std::string InstrumentAddress() const;
  std::string RawPeriod() const;
  // The program's step descriptions under "Подготовка:", "Программа:" and "Завершение:".
  std::vector<std::string> StepDescriptions() const;

  // The next row (valid until the next call); nothing at the end of the file. Lines after the
  // header that are neither rows nor empty are counted in Skipped() (the termination line
  // among them) and their numbers kept in SkippedLines() (the first few).
  const RawFileRow* Next();
  std::size_t Skipped() const { return skipped_; }
  const std::vector<std::size_t>& SkippedLines() const { return skippedLines_; }
  bool ReadFailed() const { return lines_.Failed(); }
  std::size_t BytesRead() const { return lines_.BytesRead(); }

 private:
  LineReader lines_;
  std::vector<std::string> header_;
  std::optional<TimeRule> time_;
  std::string problem_;
  RawFileRow row_;
  std::string mnemonic_;
  std::size_t lineNumber_ = 0;
  std::size_t skipped_ = 0;
  std::vector<std::size_t> skippedLines_;
  bool afterBreak_ = true;
  bool haveRow_ = false;
  double lastSeconds_ = 0;
};

// The text of a field without its blanks.
std::string_view Trimmed(std::string_view text);

}  // namespace rod::review
