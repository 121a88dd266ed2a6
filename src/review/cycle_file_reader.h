#pragma once
// A CycleFile read as a stream: its header, the test's start, then its step rows and cycle
// summary rows ("   GNRL") one at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review/line_reader.h"
#include "run_engine/field_formats.h"

namespace rod::review {

struct CycleFileRow {
  std::size_t line = 0;  // 1-based
  std::int64_t cycle = 0;
  bool summary = false;       // "   GNRL": the cycle's row
  std::string_view mnemonic;  // without blanks
  double seconds = 0;         // the step's or cycle's duration
  // The fields as written, without blanks (empty where the row has none): Ue, Ie (mA), ESRa,
  // Q (mAh), E (mWh), C (F), ESRc, ESRd, and on summary rows Ilk (mA), EFq and EFe (%).
  std::string_view ue, ie, esra, q, e, c, esrc, esrd, ilk, efq, efe;
};

class CycleFileReader {
 public:
  // False when the file cannot be read or has no cycle column header; see Problem().
  bool Open(const std::string& path);
  const std::string& Problem() const { return problem_; }
  const std::vector<std::string>& HeaderLines() const { return header_; }
  // The date and time after "Начало тестирования: ", empty when absent.
  std::string StartText() const;

  // The next step or cycle row; other lines (empty, termination) are passed over.
  const CycleFileRow* Next();

 private:
  LineReader lines_;
  std::vector<std::string> header_;
  std::optional<engine::TimeFormat> format_;
  std::string problem_;
  CycleFileRow row_;
  std::size_t lineNumber_ = 0;
};

// The format of a duration title ("       Drt,s" ... "         Drt").
std::optional<engine::TimeFormat> DurationFormat(std::string_view title);

}  // namespace rod::review
