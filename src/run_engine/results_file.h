#pragma once
// One results file as the run engine writes it: its current name, the handle kept open between
// lines, and the lines that could not reach the disk yet. A line that cannot be written (the
// file will not open, a write fails) is kept, in order, and written before the next line once
// the file opens again, so a lab never loses a row to a network drive that blinked. Held lines
// keep the name they were written under, so a RawFile rotation does not send them astray.

#include <deque>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace rod::engine {

struct HeldLine {
  std::string path;
  std::string line;
  bool replacesFile = false;  // the first line of a file created afresh
};

struct ResultsFile {
  std::string name;  // full path; empty when no file is set
  platform::AppendFile handle;
  std::string openPath;       // the name the handle was opened by
  std::deque<HeldLine> held;  // oldest first
};

enum class LineOutcome {
  kWritten,      // the line and every line held before it are on disk
  kHeldRefused,  // the file would not open: held for the next attempt
  kHeldFailed,   // a write failed: held, and the handle closed (the operator is told)
  kNoFile,       // no name is set: there is nowhere to write
};

// Appends the line (CR LF, Windows-1251) after any held lines.
LineOutcome WriteResultsLine(ResultsFile& file, const std::string& line);

// Creates the file afresh by its current name, replacing its content, with these lines (at
// least one).
LineOutcome CreateResultsFile(ResultsFile& file, const std::vector<std::string>& lines);

// Tries the held lines again (for a periodic retry once no more lines come).
LineOutcome FlushHeldLines(ResultsFile& file);

void CloseResultsFile(ResultsFile& file);

}  // namespace rod::engine
