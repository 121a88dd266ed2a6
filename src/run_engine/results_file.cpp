#include "run_engine/results_file.h"

namespace rod::engine {

namespace {

// Writes the first held line through the open handle of the current file.
LineOutcome WriteThroughHandle(ResultsFile& file, const HeldLine& h) {
  if (file.handle.IsOpen() && file.openPath != file.name) file.handle.Close();
  if (!file.handle.IsOpen()) {
    if (!file.handle.Open(file.name)) return LineOutcome::kHeldRefused;
    file.openPath = file.name;
  }
  if (!file.handle.WriteLine(h.line)) {
    file.handle.Close();
    return LineOutcome::kHeldFailed;
  }
  return LineOutcome::kWritten;
}

// A held line of a file created afresh, or of a file that is no longer the current one.
LineOutcome WriteByPath(ResultsFile& file, const HeldLine& h) {
  if (file.handle.IsOpen() && file.openPath == h.path) file.handle.Close();
  const bool ok = h.replacesFile ? platform::WriteTextLines(h.path, {h.line})
                                 : platform::AppendTextLines(h.path, {h.line});
  return ok ? LineOutcome::kWritten : LineOutcome::kHeldRefused;
}

}  // namespace

LineOutcome FlushHeldLines(ResultsFile& file) {
  while (!file.held.empty()) {
    const HeldLine& h = file.held.front();
    const bool current = h.path == file.name && !h.replacesFile;
    const LineOutcome outcome = current ? WriteThroughHandle(file, h) : WriteByPath(file, h);
    if (outcome != LineOutcome::kWritten) return outcome;
    file.held.pop_front();
  }
  return LineOutcome::kWritten;
}

LineOutcome WriteResultsLine(ResultsFile& file, const std::string& line) {
  if (file.name.empty()) return LineOutcome::kNoFile;
  file.held.push_back({file.name, line, false});
  return FlushHeldLines(file);
}

LineOutcome CreateResultsFile(ResultsFile& file, const std::vector<std::string>& lines) {
  if (file.name.empty()) return LineOutcome::kNoFile;
  file.handle.Close();
  bool first = true;
  for (const std::string& line : lines) {
    file.held.push_back({file.name, line, first});
    first = false;
  }
  return FlushHeldLines(file);
}

void CloseResultsFile(ResultsFile& file) {
  file.handle.Close();
}

}  // namespace rod::engine
