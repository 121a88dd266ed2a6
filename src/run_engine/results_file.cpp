/*
 * Keeps results lines in an ordered queue of batches, one batch per run of lines under one path,
 * and writes them oldest first, so a line reaches its file only after every earlier line of that
 * path. Hold adds each line to the queue. FlushHeldLines passes the batches through WriteBatch,
 * erasing those written and skipping later batches of a path that failed in the same pass. The
 * shared handle stays open on the current name between calls and is reused for an older batch
 * whose path it was opened by. SaveHeldLinesBeside flushes once more and moves what is left into
 * companion files.
 */
#include "run_engine/results_file.h"

#include <algorithm>

#include "platform/file_open.h"

namespace rod::engine {

namespace {

// A line joins the last batch only if that batch is of the current name and the line need not
// create the file. A creating line always starts its own batch, so the file is emptied just before
// it. Example: lines A and B under X, then the name becomes Y and C is written: the queue is
// {X:[A,B]}, {Y:[C]}.
void Hold(ResultsFile& file, const std::string& line, bool createFirst) {
  if (!createFirst && !file.held.empty() && file.held.back().path == file.name) {
    file.held.back().lines.push_back(line);
    return;
  }
  file.held.push_back({file.name, createFirst, {line}});
}

// Writes a batch as far as it goes; what is written leaves the batch.
LineOutcome WriteBatch(ResultsFile& file, HeldBatch& batch) {
  // The flag is cleared once the emptying succeeds, so a later failed write does not empty the
  // file again when retried.
  if (batch.createFirst) {
    // The file is re-created while closed, and the handle is reopened below on the new file.
    if (file.handle.IsOpen() && file.openPath == batch.path) file.handle.Close();
    if (!platform::WriteTextLines(batch.path, {})) return LineOutcome::kHeldRefused;
    batch.createFirst = false;
  }
  // A local handle, used only for a path that the shared handle is not open on.
  platform::AppendFile once;
  platform::AppendFile* out = &once;
  if (batch.path == file.name) {
    // The current file keeps its handle between lines.
    if (file.handle.IsOpen() && file.openPath != file.name) file.handle.Close();
    if (!file.handle.IsOpen()) {
      if (!file.handle.Open(file.name)) return LineOutcome::kHeldRefused;
      file.openPath = file.name;
    }
    out = &file.handle;
  } else if (file.handle.IsOpen() && file.openPath == batch.path) {
    out = &file.handle;
  } else if (!once.Open(batch.path)) {
    return LineOutcome::kHeldRefused;
  }
  // The batch in one write, whole or not at all.
  if (!out->WriteLines(batch.lines)) {
    // Closing here makes the next attempt reopen the file.
    out->Close();
    return LineOutcome::kHeldFailed;
  }
  // Lines leave only after a whole write, so a failed batch keeps every line for the retry.
  batch.lines.clear();
  return LineOutcome::kWritten;
}

// The part after the last slash or backslash, for example "d\a.txt" gives "a.txt"; a path with
// neither is returned whole.
std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

LineOutcome FlushHeldLines(ResultsFile& file) {
  std::vector<std::string> shut;  // files that took nothing more this time
  bool failed = false;
  for (auto it = file.held.begin(); it != file.held.end();) {
    // Writing a later batch of a path that just failed would put its lines ahead of the older
    // ones.
    if (std::find(shut.begin(), shut.end(), it->path) != shut.end()) {
      ++it;  // a later batch of a shut file waits behind the earlier one
      continue;
    }
    const LineOutcome outcome = WriteBatch(file, *it);
    if (outcome == LineOutcome::kWritten) {
      it = file.held.erase(it);
      continue;
    }
    // One failed write makes the whole pass report kHeldFailed, even if other paths were only
    // refused.
    failed = failed || outcome == LineOutcome::kHeldFailed;
    shut.push_back(it->path);
    ++it;
  }
  if (file.held.empty()) return LineOutcome::kWritten;
  return failed ? LineOutcome::kHeldFailed : LineOutcome::kHeldRefused;
}

LineOutcome WriteResultsLine(ResultsFile& file, const std::string& line) {
  // Lines are not held without a name; they are dropped.
  if (file.name.empty()) return LineOutcome::kNoFile;
  Hold(file, line, false);
  if (file.deferred) return LineOutcome::kDeferred;
  return FlushHeldLines(file);
}

LineOutcome CreateResultsFile(ResultsFile& file, const std::vector<std::string>& lines) {
  if (file.name.empty()) return LineOutcome::kNoFile;
  file.handle.Close();
  bool first = true;
  for (const std::string& line : lines) {
    // Only the first line carries the creation, and the rest join its batch. An empty list holds
    // nothing and only retries older batches.
    Hold(file, line, first);
    first = false;
  }
  return FlushHeldLines(file);
}

std::size_t HeldLineCount(const ResultsFile& file) {
  std::size_t n = 0;
  for (const HeldBatch& b : file.held)
    n += b.lines.size();
  return n;
}

void CloseResultsFile(ResultsFile& file) {
  file.handle.Close();
}

std::string PendingCompanionName(const std::string& path) {
  return path + ".pending.txt";
}

std::vector<std::string> SaveHeldLinesBeside(ResultsFile& file,
                                             const std::string& fallbackDirectory) {
  // The result is not used: whatever is still held after this flush goes to a companion file.
  FlushHeldLines(file);
  file.handle.Close();
  std::vector<std::string> paths;
  for (const HeldBatch& b : file.held)
    if (std::find(paths.begin(), paths.end(), b.path) == paths.end()) paths.push_back(b.path);
  std::vector<std::string> written;
  // One companion per file, its lines in the order they were held.
  for (const std::string& path : paths) {
    std::vector<std::string> lines;
    for (const HeldBatch& b : file.held)
      if (b.path == path) lines.insert(lines.end(), b.lines.begin(), b.lines.end());
    std::string companion = PendingCompanionName(path);
    if (!platform::AppendTextLines(companion, lines)) {
      companion = PendingCompanionName(FileNamePart(path));
      if (!fallbackDirectory.empty()) companion = platform::JoinPath(fallbackDirectory, companion);
      // The batches stay held for a later attempt.
      if (!platform::AppendTextLines(companion, lines)) continue;  // nowhere to put them
    }
    written.push_back(companion);
    // Only a path whose companion was written leaves the queue.
    std::erase_if(file.held, [&](const HeldBatch& b) { return b.path == path; });
  }
  return written;
}

}  // namespace rod::engine
