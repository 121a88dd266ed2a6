/*
 * Locates one test's data files in a directory, starting from any of its file names. FindTestFiles
 * builds candidate test names: first the chosen name itself, then the name it belongs to when it
 * ends in "-CLK" or in a dash followed by eight or more digits. For each candidate, Collect lists
 * the directory once, picks up the CycleFile and every numbered RawFile, and sorts the RawFiles by
 * cycle. The first candidate that yields any RawFile wins.
 */
#include "data_export/test_files.h"

#include <algorithm>
#include <filesystem>

#include "base/number_text.h"
#include "platform/file_open.h"

namespace rod::data_export {

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "-" followed by at least 8 digits: the cycle part of a RawFile's name (without ".txt").
std::optional<std::int64_t> CycleSuffix(const std::string& stem, std::size_t& dash) {
  dash = stem.rfind('-');
  // A dash with fewer than eight characters after it, as in "cell-7", is not a cycle suffix. Runs
  // of more than eight digits are accepted.
  if (dash == std::string::npos || stem.size() - dash - 1 < 8) return std::nullopt;
  for (std::size_t k = dash + 1; k < stem.size(); ++k)
    if (stem[k] < '0' || stem[k] > '9') return std::nullopt;
  return ParseInteger(std::string_view(stem).substr(dash + 1));
}

}  // namespace

namespace {

void Collect(const std::string& directory, const std::string& stem, TestFiles& files,
             std::error_code& ec) {
  // The result is reset first, so a later candidate never inherits files found for an earlier one.
  files = TestFiles{};
  files.name = stem;
  files.directory = directory;
  std::size_t dash = 0;
  // Names are UTF-8 here and wide on Windows: operators name tests in Cyrillic.
  for (fs::directory_iterator it(platform::PathFromUtf8(directory), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string n = platform::Utf8FromPath(it->path().filename());
    // Only names of the form stem-….txt pass. The prefix check compares the stem plus its dash, so
    // "cells-….txt" is not taken for stem "cell".
    if (!EndsWith(n, ".txt") || n.compare(0, stem.size() + 1, stem + "-") != 0) continue;
    const std::string s = n.substr(0, n.size() - 4);
    if (s == stem + "-CLK") {
      files.cycleFile = platform::Utf8FromPath(it->path());
      continue;
    }
    const auto cycle = CycleSuffix(s, dash);
    // The last dash must sit directly after the stem. For stem "cell", the file
    // "cell-x-00000007.txt" is skipped even though it ends in digits.
    if (cycle && dash == stem.size() && it->is_regular_file())
      files.rawFiles.emplace_back(*cycle, platform::Utf8FromPath(it->path()));
  }
  // The pairs sort by cycle number first, then by path.
  std::sort(files.rawFiles.begin(), files.rawFiles.end());
}

}  // namespace

bool FindTestFiles(const std::string& results, TestFiles& files, std::string& problem) {
  const fs::path path = platform::PathFromUtf8(results);
  std::string stem = platform::Utf8FromPath(path.filename());
  if (!EndsWith(stem, ".txt")) {
    problem = results + ": not a results file name (it does not end in \".txt\")";
    return false;
  }
  stem.resize(stem.size() - 4);
  const std::string directory =
      path.has_parent_path() ? platform::Utf8FromPath(path.parent_path()) : ".";
  // The chosen name itself, else the name of the test whose RawFile or CycleFile it is.
  std::vector<std::string> names = {stem};
  std::size_t dash = 0;
  if (EndsWith(stem, "-CLK"))
    names.push_back(stem.substr(0, stem.size() - 4));
  else if (CycleSuffix(stem, dash))
    names.push_back(stem.substr(0, dash));
  std::error_code ec;
  for (const std::string& name : names) {
    Collect(directory, name, files, ec);
    if (ec) {
      problem = directory + ": " + ec.message();
      return false;
    }
    if (!files.rawFiles.empty()) return true;
  }
  problem =
      results + ": no RawFile of this test (" + names.back() + "-NNNNNNNN.txt) in " + directory;
  return false;
}

}  // namespace rod::data_export
