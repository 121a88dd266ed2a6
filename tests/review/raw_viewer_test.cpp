// The RAW viewer over files of a test's cycles: opening, the eight steps and their bounded
// search, the check of a stepped-to file, the chart title and the reset on a new file choice.

#include "review/raw_viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "review/results_export_button.h"
#include "review/results_layout.h"
#include "review_fixture.h"
#include "run_engine/results_choice.h"

namespace rod::review::test {
namespace {

using ::testing::ElementsAre;

class RawViewerTest : public ReviewTest {
 protected:
  // "Открыть..." with that file.
  void Open(const std::string& path) {
    host.openAnswers.push_back(path);
    loop.Event(ButtonRAWOpnClick);
  }
  void Step(std::int64_t step) {
    loop.Event([step](app::MainWindow& m) { RawViewStep(m, step); });
  }
  std::string ViewedLabel() {
    ReviewControls(mw);
    return mw.form.LabelRawViewClkNm.caption;
  }
  // The cycle of the rows in the memo (its first row).
  std::string MemoCycle() const {
    for (const auto& l : mw.form.Memo_Ch1RAWRz.Lines())
      if (l.size() > 8 && l[7] >= '0' && l[7] <= '9') return l.substr(0, 8);
    return "";
  }
};

TEST_F(RawViewerTest, OpenShowsTheFilesFirstCycleWithTheObjectInTheTitle) {
  WriteCycles({5});
  Open(RawPath(5));
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].title, "Выбор файла для загрузки первичных данных \"RAW\"");
  EXPECT_EQ(host.dialogs[0].filter, "Результаты (*.txt)|*.txt");
  EXPECT_EQ(mw.review.viewerFileName, RawPath(5));
  EXPECT_EQ(mw.review.viewedCycle, 5);
  EXPECT_EQ(ViewedLabel(), "5");
  EXPECT_EQ(mw.form.Memo_Ch1RAWRz.Lines(), CycleFileLines(5));
  EXPECT_EQ(mw.shell.chartObjectName, "Cell-A. Цикл: 5");
  // Two steps of three rows, one a second: the second step runs on from 3 s.
  std::vector<float> times;
  for (const auto& p : mw.review.plot.points)
    times.push_back(p.time);
  EXPECT_THAT(times, ElementsAre(1, 2, 3, 4, 5, 6));
  // The same points in the chart's buffer, which the redraw puts on the chart.
  std::vector<float> charted;
  for (const auto& p : mw.chart.buffer.points)
    charted.push_back(p.time);
  EXPECT_EQ(charted, times);
  EXPECT_TRUE(loop.MessagesShown().empty());
}

TEST_F(RawViewerTest, OpenCancelledChangesNothing) {
  Open("");
  EXPECT_EQ(mw.review.viewerFileName, "");
  EXPECT_EQ(ViewedLabel(), "?");
}

TEST_F(RawViewerTest, UnreadableChoiceKeepsTheMemoAndScansItUnchanged) {
  WriteCycles({5});
  Open(RawPath(5));
  Open(Path("missing.txt"));
  EXPECT_THAT(loop.MessagesShown(),
              ElementsAre("  Открыть выбранный файл RAW-результатов не удалось!"));
  EXPECT_EQ(mw.review.viewerFileName, Path("missing.txt"));
  EXPECT_EQ(mw.review.viewedCycle, 5);  // found again in the memo it kept
  EXPECT_EQ(mw.form.Memo_Ch1RAWRz.Lines(), CycleFileLines(5));
}

TEST_F(RawViewerTest, StepsSearchOnInTheirDirectionToTheNextFileThatOpens) {
  WriteCycles({5, 20, 30});
  Open(RawPath(5));
  Step(10);  // 15 to 19 fail, 20 opens
  EXPECT_EQ(ViewedLabel(), "20");
  EXPECT_EQ(mw.review.viewerFileName, RawPath(20));
  EXPECT_EQ(MemoCycle(), "      20");
  EXPECT_EQ(mw.shell.chartObjectName, "Cell-A. Цикл: 20");
  ASSERT_FALSE(mw.review.plot.points.empty());
  EXPECT_EQ(mw.review.plot.points[0].cycle, 20u);
  Step(-1);  // 19 .. 6 fail, 5 opens
  EXPECT_EQ(ViewedLabel(), "5");
  Step(1000);  // 1005 and 10000 above fail; back from 1005, 30 opens
  EXPECT_EQ(ViewedLabel(), "30");
  EXPECT_TRUE(loop.MessagesShown().empty());
}

TEST_F(RawViewerTest, FailedSearchBothWaysLeavesEverythingAsItWas) {
  WriteCycles({5, 20, 30});
  Open(RawPath(30));
  const auto plot = mw.review.plot.points.size();
  // Up 1031 .. 11030, then back 1030 .. 31: nothing opens.
  Step(1000);
  EXPECT_EQ(ViewedLabel(), "30");
  EXPECT_EQ(MemoCycle(), "      30");
  EXPECT_EQ(mw.review.plot.points.size(), plot);
  EXPECT_EQ(mw.shell.chartObjectName, "Cell-A. Цикл: 30");
  EXPECT_TRUE(loop.MessagesShown().empty());
  // The file name still leads to the cycles' files.
  Step(-10);
  EXPECT_EQ(ViewedLabel(), "20");
}

TEST_F(RawViewerTest, DownwardStepBelowZeroTriesFromCycleZeroUp) {
  struct Case {
    std::initializer_list<std::int64_t> files;
    const char* shown;
  };
  // From cycle 3, -10: the target is 0; then 0 .. 9 upwards, 3 at the latest.
  for (const Case c : {Case{{0, 3}, "0"}, Case{{2, 3, 20}, "2"}, Case{{3, 20}, "3"}}) {
    for (std::int64_t k = 0; k <= 20; ++k)
      std::filesystem::remove(RawPath(k));
    WriteCycles(c.files);
    Open(RawPath(3));
    Step(-10);
    EXPECT_EQ(ViewedLabel(), c.shown);
    EXPECT_EQ(MemoCycle(), std::string(8 - std::string(c.shown).size(), ' ') + c.shown);
  }
}

TEST_F(RawViewerTest, NothingOpensBelowZeroKeepsTheStartingCycle) {
  WriteCycles({3});
  Open(RawPath(3));
  std::filesystem::remove(RawPath(3));
  Step(-10);  // 0 .. 9 fail
  EXPECT_EQ(ViewedLabel(), "3");
  EXPECT_EQ(MemoCycle(), "       3");
}

TEST_F(RawViewerTest, SteppedToFileOfAnotherCycleIsReportedDamagedAndTheChartCleared) {
  WriteCycles({6});
  std::vector<std::string> seven = CycleFileLines(7);
  seven.push_back(Row(8, 4, 3.6, 10));
  Write(RawPath(7), seven);
  Write(RawPath(9), Header());  // no row at all
  Open(RawPath(6));
  ASSERT_FALSE(mw.review.plot.points.empty());
  Step(1);
  EXPECT_THAT(loop.MessagesShown(), ElementsAre("  Требуемый файл RAW-результатов поврежден!"));
  EXPECT_TRUE(mw.review.plot.points.empty());
  EXPECT_TRUE(mw.chart.buffer.points.empty());
  EXPECT_EQ(mw.form.Memo_Ch1RAWRz.Lines(), seven);  // the memo shows what was opened
  EXPECT_EQ(ViewedLabel(), "7");
  Step(1);  // 8 fails, 9 opens: no cycle in it
  EXPECT_EQ(loop.MessagesShown().size(), 2u);
  EXPECT_EQ(ViewedLabel(), "9");
}

TEST_F(RawViewerTest, ViewerFileNameShorterThan17CharactersMakesTheStepsDoNothing) {
  struct Case {
    const char* name;  // no such files: a step that runs tries other names
    bool steps;
  };
  for (const Case c : {Case{"/x/t00000005.txt", false}, Case{"/д/т00000005.txt", false},
                       Case{"/x/t-00000005.txt", true}}) {
    mw.review.viewerFileName = c.name;
    mw.review.viewedCycle = 5;
    Step(1);
    EXPECT_EQ(mw.review.viewerFileName != c.name, c.steps) << c.name;
    EXPECT_EQ(mw.review.viewedCycle, 5);
  }
  const std::string before = mw.review.viewerFileName;
  Step(0);
  EXPECT_EQ(mw.review.viewerFileName, before);
}

TEST_F(RawViewerTest, CycleFileNamesKeepEverythingButTheLast12Characters) {
  EXPECT_EQ(CycleFileName("C:/data/test-00000005.txt", 17), "C:/data/test-00000017.txt");
  EXPECT_EQ(CycleFileName("C:/данные/тест-00000005.txt", 0), "C:/данные/тест-00000000.txt");
  EXPECT_EQ(CycleFileName("C:/data/test-00000005.txt", 123456789), "C:/data/test-123456789.txt");
}

TEST_F(RawViewerTest, ANewResultsFileChoiceResetsTheViewer) {
  WriteCycles({5});
  Open(RawPath(5));
  host.saveAnswers.push_back(Path("next.txt"));
  loop.Event(engine::B_Ch1FileClick);
  EXPECT_EQ(mw.review.viewerFileName, "");
  EXPECT_EQ(mw.review.viewedCycle, -1);
  EXPECT_EQ(ViewedLabel(), "?");
}

TEST_F(RawViewerTest, TitleWithoutObjectLineOnlyGetsTheCycle) {
  Write(Path("bare-00000004.txt"), {Row(4, 1, 3.6, 10)});
  mw.shell.chartObjectName = "Cell";
  Open(Path("bare-00000004.txt"));
  EXPECT_EQ(mw.shell.chartObjectName, "Cell Цикл: 4");
  EXPECT_TRUE(mw.review.plot.points.empty());  // no column header: nothing plotted
}

TEST_F(RawViewerTest, ExportOfTheViewedTestGoesWhereTheOperatorChose) {
  WriteCycles({1, 2});
  ReviewControls(mw);
  EXPECT_FALSE(mw.form.ButtonRAWExp.enabled);  // nothing open yet
  Open(RawPath(2));
  ReviewControls(mw);
  EXPECT_TRUE(mw.form.ButtonRAWExp.enabled);
  host.saveAnswers.push_back(Path("out.bdf.csv"));
  loop.Event(ButtonRAWExpClick);
  ASSERT_EQ(host.dialogs.size(), 2u);
  EXPECT_EQ(host.dialogs[1].title, "Экспорт результатов теста");
  EXPECT_THAT(loop.MessagesShown(),
              ElementsAre("  Результаты теста выгружены:\n" + Path("out.bdf.csv") + "\n" +
                          Path("out.bdf.metadata.json")));
  // Both cycles of the test, two steps of three rows each, under the column titles.
  std::ifstream in(Path("out.bdf.csv"));
  int lines = 0;
  for (std::string l; std::getline(in, l);)
    ++lines;
  EXPECT_EQ(lines, 13);
  // A spreadsheet name gives the spreadsheet files.
  host.saveAnswers.push_back(Path("sheet.csv"));
  loop.Event(ButtonRAWExpClick);
  EXPECT_TRUE(std::filesystem::exists(Path("sheet-raw.csv")));

  mw.run.rawFile.name = Path("new-00000001.txt");  // assigned for recording
  ReviewControls(mw);
  EXPECT_FALSE(mw.form.ButtonRAWExp.enabled);
}

}  // namespace
}  // namespace rod::review::test
