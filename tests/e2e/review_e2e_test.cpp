// Reviewing a whole test: rod-run runs a short test on rod-sim, then the RAW viewer opens the
// RawFiles it wrote and steps between the saved cycles, and " Файл по ЦЦ " opens its
// CycleFile. What the chart receives is checked against the files, parsed here by column.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/main_window.h"
#include "review/cycle_file_open.h"
#include "review/raw_viewer.h"
#include "run_support.h"
#include "sim_process.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;

// A cell of 200 mAh: discharged to start; each cycle a CC charge to 4.2 V with ESR pulses,
// rest, a CC discharge to 3 V; a storage charge at the end.
const std::vector<ProgramStep> kProgram = {
    {0, 4, {"0.2", 0}, {"3", 0}, {"3", 2}},
    {2, 1, {"0.2", 0}, {"4.2", 0}, {"3", 2}, 4, 0},
    {3, 8, {"5", 1}, {}, {}},
    {4, 4, {"0.2", 0}, {"3", 0}, {"3", 2}},
    {37, 1, {"0.1", 0}, {"3.8", 0}, {"2", 2}},
};
constexpr const char* kObjectName = "Элемент №7";

// A RAW row as the test reads it: cycle, time (s since the step's start), U, I (mA), ESR.
struct FileRow {
  std::uint32_t cycle;
  double seconds, u, ma, esr;
};
std::vector<FileRow> RowsOf(const std::vector<std::string>& lines) {
  std::vector<FileRow> rows;
  for (const std::string& l : lines) {
    const auto cycle = Number(l, 1, 8);
    const auto t = Number(l, 16, 27);
    if (!cycle || !t) continue;
    rows.push_back({static_cast<std::uint32_t>(*cycle), *t, *Number(l, 28, 34), *Number(l, 35, 43),
                    *Number(l, 44, 51)});
  }
  return rows;
}

class ReviewE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rod-review-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    sim.Stop();
    if (HasFailure())
      std::printf("rod-sim said:\n%s\nrod-run said:\n%s\n", sim.Output().c_str(),
                  ReadBytes(dir / "rod-run.log").c_str());
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // The plot's points against the rows of the file of that cycle: every row is plotted (the
  // cycle is short), U, I and ESR as written, and the time running on across the steps.
  void ExpectPlotShowsFile(std::uint32_t cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const auto rows = RowsOf(ReadResultsFile(files.at(cycle)).lines);
    const auto& points = mw.review.plot.points;
    ASSERT_EQ(points.size(), rows.size());
    double time = 0, previous = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const FileRow& r = rows[k];
      time += r.seconds >= previous ? r.seconds - previous : r.seconds;
      previous = r.seconds;
      ASSERT_EQ(points[k].cycle, cycle) << k;
      ASSERT_NEAR(points[k].time, time, 1e-3 * time + 1e-3) << k;
      ASSERT_FLOAT_EQ(points[k].u, static_cast<float>(r.u)) << k;
      ASSERT_FLOAT_EQ(points[k].i, static_cast<float>(r.ma * 0.001)) << k;
      ASSERT_DOUBLE_EQ(points[k].esr, r.esr) << k;
    }
  }

  fs::path dir;
  SimProcess sim;
  FakeHost host;
  app::MainWindow mw{host};
  VirtualLoop loop{mw};
  std::map<std::uint32_t, fs::path> files;
};

TEST_F(ReviewE2e, ViewerAndAnalysisOpenTheFilesOfATestRunOnTheVirtualInstrument) {
  ASSERT_TRUE(SaveProgram(dir / "program.prg", kProgram, "4"));
  ASSERT_TRUE(
      sim.Start(ROD_SIM_PATH, {"--object", "liion", "--capacity-mah", "200", "--speed", "10000"}));
  const int code =
      RunProcess(ROD_RUN_PATH,
                 {"test", "127.0.0.1:" + std::to_string(sim.Port()), "--program",
                  (dir / "program.prg").string(), "--results", (dir / "cell.txt").string(),
                  "--object", kObjectName, "--quiet", "--timeout", "60", "--cycle-file",
                  "--save-every", "2", "--raw-period", "8"},
                 dir, dir / "rod-run.log", 120, [&] { sim.DrainOutput(); });
  ASSERT_EQ(code, 0);
  files = RawFiles(dir, "cell");
  // Every 2nd of 4 cycles, the first and the last, the preparation and the completion.
  ASSERT_EQ(files.size(), 5u);
  ASSERT_FALSE(files.count(3));

  host.openAnswers.push_back(files.at(1).string());
  loop.Event(review::ButtonRAWOpnClick);
  EXPECT_EQ(mw.review.viewedCycle, 1);
  EXPECT_EQ(mw.shell.chartObjectName, std::string(kObjectName) + ". Цикл: 1");
  ExpectPlotShowsFile(1);

  loop.Event(review::ButtonRawViewP1Click);
  EXPECT_EQ(mw.review.viewedCycle, 2);
  ExpectPlotShowsFile(2);
  loop.Event(review::ButtonRawViewP1Click);  // cycle 3 was not saved: on to 4
  EXPECT_EQ(mw.review.viewedCycle, 4);
  ExpectPlotShowsFile(4);
  loop.Event(review::ButtonRawViewP1000Click);  // the completion's cycle 5, the last file
  EXPECT_EQ(mw.review.viewedCycle, 5);
  loop.Event(review::ButtonRawViewM10Click);  // down to 0, then up: the preparation
  EXPECT_EQ(mw.review.viewedCycle, 0);
  ExpectPlotShowsFile(0);
  EXPECT_TRUE(loop.MessagesShown().empty());

  host.openAnswers.push_back((dir / "cell-CLK.txt").string());
  loop.Event(review::BClkRzOpnClick);
  EXPECT_EQ(mw.form.Memo_Ch1ClkRz.Lines(), ReadResultsFile(dir / "cell-CLK.txt").lines);
  EXPECT_EQ(mw.shell.analysisObjectName, kObjectName);
}

}  // namespace
}  // namespace rod::testing
