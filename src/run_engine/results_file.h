#pragma once
// One results file as the run engine writes it: its current name, the handle kept open between
// lines, and the lines that could not reach the disk yet. A line that cannot be written (the
// file will not open, a write fails) is kept, in order, and written before the next line once
// the file opens again, so a lab never loses a row to a spreadsheet that locks the file or a
// network drive that blinked. Held lines keep the name they were written under, so a RawFile
// rotation does not send them astray, and a file that stays shut does not hold back the lines
// of the files after it.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace rod::engine {

// Consecutive held lines of one file.
struct HeldBatch {
  std::string path;
  bool createFirst = false;  // the file is to be created afresh (emptied) before these lines
  std::deque<std::string> lines;
};

struct ResultsFile {
  std::string name;  // full path; empty when no file is set
  platform::AppendFile handle;
  std::string openPath;        // the name the handle was opened by
  std::deque<HeldBatch> held;  // oldest first
  // While set, WriteResultsLine only holds its line, and FlushHeldLines writes what was held
  // in one write: the rows of a DataFrame reach the file together, before it is acknowledged.
  bool deferred = false;
};

enum class LineOutcome {
  kWritten,      // nothing is held any more: the line and every line before it are on disk
  kHeldRefused,  // a file would not open: its lines are held for the next attempt
  kHeldFailed,   // a write failed: held, and the handle closed (the operator is told)
  kNoFile,       // no name is set: there is nowhere to write
  kDeferred,     // held on purpose (`deferred`) for the next FlushHeldLines
};

// Appends the line (CR LF, Windows-1251) after any held lines of the file (or holds it while
// the file is deferred).
LineOutcome WriteResultsLine(ResultsFile& file, const std::string& line);

// Creates the file afresh by its current name, replacing its content, with these lines (at
// least one).
LineOutcome CreateResultsFile(ResultsFile& file, const std::vector<std::string>& lines);

// Tries the held lines again (also the periodic retry once no more lines come).
LineOutcome FlushHeldLines(ResultsFile& file);

std::size_t HeldLineCount(const ResultsFile& file);

void CloseResultsFile(ResultsFile& file);

// The name of the file that takes a results file's held lines when the application closes.
std::string PendingCompanionName(const std::string& path);

// For the application's close: tries the held lines once more, then appends what is still
// held to "<file>.pending.txt" beside each file, or, where even that cannot be written, to
// "<file name>.pending.txt" in `fallbackDirectory` (empty: the working directory). The lines
// saved so are no longer held. Gives the companion files written.
std::vector<std::string> SaveHeldLinesBeside(ResultsFile& file,
                                             const std::string& fallbackDirectory);

}  // namespace rod::engine
