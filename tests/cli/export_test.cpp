// rod-run export, run as a separate process on the golden results files (whose values were
// worked out apart from the application): the BDF file and the spreadsheet files read back
// here by their own parsing, and by Python's csv module (and pandas where installed).

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data_export/export_test.h"

namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when the process could not be started or did not exit normally.
struct Output {
  int exitCode = -1;
  std::string out, err;
};

// Runs rod-run through the shell with stderr redirected to errFile, and collects stdout from the
// pipe. The error text is read from the file only after pclose has waited for the process.
Output RodRun(const std::string& arguments, const fs::path& errFile) {
  Output r;
  const std::string command =
      std::string(ROD_RUN_PATH) + " " + arguments + " 2>" + errFile.string();
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
    r.out.append(buf, n);
  const int status = pclose(p);
  // pclose gives a wait status; a process ended by a signal maps to -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(errFile);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  return r;
}

// Raw bytes, so a byte-order mark and CR LF pairs reach the checks unchanged.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps empty fields: "a,,b" gives three parts and "" one empty part, so an empty resistance
// column can be checked.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// Splits on LF and drops one trailing CR, so either line end gives the same lines; a final line
// end adds no empty line.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// A RAW row of a golden file, by its columns.
struct RawRow {
  int cycle;
  std::string mnemonic;
  double t, u, ma, esr, q, e;
};

// Only lines of at least 69 characters whose first 8 columns are spaces and digits, with at least
// one digit, count as data rows.
std::vector<RawRow> RawRows(const fs::path& file) {
  std::vector<RawRow> rows;
  for (const std::string& l : Lines(Bytes(file))) {
    if (l.size() < 69 || l.find_first_not_of(' ') >= 8) continue;
    if (l.substr(0, 8).find_first_not_of(" 0123456789") != std::string::npos) continue;
    // Takes the 1-based inclusive columns a to b, so f(16, 27) is substr(15, 12).
    auto f = [&](std::size_t a, std::size_t b) { return std::stod(l.substr(a - 1, b - a + 1)); };
    // The mnemonic is the 7 columns after the cycle number, padding included, which is enough to
    // compare neighbouring rows.
    rows.push_back({std::stoi(l.substr(0, 8)), l.substr(8, 7), f(16, 27), f(28, 34), f(35, 43),
                    f(44, 51), f(52, 60), f(61, 69)});
  }
  return rows;
}

class ExportTest : public ::testing::Test {
 protected:
  // Each test works on its own copy of the golden files, so exports and removals leave the source
  // data alone.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          (std::string("rod_export_") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(fs::path(ROD_GOLDEN_DATA) / "short_test/expected"))
      fs::copy_file(e.path(), dir / e.path().filename());
  }
  void TearDown() override { fs::remove_all(dir); }
  Output Export(const std::string& args) { return RodRun("export " + args, dir / "stderr.txt"); }
  fs::path dir;
};

// The golden test: cycle 0 a discharge of 18.01 s; cycles 1 and 2 a charge and a discharge
// of 30.02 s each (cycle rows: 60.04 s); cycle 2 ends with the instrument's END row.
TEST_F(ExportTest, BdfRowsAreTheRawRowsOnOneTimeAxis) {
  const Output r = Export((dir / "cell.txt").string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(Bytes(dir / "cell.bdf.csv"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "Test Time / s,Voltage / V,Current / A,Cycle Count / 1,Step Count / 1,"
            "Step Index / 1,Internal Resistance / Ohm,Step Capacity / Ah,Step Energy / Wh");
  std::vector<RawRow> raw;
  for (int c = 0; c <= 2; ++c) {
    // Names are seven zeros and the cycle digit, which holds for cycles 0 to 2.
    const auto rows = RawRows(dir / ("cell-0000000" + std::to_string(c) + ".txt"));
    raw.insert(raw.end(), rows.begin(), rows.end());
  }
  // One BDF line for each RAW row, plus the header.
  ASSERT_EQ(lines.size(), raw.size() + 1);
  // By hand: the cycles start at 0, 18.01 and 78.05 s; a step starts where the previous
  // one's last row was.
  const std::map<std::size_t, double> checked = {
      {0, 3.00},          {5, 18.01},         {6, 18.01 + 3.00}, {15, 48.03},
      {16, 48.03 + 3.00}, {26, 78.05 + 3.00}, {46, 138.09}};
  // Starts below zero, so the first time passes the non-decreasing check.
  double previous = -1;
  int step = 0;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    const auto f = Split(lines[k + 1], ',');
    ASSERT_EQ(f.size(), 9u) << lines[k + 1];
    const RawRow& w = raw[k];
    const double t = std::stod(f[0]);
    EXPECT_GE(t, previous) << k;
    previous = t;
    if (checked.count(k)) {
      EXPECT_NEAR(t, checked.at(k), 1e-9) << k;
    }
    EXPECT_EQ(std::stod(f[1]), w.u) << k;
    EXPECT_NEAR(std::stod(f[2]), w.ma / 1000, 1e-12) << k;
    EXPECT_EQ(std::stoi(f[3]), w.cycle) << k;
    // Step Count runs on across the whole file and goes up whenever the mnemonic or the cycle
    // changes from the row before.
    if (k == 0 || raw[k - 1].mnemonic != w.mnemonic || raw[k - 1].cycle != w.cycle) ++step;
    EXPECT_EQ(std::stoi(f[4]), step) << k;
    // An ESR of 0 in the RAW row is written as an empty field.
    EXPECT_EQ(f[6].empty(), w.esr == 0) << k;
    if (!f[6].empty()) {
      EXPECT_EQ(std::stod(f[6]), w.esr) << k;
    }
    // Capacity and energy are converted from mAh and mWh to Ah and Wh by dividing by 1000.
    EXPECT_NEAR(std::stod(f[7]), w.q / 1000, 1e-12) << k;
    EXPECT_NEAR(std::stod(f[8]), w.e / 1000, 1e-12) << k;
  }
  // Column 5 is the row's index within its step.
  EXPECT_EQ(Split(lines[2], ',')[5], "2");  // the second row of its step
  EXPECT_EQ(Split(lines[2], ',')[2], "-0.500125");

  const std::string meta = Bytes(dir / "cell.bdf.metadata.json");
  for (const char* part :
       {"\"name\": \"Cell-A\"", "\"address\": \"192.168.0.50\"",
        "\"test_start\": \"15.12.2026 2:09:41\"",
        "\"Заряд CC 0.5А до 4.1В или 1ч Период ESR: 10с. Длительность ESR: 1с.\"",
        "\"raw_recording_period\": \"По изм.\"", "cell-00000002.txt", "cell-CLK.txt",
        "\"Dodurivova ROD\""})
    EXPECT_NE(meta.find(part), std::string::npos) << part;
}

TEST_F(ExportTest, UnsavedCyclesKeepTheTimeOfTheCyclesAfterThem) {
  // A complete export to whole.bdf.csv gives the reference times before cycle 1's RawFile is
  // removed.
  const Output whole = Export((dir / "cell.txt").string() + " --out " + (dir / "whole").string());
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  fs::remove(dir / "cell-00000001.txt");
  // From any RawFile of the test; cycle 1's duration comes from the CycleFile.
  const Output gap = Export((dir / "cell-00000002.txt").string());
  ASSERT_EQ(gap.exitCode, 0) << gap.err;
  const auto all = Lines(Bytes(dir / "whole.bdf.csv"));
  const auto some = Lines(Bytes(dir / "cell.bdf.csv"));
  // Cycle 2's rows are the last 21 in both, at the same times.
  ASSERT_EQ(some.size(), all.size() - 20);
  for (std::size_t k = 1; k <= 21; ++k)
    EXPECT_EQ(Split(some[some.size() - k], ',')[0], Split(all[all.size() - k], ',')[0]) << k;

  // Without the CycleFile the missing cycle is given the duration of the cycle before it
  // (the export reads each file once, in order).
  fs::remove(dir / "cell-CLK.txt");
  const Output estimated = Export((dir / "cell.txt").string());
  ASSERT_EQ(estimated.exitCode, 0) << estimated.err;
  // The estimate is reported on stderr, and the export still succeeds.
  EXPECT_NE(estimated.err.find("1 cycle(s) without a RawFile"), std::string::npos);
  const auto est = Lines(Bytes(dir / "cell.bdf.csv"));
  // Cycle 0 lasts 18.01 s, so does cycle 1: cycle 2's first row is at 36.02 + 3 s.
  EXPECT_EQ(Split(est[7], ',')[0], "39.02");
}

TEST_F(ExportTest, SpreadsheetFilesForARussianLocale) {
  // From the --out name sheet.csv, the export writes sheet-raw.csv and sheet-cycles.csv.
  const Output r =
      Export((dir / "cell.txt").string() + " --format excel --out " + dir.string() + "/sheet.csv");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string raw = Bytes(dir / "sheet-raw.csv");
  // Each spreadsheet file starts with the UTF-8 byte-order mark, which is stripped before the
  // lines are split.
  ASSERT_EQ(raw.substr(0, 3), "\xEF\xBB\xBF");
  const auto lines = Lines(raw.substr(3));
  EXPECT_EQ(lines[0],
            "Время теста, с;Цикл;Шаг;Режим;Время шага, с;Напряжение, В;Ток, мА;ESR, Ом;Q, мАч;"
            "E, мВтч");
  // Semicolons between fields and decimal commas; the first row is at 3 s in cycle 0, step 1.
  EXPECT_EQ(lines[1], "3;0;1;DCHCC;3;3,850;-500,000;0,00000;-0,41688;-1,60499");
  EXPECT_EQ(lines.size(), 48u);  // titles and 6 + 20 + 21 rows
  const auto cycles = Lines(Bytes(dir / "sheet-cycles.csv").substr(3));
  ASSERT_EQ(cycles.size(), 9u);  // titles, 2 + 3 + 3 step and cycle rows
  EXPECT_EQ(cycles[2],
            "0;GNRL;18,01;3,600;-499,875;0,00000;-2,50179;-9,37139;30,02983;0,00000;0,00000;"
            "-500,080;0,0;0,0");
  EXPECT_EQ(Split(cycles[3], ';').size(), 14u);
}

TEST_F(ExportTest, BadInputAndBadArguments) {
  // A file named like a RawFile that holds no RAW rows, for the first case.
  std::ofstream(dir / "note-00000001.txt") << "just a note\r\n";
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  const std::string cell = (dir / "cell.txt").string();
  // Code 1 marks a bad input file and code 2 a bad argument.
  for (const Case& c :
       {Case{(dir / "note.txt").string(), 1, "note-00000001.txt, line 1: not a RAW results file"},
        Case{(dir / "none.txt").string(), 1, "no RawFile of this test"},
        Case{cell + " --format pdf", 2, "--format is bdf or excel"},
        Case{cell + " --out", 2, "--out needs a value"}, Case{"", 2, "which results file?"}}) {
    const Output r = Export(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST_F(ExportTest, PythonReadsTheBdfFileBackToTheRawValues) {
  ASSERT_EQ(Export((dir / "cell.txt").string()).exitCode, 0);
  // Slices the same columns as RawRows, zero-based, and compares cycle, voltage, current, whether
  // ESR is empty, and capacity. When pandas imports, it also checks the row count and that the
  // times increase.
  const std::string check = R"PY(
import csv, glob, sys
d = sys.argv[1]
raw = []
for name in sorted(glob.glob(d + "/cell-0*.txt")):
    for line in open(name, encoding="cp1251"):
        if len(line) > 69 and line[:8].strip().isdigit():
            raw.append([float(line[a:b]) for a, b in ((0, 8), (27, 34), (34, 43), (43, 51), (51, 60), (60, 69))])
rows = list(csv.DictReader(open(d + "/cell.bdf.csv", encoding="utf-8")))
assert len(rows) == len(raw), (len(rows), len(raw))
for r, w in zip(rows, raw):
    assert int(r["Cycle Count / 1"]) == w[0]
    assert float(r["Voltage / V"]) == w[1]
    assert abs(float(r["Current / A"]) - w[2] / 1000) < 1e-12
    assert (r["Internal Resistance / Ohm"] == "") == (w[3] == 0)
    assert abs(float(r["Step Capacity / Ah"]) - w[4] / 1000) < 1e-12
try:
    import pandas
except ImportError:
    print("csv"); sys.exit(0)
df = pandas.read_csv(d + "/cell.bdf.csv")
assert len(df) == len(raw) and df["Test Time / s"].is_monotonic_increasing
print("csv pandas")
)PY";
  std::ofstream(dir / "check.py") << check;
  const std::string command = "/usr/bin/python3 " + (dir / "check.py").string() + " " +
                              dir.string() + " > " + (dir / "py.txt").string() + " 2>&1";
  // std::system gives the shell's wait status, so 0 means the script exited with 0.
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << Bytes(dir / "py.txt");
}

TEST_F(ExportTest, MoreRowsThanASheetHoldsGoToNumberedFiles) {
  // The library's sheet size made small: 47 rows, 20 lines a sheet with the titles.
  rod::data_export::ExportRequest request;
  request.results = (dir / "cell.txt").string();
  request.format = rod::data_export::Format::kExcel;
  request.sheetLines = 20;
  const auto r = rod::data_export::ExportTest(request);
  ASSERT_EQ(r.exitCode, 0) << r.problem;
  EXPECT_EQ(r.rows, 47u);
  EXPECT_FALSE(fs::exists(dir / "cell-raw.csv"));
  std::vector<std::string> rows;
  for (int k = 1; k <= 3; ++k) {
    const auto lines = Lines(Bytes(dir / ("cell-raw-" + std::to_string(k) + ".csv")).substr(3));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Время теста, с;", 0), 0u);
    // At 19 rows a sheet after the titles, 47 rows make 19, 19 and 9, so the files hold 20, 20 and
    // 10 lines.
    EXPECT_EQ(lines.size(), k < 3 ? 20u : 10u) << k;
    rows.insert(rows.end(), lines.begin() + 1, lines.end());
  }
  EXPECT_FALSE(fs::exists(dir / "cell-raw-4.csv"));
  ASSERT_EQ(rows.size(), 47u);
  // The last row is the instrument's END row at 138.09 s, in cycle 2.
  EXPECT_EQ(rows.back().substr(0, 14), "138,09;2;6;END");  // the 6th step
  // Only the raw rows are split; the cycles file keeps a single name.
  EXPECT_TRUE(fs::exists(dir / "cell-cycles.csv"));
}

}  // namespace
