// rod-run frame, run as a separate process on checked-in program files; the expected frames
// (tests/data/program/*.frame) were worked out by hand from the frame layout and packing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell_command.h"

namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when popen fails. lines holds only stdout, because the command discards
// stderr.
struct Output {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout
};

// Reads all of stdout in 4096-byte chunks until fread returns 0, then splits it with getline. A
// last line without a newline still counts.
Output RodRun(const std::string& arguments) {
  Output r;
  const std::string command =
      std::string(ROD_RUN_PATH) + " " + arguments + rod::testing::kDiscardStderr;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
    out.append(buf, n);
  // pclose waits for the child and returns its wait status, which ExitCodeOf turns into an exit
  // code.
  const int status = pclose(p);
  r.exitCode = rod::testing::ExitCodeOf(status);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    r.lines.push_back(line);
  return r;
}

std::string Data(const std::string& name) {
  return (fs::path(ROD_PROGRAM_DATA) / name).string();
}

// A missing file gives an empty vector, so a comparison against it fails instead of throwing.
std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The 32 lines of the frame: everything after the "CommandFrame" line.
std::vector<std::string> FrameLines(const Output& r) {
  // rfind with position 0 is a prefix test. Only the first match counts, and without one the
  // result is empty.
  for (std::size_t i = 0; i < r.lines.size(); ++i)
    if (r.lines[i].rfind("CommandFrame", 0) == 0)
      return {r.lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, r.lines.end()};
  return {};
}

TEST(RodRunFrame, StopFrameOfAnEmptyProgram) {
  const Output r = RodRun("frame " + Data("empty.prg") + " --command stop");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(FrameLines(r), LinesOf(Data("empty.stop.frame")));
  // Even the empty program prints 40 row lines before the frame.
  ASSERT_GE(r.lines.size(), 40u);
  EXPECT_EQ(r.lines[0], " 1 Prp01  Нет");
  EXPECT_EQ(r.lines[39], "40 End03  Нет");
}

TEST(RodRunFrame, StartFrameOfChargeCvAndTwoSweeps) {
  // No --command is given, so the start frame is expected.
  const Output r = RodRun("frame " + Data("charge_cv_sweeps.prg") + " --raw-period 3");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(FrameLines(r), LinesOf(Data("charge_cv_sweeps.start.frame")));
  ASSERT_GE(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0],
            " 1 Prp01  Заряд CC 1А до 4.2В или 1ч или -dU 25мВ. Период ESR: 1с. "
            "Длительность ESR: 0.1с.");
  EXPECT_EQ(r.lines[1], " 2 Prp02  Дозаряд CV 4.2В до 50мА или 2ч.");
  EXPECT_EQ(r.lines[2], " 3 Prg01  Развертка U 10мВ/с от 1В до 2В. Диапазон тока: 100мА.");
  EXPECT_EQ(r.lines[3], " 4 Prg02  Развертка I 1мА/с от 0.01А до 0.1А.");
}

TEST(RodRunFrame, StopFrameCarriesTheProgramButNoRunParameters) {
  const Output r = RodRun("frame " + Data("charge_cv_sweeps.prg") + " --command stop");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(FrameLines(r), LinesOf(Data("charge_cv_sweeps.stop.frame")));
}

TEST(RodRunFrame, CycleCountAsTyped) {
  // Bytes 484..486 are line 31, columns 5..7.
  Output r = RodRun("frame " + Data("empty.prg") + " --cycles 16777215");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(FrameLines(r).size(), 32u);
  // With 16 bytes a line, byte 484 is 30 x 16 + 4. At 3 characters a byte, column index 4 starts
  // at character 12. 16777215 is 2^24 - 1, the most three bytes hold.
  EXPECT_EQ(FrameLines(r)[30].substr(12, 8), "FF FF FF");
  // 2^24 does not fit in three bytes: the run exits 1, the bytes stay 00, and the field and its
  // text are reported.
  r = RodRun("frame " + Data("empty.prg") + " --cycles 16777216");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(FrameLines(r)[30].substr(12, 8), "00 00 00");
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "FAILED: Edit_Ch1ClkSt \"16777216\""),
            r.lines.end());
}

TEST(RodRunFrame, RowsThatFailTheirChecksAreNamed) {
  std::vector<std::string> lines = LinesOf(Data("charge_cv_sweeps.prg"));
  ASSERT_EQ(lines.size(), 443u);
  // The '\r' is stripped so that every line is written back with the same "\r\n" ending.
  for (auto& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  lines[42 + 2] = "5000";  // 5 V/s: the 1 V sweep of program row 1 would last 0.2 s
  const fs::path path = fs::temp_directory_path() / "rod_frame_bad_row.prg";
  {
    std::ofstream out(path, std::ios::binary);
    for (const auto& l : lines)
      out << l << "\r\n";
  }
  const Output r = RodRun("frame " + path.string());
  // The file is removed before any expectation can stop the test.
  fs::remove(path);
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_GE(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[2], " 3 Prg01  FAILED: EditPrgVlStp01");
  // A failed row still leaves the full 32-line frame printed.
  EXPECT_EQ(FrameLines(r).size(), 32u);
}

TEST(RodRunFrame, BadArgumentsAndMissingFiles) {
  // Exit code 2 marks usage errors. a.prg does not exist, so arguments are checked before any file
  // is read, while an unreadable file gives 1.
  EXPECT_EQ(RodRun("frame").exitCode, 2);
  EXPECT_EQ(RodRun("frame a.prg --command go").exitCode, 2);
  EXPECT_EQ(RodRun("frame a.prg --raw-period 16").exitCode, 2);
  EXPECT_EQ(RodRun("frame a.prg --command stop --cycles 3").exitCode, 2);
  const Output r = RodRun("frame /nonexistent/p.prg");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
