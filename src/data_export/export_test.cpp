/*
 * Converts one test's results files into either a BDF CSV with a JSON metadata file, or
 * semicolon-separated spreadsheet CSVs with decimal commas. ExportTest finds the files and refuses
 * any target that resolves to a source. It reads the CycleFile first for cycle durations, the test
 * start and the cycles sheet, then streams each RawFile and places every row on one continuous
 * test time axis through Timeline. SheetFiles spreads spreadsheet rows over numbered files at the
 * line limit. Output files are committed only after all their rows are written, and any failure
 * returns early before those commits.
 */
#include "data_export/export_test.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "base/number_text.h"
#include "data_export/decimal_text.h"
#include "data_export/metadata_json.h"
#include "data_export/output_file.h"
#include "data_export/test_files.h"
#include "platform/file_open.h"
#include "review/cycle_file_reader.h"
#include "review/raw_file_reader.h"

namespace rod::data_export {

namespace fs = std::filesystem;

namespace {

// Column order matches the fields BdfLine writes for each row.
constexpr std::string_view kBdfTitles =
    "Test Time / s,Voltage / V,Current / A,Cycle Count / 1,Step Count / 1,Step Index / 1,"
    "Internal Resistance / Ohm,Step Capacity / Ah,Step Energy / Wh\n";
// Written at the start of each spreadsheet file, before its title line.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Ten semicolon-separated titles with CRLF endings, in the order ExcelRawLine writes its fields.
constexpr std::string_view kRawTitles =
    "Время теста, с;Цикл;Шаг;Режим;Время шага, с;Напряжение, В;Ток, мА;ESR, Ом;Q, мАч;"
    "E, мВтч\r\n";
// Fourteen titles, in the order ExcelCycleLine writes its fields.
constexpr std::string_view kCycleTitles =
    "Цикл;Шаг;Длительность, с;Ue, В;Ie, мА;ESRa, Ом;Q, мАч;E, мВтч;C, Ф;ESRc, Ом;ESRd, Ом;"
    "Ilk, мА;EFq, %;EFe, %\r\n";

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The exported files' common part: "<dir>/<name>".
std::string OutputStem(const ExportRequest& r, const TestFiles& files) {
  // An empty out puts the files beside the results, and an existing directory gets the test's
  // name. Otherwise out is taken as a name with its extension removed.
  if (r.out.empty()) return platform::JoinPath(files.directory, files.name);
  std::error_code ec;
  if (fs::is_directory(platform::PathFromUtf8(r.out), ec))
    return platform::JoinPath(r.out, files.name);
  std::string stem = r.out;
  // ".bdf.csv" is tried before ".csv", so "run.bdf.csv" becomes "run" rather than "run.bdf".
  for (std::string_view suffix : {".bdf.csv", ".csv", ".json"})
    if (EndsWith(stem, suffix)) {
      stem.resize(stem.size() - suffix.size());
      break;
    }
  return stem;
}

// Normalized paths let a differently spelled or relative path to a source still match;
// weakly_canonical also accepts targets that do not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::weakly_canonical(platform::PathFromUtf8(a), ec) ==
         fs::weakly_canonical(platform::PathFromUtf8(b), ec);
}

// Every point becomes a comma for the Russian-locale spreadsheet; other characters are copied.
void AppendDecimalComma(std::string& out, std::string_view text) {
  for (char c : text)
    out += c == '.' ? ',' : c;
}

void AppendInt(std::string& out, std::int64_t v) {
  out += IntText(v);
}

// Where each cycle starts on the test's time axis. Saved cycles last what their rows (or the
// CycleFile's cycle row) say; a cycle without a RawFile (not saved) is given the mean
// duration of the nearest known cycles before and after it, so the cycles after it stay
// close to their true place.
class Timeline {
 public:
  // Starts from the CycleFile's summary durations. EndOf adds each written cycle, so estimates
  // also draw on cycles known only from their rows.
  explicit Timeline(std::map<std::int64_t, double> cycleFileDurations)
      : known_(std::move(cycleFileDurations)) {}

  // The start of `cycle`, the previous written cycle having been `previous`.
  double StartOf(std::int64_t cycle) {
    // Each cycle number skipped since the previous written cycle adds an estimated duration and is
    // counted. Before the first written cycle nothing is added, so that cycle starts at 0 whatever
    // its number.
    if (previous_) {
      for (std::int64_t g = *previous_ + 1; g < cycle; ++g) {
        start_ += Estimate(g);
        ++estimated_;
      }
    }
    // Never earlier than the last row time already written, so times stay non-decreasing across
    // files.
    start_ = std::max(start_, last_);
    return start_;
  }
  // The cycle's rows have been written: it lasted `rowsDuration` by its rows.
  void EndOf(std::int64_t cycle, double rowsDuration, double lastTime) {
    auto k = known_.find(cycle);
    // The CycleFile's duration wins over the rows' own: rows spanning 3590 s with a cycle row of
    // 3600 s move the next start on by 3600 s.
    const double duration = k != known_.end() ? k->second : rowsDuration;
    known_[cycle] = duration;
    last_ = std::max(last_, lastTime);
    // The next start never falls behind the last written row time.
    start_ = std::max(start_ + duration, last_);
    previous_ = cycle;
  }
  std::size_t Estimated() const { return estimated_; }

 private:
  // Averages the nearest known durations on each side: with cycles 1 and 4 known at 100 s and 120
  // s, cycles 2 and 3 get 110 s each. With one side only, that side's value is used; with neither,
  // 0.
  double Estimate(std::int64_t cycle) const {
    auto after = known_.upper_bound(cycle);
    std::optional<double> before, next;
    if (after != known_.begin()) before = std::prev(after)->second;
    if (after != known_.end()) next = after->second;
    if (before && next) return (*before + *next) / 2;
    return before ? *before : next.value_or(0);
  }
  std::map<std::int64_t, double> known_;
  std::optional<std::int64_t> previous_;
  double start_ = 0, last_ = 0;
  std::size_t estimated_ = 0;
};

// A row of the RawFiles on the test's time axis.
struct TimedRow {
  const review::RawFileRow* row;
  // Seconds from the test start, after cycle placement and step offsets.
  double testTime;
  // Counted across the whole export, one per step start.
  std::int64_t stepCount;
  // 1-based row number within the current step.
  std::int64_t stepIndex;
};

// The spreadsheet RAW rows, in numbered files when one sheet cannot hold them.
class SheetFiles {
 public:
  SheetFiles(std::string stem, std::string_view titles, std::uint64_t limit)
      : stem_(std::move(stem)), titles_(titles), limit_(limit < 2 ? 2 : limit) {}
  bool Open() { return Start(stem_ + ".csv"); }
  bool Row(std::string_view line) {
    // lines_ includes the title, so with a limit of 3 a sheet holds two rows, and the third row
    // commits this file and opens the next.
    if (lines_ == limit_) {
      if (!file_->Commit()) return false;
      written_.push_back(file_->Path());
      // Only at the first split is the unnumbered file renamed, so a single sheet keeps the plain
      // name and split sheets are numbered from 1.
      if (part_ == 1) {
        // The first sheet becomes "-1" now that there are more.
        const std::string first = stem_ + "-1.csv";
        if (!platform::RenameOver(written_.back(), first)) return false;
        written_.back() = first;
      }
      ++part_;
      // Later parts are named "-2.csv", "-3.csv" and so on.
      if (!Start(stem_ + "-" + IntText(part_) + ".csv")) return false;
    }
    ++lines_;
    return file_->Write(line);
  }
  bool Commit() {
    if (!file_->Commit()) return false;
    written_.push_back(file_->Path());
    return true;
  }
  const std::vector<std::string>& Written() const { return written_; }
  // The unnumbered name, which error messages use even after that file has been renamed.
  std::string FirstPath() const { return stem_ + ".csv"; }

 private:
  bool Start(const std::string& path) {
    file_ = std::make_unique<OutputFile>();
    // The title line counts toward the limit.
    lines_ = 1;
    return file_->Open(path) && file_->Write(kBom) && file_->Write(titles_);
  }
  std::string stem_;
  std::string_view titles_;
  std::uint64_t limit_;
  std::unique_ptr<OutputFile> file_;
  std::uint64_t lines_ = 0;
  std::int64_t part_ = 1;
  std::vector<std::string> written_;
};

void BdfLine(std::string& out, const TimedRow& t) {
  const review::RawFileRow& r = *t.row;
  out.clear();
  AppendSeconds(out, t.testTime);
  out += ',';
  // Voltage is copied as written. Current, capacity and energy come in milli-units and are shifted
  // three places into A, Ah and Wh.
  out += r.u;
  out += ',';
  AppendShifted(out, r.ma, 3);
  out += ',';
  AppendInt(out, r.cycle);
  out += ',';
  AppendInt(out, t.stepCount);
  out += ',';
  AppendInt(out, t.stepIndex);
  out += ',';
  // A zero or unparsable resistance leaves the field empty instead of writing 0.
  if (ParseNumber(r.esr).value_or(0) != 0) out += r.esr;
  out += ',';
  AppendShifted(out, r.q, 3);
  out += ',';
  AppendShifted(out, r.e, 3);
  out += '\n';
}

void ExcelRawLine(std::string& out, const TimedRow& t) {
  const review::RawFileRow& r = *t.row;
  std::string seconds;
  out.clear();
  // Times go through AppendSeconds so their point can be swapped for a comma; the other fields are
  // copied as written with only the separator changed.
  AppendSeconds(seconds, t.testTime);
  AppendDecimalComma(out, seconds);
  out += ';';
  AppendInt(out, r.cycle);
  out += ';';
  AppendInt(out, t.stepCount);
  out += ';';
  out += r.mnemonic;
  out += ';';
  seconds.clear();
  AppendSeconds(seconds, r.seconds);
  AppendDecimalComma(out, seconds);
  for (std::string_view f : {r.u, r.ma, r.esr, r.q, r.e}) {
    out += ';';
    AppendDecimalComma(out, f);
  }
  out += "\r\n";
}

void ExcelCycleLine(std::string& out, const review::CycleFileRow& r) {
  out.clear();
  AppendInt(out, r.cycle);
  out += ';';
  out += r.mnemonic;
  out += ';';
  std::string seconds;
  AppendSeconds(seconds, r.seconds);
  AppendDecimalComma(out, seconds);
  for (std::string_view f :
       {r.ue, r.ie, r.esra, r.q, r.e, r.c, r.esrc, r.esrd, r.ilk, r.efq, r.efe}) {
    out += ';';
    AppendDecimalComma(out, f);
  }
  out += "\r\n";
}

// Carries only the exit code and message; written, rows and warnings stay empty.
ExportResult Failed(int code, std::string problem) {
  ExportResult r;
  r.exitCode = code;
  r.problem = std::move(problem);
  return r;
}

}  // namespace

ExportResult ExportTest(const ExportRequest& request,
                        const std::function<void(const ExportProgress&)>& progress) {
  TestFiles files;
  std::string problem;
  // Exit code 1 with FindTestFiles's message when the results cannot be located.
  if (!FindTestFiles(request.results, files, problem)) return Failed(1, problem);
  const std::string stem = OutputStem(request, files);
  const bool bdf = request.format == Format::kBdf;
  std::vector<std::string> targets;
  if (bdf)
    targets = {stem + ".bdf.csv", stem + ".bdf.metadata.json"};
  else
    targets = {stem + "-raw.csv", stem + "-cycles.csv"};
  // Every target is checked against every RawFile and the CycleFile before anything is opened; a
  // clash returns exit code 2.
  for (const std::string& t : targets) {
    for (const auto& [cycle, source] : files.rawFiles)
      if (SameFile(t, source)) return Failed(2, t + ": would write over a results file");
    if (!files.cycleFile.empty() && SameFile(t, files.cycleFile))
      return Failed(2, t + ": would write over a results file");
  }

  // The CycleFile first: the cycles' durations, the start of the test, the cycles sheet.
  ExportResult result;
  std::map<std::int64_t, double> durations;
  std::string testStart;
  std::optional<SheetFiles> sheet;  // the cycles sheet, put in place with the rest
  // Reading the CycleFile before any RawFile gives Timeline its summary durations from the start
  // and has the test start ready for the metadata.
  if (!files.cycleFile.empty()) {
    review::CycleFileReader cycles;
    if (!cycles.Open(files.cycleFile)) return Failed(1, cycles.Problem());
    testStart = cycles.StartText();
    if (!bdf) {
      sheet.emplace(stem + "-cycles", kCycleTitles, request.sheetLines);
      if (!sheet->Open()) return Failed(1, "cannot write " + sheet->FirstPath());
    }
    std::string line;
    while (const review::CycleFileRow* r = cycles.Next()) {
      // Only summary rows give a cycle's duration, but every row goes to the cycles sheet.
      if (r->summary) durations[r->cycle] = r->seconds;
      if (sheet) {
        ExcelCycleLine(line, *r);
        if (!sheet->Row(line)) return Failed(1, "cannot write " + sheet->FirstPath());
      }
    }
  } else if (!bdf) {
    // A spreadsheet export goes on without the cycles sheet. BDF has no use for the CycleFile
    // beyond durations and start time, so it gets no warning.
    result.warnings.push_back("no CycleFile (" + files.name + "-CLK.txt): no cycles sheet");
  }

  std::unique_ptr<OutputFile> bdfFile;
  std::optional<SheetFiles> rawSheet;
  if (bdf) {
    bdfFile = std::make_unique<OutputFile>();
    if (!bdfFile->Open(targets[0]) || !bdfFile->Write(kBdfTitles))
      return Failed(1, "cannot write " + targets[0]);
  } else {
    rawSheet.emplace(stem + "-raw", kRawTitles, request.sheetLines);
    if (!rawSheet->Open()) return Failed(1, "cannot write " + rawSheet->FirstPath());
  }

  Metadata meta;
  meta.testStart = testStart;
  Timeline timeline(durations);
  // Progress starts with the number of RawFiles and no rows.
  ExportProgress shown{0, files.rawFiles.size(), 0};
  // The step count runs on across files, so step numbers stay unique for the whole export.
  std::int64_t stepCount = 0;
  std::string line;
  for (const auto& [cycle, path] : files.rawFiles) {
    review::RawFileReader raw;
    if (!raw.Open(path)) return Failed(1, raw.Problem());
    // The metadata header fields come from the first RawFile only.
    if (meta.sources.empty()) {
      meta.objectName = raw.ObjectName();
      meta.instrumentAddress = raw.InstrumentAddress();
      meta.rawPeriod = raw.RawPeriod();
      meta.steps = raw.StepDescriptions();
    }
    meta.sources.push_back(path);
    const double start = timeline.StartOf(cycle);
    double stepOffset = 0, lastSeconds = 0, lastTime = start;
    std::int64_t stepIndex = 0;
    bool first = true;
    while (const review::RawFileRow* r = raw.Next()) {
      if (r->stepStart) {
        // Step seconds restart at each step, so each finished step's last value shifts the later
        // ones: steps ending at 60 s and 30 s put a third step's 5 s row at start + 95.
        if (!first) stepOffset += lastSeconds;
        ++stepCount;
        stepIndex = 0;
      }
      first = false;
      ++stepIndex;
      lastSeconds = r->seconds;
      // Held at the previous row's time when step seconds drop, so test time never goes backwards
      // within a cycle.
      lastTime = std::max(lastTime, start + stepOffset + r->seconds);
      const TimedRow t{r, lastTime, stepCount, stepIndex};
      if (bdf) {
        BdfLine(line, t);
        if (!bdfFile->Write(line)) return Failed(1, "cannot write " + targets[0]);
      } else {
        ExcelRawLine(line, t);
        if (!rawSheet->Row(line)) return Failed(1, "cannot write " + rawSheet->FirstPath());
      }
      // Progress is reported every 100000 rows and again after each file.
      if (++shown.rows % 100000 == 0 && progress) progress(shown);
    }
    // A read error aborts the export. Lines that are not rows are only warned about, listing their
    // line numbers.
    if (raw.ReadFailed()) return Failed(1, path + ": reading failed");
    if (raw.Skipped() > 0) {
      std::string lines;
      for (std::size_t l : raw.SkippedLines())
        lines += (lines.empty() ? "" : ", ") + IntText(static_cast<std::int64_t>(l));
      result.warnings.push_back(path + ": " + IntText(static_cast<std::int64_t>(raw.Skipped())) +
                                " line(s) that are not rows left out (line " + lines + ")");
    }
    // The rows' duration is the sum of the step lengths, and Timeline uses it only when the
    // CycleFile gave none for this cycle.
    timeline.EndOf(cycle, stepOffset + lastSeconds, lastTime);
    ++shown.filesDone;
    if (progress) progress(shown);
  }
  if (timeline.Estimated() > 0)
    result.warnings.push_back(IntText(static_cast<std::int64_t>(timeline.Estimated())) +
                              " cycle(s) without a RawFile: their duration is estimated from "
                              "the cycles around them");
  result.rows = shown.rows;

  if (bdf) {
    if (!bdfFile->Commit()) return Failed(1, "cannot write " + targets[0]);
    // The data file is listed first and its metadata after it.
    result.written.insert(result.written.begin(), targets[0]);
    meta.dataFile = platform::Utf8FromPath(platform::PathFromUtf8(targets[0]).filename());
    // The CycleFile is listed after all the RawFiles in the metadata sources.
    if (!files.cycleFile.empty()) meta.sources.push_back(files.cycleFile);
    meta.estimatedCycles = timeline.Estimated();
    OutputFile json;
    if (!json.Open(targets[1]) || !json.Write(MetadataJson(meta)) || !json.Commit())
      return Failed(1, "cannot write " + targets[1]);
    result.written.push_back(targets[1]);
  } else {
    if (!rawSheet->Commit()) return Failed(1, "cannot write " + rawSheet->FirstPath());
    // The raw sheets come first, then the cycles sheets; after a split, each Written holds the
    // numbered names.
    result.written = rawSheet->Written();
    if (sheet) {
      if (!sheet->Commit()) return Failed(1, "cannot write " + sheet->FirstPath());
      result.written.insert(result.written.end(), sheet->Written().begin(), sheet->Written().end());
    }
  }
  return result;
}

}  // namespace rod::data_export
