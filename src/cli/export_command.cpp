// rod-run export RESULTS.txt [--format bdf|excel] [--out PATH]: a test's results files as a
// Battery Data Format file (and its metadata) or as spreadsheet CSVs.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "data_export/export_test.h"

namespace rod::cli {

namespace {

constexpr const char* kExportUsage =
    "usage: rod-run export RESULTS.txt [--format bdf|excel] [--out PATH]\n"
    "  RESULTS.txt  the results file name chosen for the test, or one of its RawFiles\n"
    "  --format     bdf (default): NAME.bdf.csv and NAME.bdf.metadata.json;\n"
    "               excel: NAME-raw.csv and NAME-cycles.csv (\";\" and \",\", UTF-8)\n"
    "  --out PATH   a directory, or the name to use instead of NAME (default: beside the\n"
    "               results files)\n";

// Prints the problem, then the whole usage text, to standard error, and gives exit code 2 for bad
// arguments.
int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "rod-run export: %s\n%s", problem.c_str(), kExportUsage);
  return 2;
}

}  // namespace

// Arguments are read left to right. --help answers as soon as it is reached, but an error met on
// an earlier argument returns first.
int RunExport(const std::vector<std::string>& args) {
  data_export::ExportRequest request;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--help" || a == "-h") {
      std::fputs(kExportUsage, stdout);
      return 0;
    }
    if (a == "--format" || a == "--out") {
      // The value is the next argument, and ++k consumes it, so it is never read as a results
      // file. For example, "--out -x" takes "-x" as the output name.
      if (k + 1 >= args.size()) return BadArguments(a + " needs a value");
      const std::string& v = args[++k];
      if (a == "--out") {
        // When --out or --format is repeated, the last value wins.
        request.out = v;
      } else if (v == "bdf") {
        request.format = data_export::Format::kBdf;
      } else if (v == "excel") {
        request.format = data_export::Format::kExcel;
      } else {
        return BadArguments("--format is bdf or excel, not '" + v + "'");
      }
    } else if (!a.empty() && a[0] == '-') {
      return BadArguments("unknown option '" + a + "'");
    } else if (request.results.empty()) {
      request.results = a;
    } else {
      return BadArguments("one results file only");
    }
  }
  // The results file is the only required argument; the format and output have defaults.
  if (request.results.empty()) return BadArguments("which results file?");

  // A progress line on stderr once an export takes longer than a second.
  const auto started = std::chrono::steady_clock::now();
  bool progressShown = false;
  // The lambda captures started and progressShown by reference. It prints nothing during the first
  // second, then rewrites one stderr line in place with \r on each callback.
  auto progress = [&](const data_export::ExportProgress& p) {
    if (std::chrono::steady_clock::now() - started < std::chrono::seconds(1)) return;
    std::fprintf(stderr, "\rexport: %zu of %zu files, %llu rows", p.filesDone, p.files,
                 static_cast<unsigned long long>(p.rows));
    progressShown = true;
  };
  const data_export::ExportResult r = data_export::ExportTest(request, progress);
  // Ends the line that \r kept rewriting, so warnings and errors start on a fresh line.
  if (progressShown) std::fputc('\n', stderr);
  for (const std::string& w : r.warnings)
    std::fprintf(stderr, "rod-run export: %s\n", w.c_str());
  // Warnings are printed whether or not the export failed, and a failure passes the export's own
  // exit code through.
  if (r.exitCode != 0) {
    std::fprintf(stderr, "rod-run export: %s\n", r.problem.c_str());
    return r.exitCode;
  }
  // Standard output carries only the row count and then one written file per line; everything else
  // goes to standard error.
  std::printf("%llu rows\n", static_cast<unsigned long long>(r.rows));
  for (const std::string& f : r.written)
    std::printf("%s\n", f.c_str());
  return 0;
}

}  // namespace rod::cli
