// The results page's memo layout, the enabling of the review buttons, and the opening of a
// cycle results file for the analysis chart.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/layout.h"
#include "display/status_display.h"
#include "review/cycle_file_open.h"
#include "review/results_layout.h"
#include "review_fixture.h"

namespace rod::review::test {
namespace {

using ::testing::ElementsAre;

TEST_F(ReviewTest, MemoLayoutFollowsTheRadioButtonsAtTheNextTick) {
  ui::Form& f = mw.form;
  EXPECT_TRUE(f.RadioB_RAWRzPreview.checked);
  f.MF.height = 800;
  app::FormResize(mw);  // page control 698 high
  EXPECT_EQ(f.Memo_Ch1RAWRz.geometry.height, 639);
  EXPECT_EQ(f.Memo_Ch1ClkRz.geometry.height, 639);
  EXPECT_EQ(f.Memo_Ch1RAWRz.geometry.width, 830);
  EXPECT_EQ(f.Memo_Ch1ClkRz.geometry, (ui::Rect{834, 30, 20, 639}));
  EXPECT_TRUE(f.Label_RAWNm.visible);
  EXPECT_FALSE(f.Label_CLKNm.visible);

  f.RadioB_RAWRzPreview.checked = false;
  f.RadioB_ClkRzPreview.checked = true;
  EXPECT_EQ(f.Memo_Ch1ClkRz.geometry.width, 20);  // no handler: the tick switches
  display::TimerRdrTimer(mw);
  EXPECT_EQ(f.Memo_Ch1RAWRz.geometry.width, 20);
  EXPECT_EQ(f.Memo_Ch1ClkRz.geometry, (ui::Rect{24, 30, 830, 639}));
  EXPECT_FALSE(f.Label_RAWNm.visible);
  EXPECT_TRUE(f.Label_CLKNm.visible);
}

TEST_F(ReviewTest, ReviewButtonsOnlyWhileNoResultsFileIsAssigned) {
  ui::Form& f = mw.form;
  auto steps = [&f] {
    std::vector<bool> e;
    for (const ui::Button* b :
         {&f.ButtonRawViewM1000, &f.ButtonRawViewM100, &f.ButtonRawViewM10, &f.ButtonRawViewM1,
          &f.ButtonRawViewP1, &f.ButtonRawViewP10, &f.ButtonRawViewP100, &f.ButtonRawViewP1000})
      e.push_back(b->enabled);
    return e;
  };
  const std::vector<bool> all(8, true), none(8, false);
  EXPECT_FALSE(f.ButtonRAWOpn.enabled);
  EXPECT_FALSE(f.BClkRzOpn.enabled);
  EXPECT_EQ(steps(), none);

  display::TimerRdrTimer(mw);  // no results file, no viewer file: open buttons only
  EXPECT_TRUE(f.ButtonRAWOpn.enabled);
  EXPECT_TRUE(f.BClkRzOpn.enabled);
  EXPECT_EQ(steps(), none);

  mw.review.viewerFileName = Path("t-00000001.txt");
  display::TimerRdrTimer(mw);
  EXPECT_EQ(steps(), all);

  mw.run.rawFile.name = Path("cell-00000001.txt");  // assigned for recording
  display::TimerRdrTimer(mw);
  EXPECT_FALSE(f.ButtonRAWOpn.enabled);
  EXPECT_FALSE(f.BClkRzOpn.enabled);
  EXPECT_EQ(steps(), none);

  // Without a viewer file the steps keep the state they had.
  mw.run.rawFile.name.clear();
  mw.review.viewerFileName.clear();
  f.ButtonRawViewP1.enabled = true;
  display::TimerRdrTimer(mw);
  EXPECT_TRUE(f.ButtonRawViewP1.enabled);
  EXPECT_FALSE(f.ButtonRawViewM1.enabled);
}

// Cycle rows of a CycleFile (positions of the GNRL row: cycle 1..8, "   GNRL" 9..15).
std::vector<std::string> CycleResults(const std::string& object) {
  return {"Прибор: ЗЕМБА IP192.168.0.50", "Объект: " + object,
          "   Cycle   Step       Drt,s   Ue,V    Ie,mA  ESRa,R    Q,mAh",
          "       1   GNRL      120.00  3.500 -500.000 0.05000 -3.00000"};
}

TEST_F(ReviewTest, CycleResultsFileGoesToTheCycleMemoWithItsObjectName) {
  Write(Path("a-CLK.txt"), CycleResults("Элемент 1"));
  host.openAnswers.push_back(Path("a-CLK.txt"));
  loop.Event(BClkRzOpnClick);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].title,
            "Выбор файла для загрузки результатов тестирования Объекта по циклам");
  EXPECT_EQ(host.dialogs[0].filter, "Результаты (*.txt)|*.txt");
  EXPECT_EQ(mw.form.Memo_Ch1ClkRz.Lines(), CycleResults("Элемент 1"));
  EXPECT_EQ(mw.shell.analysisObjectName, "Элемент 1");

  // Cancelled: the name is read again from the memo as it is.
  mw.shell.analysisObjectName = "other";
  host.openAnswers.push_back("");
  loop.Event(BClkRzOpnClick);
  EXPECT_EQ(mw.shell.analysisObjectName, "Элемент 1");
}

TEST_F(ReviewTest, UnreadableCycleResultsFileIsReportedAndChangesNothing) {
  Write(Path("a-CLK.txt"), CycleResults("A"));
  host.openAnswers.push_back(Path("a-CLK.txt"));
  loop.Event(BClkRzOpnClick);
  mw.shell.analysisObjectName = "kept";
  host.openAnswers.push_back(Path("gone-CLK.txt"));
  loop.Event(BClkRzOpnClick);
  EXPECT_THAT(loop.MessagesShown(),
              ElementsAre("Не удается открыть файл \"" + Path("gone-CLK.txt") +
                          "\". Не удается найти указанный файл."));
  EXPECT_EQ(mw.form.Memo_Ch1ClkRz.Lines(), CycleResults("A"));
  EXPECT_EQ(mw.shell.analysisObjectName, "kept");
}

}  // namespace
}  // namespace rod::review::test
