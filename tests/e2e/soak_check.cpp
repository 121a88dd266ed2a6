// soak_check FAULTY_DIR CLEAN_DIR BASE: the verdict of scripts/soak and scripts/netfault. The
// RawFiles of the run on the faulty link must hold every record of its truth file exactly
// once, in order (each RAW row is matched to its record by cycle, mnemonic, time, U and
// current); its CycleFile and RawFiles must equal the clean run's, apart from the line of the
// start time. Prints what it found and exits 0 only when nothing is lost, duplicated or
// different.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run_support.h"

namespace fs = std::filesystem;
using namespace rod::testing;

namespace {

// The rows of a RawFile: the lines after the header (the first empty line ends it), empty
// lines between steps left out.
std::vector<std::string> RowsOf(const fs::path& file) {
  const ResultsFile f = ReadResultsFile(file);
  std::vector<std::string> rows;
  bool body = false;
  for (const std::string& line : f.lines) {
    if (line.empty()) {
      body = true;
      continue;
    }
    if (body) rows.push_back(line);
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: soak_check FAULTY_DIR CLEAN_DIR BASE\n");
    return 2;
  }
  const fs::path faulty = argv[1], clean = argv[2];
  const std::string base = argv[3];
  const Truth truth = ReadTruth(faulty / "truth.txt");
  if (!truth.wellFormed) {
    std::printf("soak: the truth file is not whole\n");
    return 1;
  }
  std::vector<std::string> rows;
  for (const auto& [cycle, path] : RawFiles(faulty, base)) {
    const std::vector<std::string> r = RowsOf(path);
    rows.insert(rows.end(), r.begin(), r.end());
  }

  // Walk both in order: a row that shows the record before the one expected is a duplicate;
  // a record whose row is not where it should be is lost.
  std::size_t lost = 0, duplicated = 0, strange = 0, row = 0;
  const auto& records = truth.records;
  for (std::size_t k = 0; k < records.size();) {
    if (row < rows.size() && RowDiffers(rows[row], records[k]).empty()) {
      ++row, ++k;
    } else if (row < rows.size() && k > 0 && RowDiffers(rows[row], records[k - 1]).empty()) {
      ++duplicated, ++row;
    } else if (row < rows.size() && k + 1 < records.size() &&
               RowDiffers(rows[row], records[k + 1]).empty()) {
      ++lost, ++k;
    } else if (row < rows.size()) {
      if (strange++ < 5)
        std::printf("soak: row %zu matches no record near record %zu:%s\n", row + 1, k + 1,
                    RowDiffers(rows[row], records[k]).c_str());
      ++row, ++k;
    } else {
      ++lost, ++k;
    }
  }
  strange += rows.size() - row;

  // Every results file of the clean run has its twin, equal but for the start time: the
  // cycle file, and the RawFiles (the truth above holds them to the records; this holds
  // them to the header and the blank lines between steps as well).
  std::size_t fileDiffs = 0, files = 0;
  auto compare = [&](const fs::path& clean_file, const fs::path& faulty_file) {
    ++files;
    const ResultsFile a = ReadResultsFile(faulty_file);
    const ResultsFile b = ReadResultsFile(clean_file);
    std::size_t diffs = a.lines.size() != b.lines.size() || b.lines.empty() ? 1 : 0;
    for (std::size_t k = 0; k < std::min(a.lines.size(), b.lines.size()); ++k) {
      if (a.lines[k] == b.lines[k] || a.lines[k].starts_with("Начало тестирования:")) continue;
      if (diffs++ < 3)
        std::printf("soak: %s line %zu differs:\n  faulty: %s\n  clean:  %s\n",
                    faulty_file.filename().string().c_str(), k + 1, a.lines[k].c_str(),
                    b.lines[k].c_str());
    }
    if (a.lines.size() != b.lines.size())
      std::printf("soak: %s has %zu lines, the clean run's %zu\n",
                  faulty_file.filename().string().c_str(), a.lines.size(), b.lines.size());
    if (diffs > 0) ++fileDiffs;
  };
  compare(clean / (base + "-CLK.txt"), faulty / (base + "-CLK.txt"));
  const auto cleanRaw = RawFiles(clean, base), faultyRaw = RawFiles(faulty, base);
  for (const auto& [cycle, path] : cleanRaw)
    compare(path, faulty / path.filename());
  fileDiffs += faultyRaw.size() > cleanRaw.size() ? 1 : 0;

  std::printf("records %zu\nrows %zu\nlost %zu\nduplicated %zu\nunmatched %zu\n", records.size(),
              rows.size(), lost, duplicated, strange);
  std::printf("records lost by the instrument's full memory %d\n", truth.lost);
  std::printf("results files equal to the clean run's: %s (%zu of %zu differ, %zu RawFiles)\n",
              fileDiffs == 0 ? "yes" : "NO", fileDiffs, files, faultyRaw.size());
  return lost == 0 && duplicated == 0 && strange == 0 && truth.lost == 0 && fileDiffs == 0 ? 0 : 1;
}
