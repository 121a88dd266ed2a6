#pragma once
// A test's results exported for analysis: the Battery Data Format (a CSV of fixed quantity
// labels and a metadata file beside it) or spreadsheet CSVs for a Russian locale. The files
// are streamed: one line of the results in memory at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rod::data_export {

enum class Format { kBdf, kExcel };

struct ExportRequest {
  std::string results;  // the chosen results file name, or one of its RawFiles
  Format format = Format::kBdf;
  // Where: a directory (the files are named after the test) or a name (its ".bdf.csv" or
  // ".csv" dropped); empty: beside the results files.
  std::string out;
  // Spreadsheets take at most this many lines per sheet, the column titles included.
  std::uint64_t sheetLines = 1048576;
};

struct ExportProgress {
  std::size_t filesDone = 0, files = 0;
  std::uint64_t rows = 0;
};

struct ExportResult {
  int exitCode = 0;     // 0 written, 1 a file is not a results file or cannot be read or
                        // written, 2 bad request (a source file would be overwritten)
  std::string problem;  // when exitCode != 0
  std::vector<std::string> written;
  std::uint64_t rows = 0;
  std::vector<std::string> warnings;  // rows skipped, unsaved cycles estimated
};

ExportResult ExportTest(const ExportRequest& request,
                        const std::function<void(const ExportProgress&)>& progress = {});

}  // namespace rod::data_export
