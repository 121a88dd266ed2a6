// The analysis chart: cycle rows of the cycle memo, hidden cycles, the cycle axis, titles,
// scales and label visibility.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/main_window.h"
#include "display/chart_axes.h"
#include "display/chart_handlers.h"
#include "display/charts.h"
#include "support/fake_host.h"

namespace rod::display {
namespace {

// A cycle row with its fields at their columns: cycle 1..8, "   GNRL" 9..15, duration 16..27,
// U and I 28..43, ESRa 44..51, Qdch 52..60, Edch 61..69, C 70..78, ESRc 79..86, ESRd 87..94,
// Ilk 95..103, EFq 104..109, EFe 110..115.
std::string CycleRow(int cycle, double q, double efq, const char* mark = "   GNRL") {
  // The fourteen field widths add up to 115 characters, well inside the 200-byte buffer; a value
  // wider than its width would shift every later column. For example, %9.3f of 1234.567 fills its
  // width exactly as " 1234.567".
  char row[200];
  std::snprintf(row, sizeof row, "%8d%s%12s%8s%8s%8.4f%9.3f%9.3f%9.1f%8.4f%8.4f%9.4f%6.1f%6.1f",
                cycle, mark, "10:00:00.0", "4.100", "-0.500", 0.025, q, 3.7 * q, 12.5, 0.031, 0.042,
                0.0123, efq, 88.5);
  return row;
}

// Redraw rebuilds ChartAn from the cycle memo through AnalysisRedraw.
class AnalysisTest : public ::testing::Test {
 protected:
  void Redraw() { AnalysisRedraw(mw); }
  testing::FakeHost host;
  app::MainWindow mw{host};
  ui::Form& f = mw.form;
  ui::Chart& chart = mw.form.ChartAn;
};

TEST_F(AnalysisTest, TheRowLayoutOfTheFixtureIsTheCycleFiles) {
  const std::string row = CycleRow(3, 1234.567, 97.5);
  // The layout counts columns from 1 while substr counts from 0, so Qdch at columns 52..60 is
  // substr(51, 9).
  ASSERT_EQ(row.size(), 115u);
  EXPECT_EQ(row.substr(8, 7), "   GNRL");
  EXPECT_EQ(row.substr(51, 9), " 1234.567");
  EXPECT_EQ(row.substr(103, 6), "  97.5");
}

TEST_F(AnalysisTest, CycleRowsBecomePointsHiddenCyclesStillScaleTheAxis) {
  // Cycles 0..12 each get a step row marked CHCC, cut to 94 characters, and a GNRL row with Qdch
  // 1000 + cycle and EFq 90 + cycle × 0.5. The header, the empty line and the closing text line
  // are not cycle rows.
  std::vector<std::string> lines{"header line", ""};
  for (int cycle = 0; cycle <= 12; ++cycle) {
    lines.push_back(CycleRow(cycle, 0, 0, "   CHCC").substr(0, 94));  // a step row
    lines.push_back(CycleRow(cycle, 1000 + cycle, 90 + cycle * 0.5));
  }
  lines.push_back("Прервано пользователем: 15.12.2026 2:09:41");
  f.Memo_Ch1ClkRz.SetLines(lines);
  f.RadioBAnLQ.checked = true;
  f.RadioBAnREFq.checked = true;
  f.CheckB_Clk0Hd.checked = true;
  Redraw();
  const auto& left = chart.leftSeries.Points();
  // With cycle 0 hidden, the 13 GNRL rows give 12 points, from cycle 1 (Qdch 1001) to cycle 12
  // (EFq 96); the step rows add none.
  ASSERT_EQ(left.size(), 12u);
  EXPECT_EQ(left.front().x, 1);
  EXPECT_DOUBLE_EQ(left.front().y, 1001);
  EXPECT_EQ(left.back().x, 12);
  const auto& right = chart.rightSeries.Points();
  ASSERT_EQ(right.size(), 12u);
  EXPECT_DOUBLE_EQ(right.back().y, 96);
  // The axis comes from the highest cycle, 12, which CycleAxisFor maps to maximum 13 with step 1.
  EXPECT_EQ(chart.bottom.minimum, 0);
  EXPECT_EQ(chart.bottom.maximum, 13);
  EXPECT_EQ(chart.bottom.labelStep, 1);

  f.CheckB_Clk1Hd.checked = true;
  f.CheckB_Clk0Hd.checked = false;
  // Hiding cycle 1 instead brings cycle 0 back and leaves a gap at x = 1, so the count stays 12.
  CheckB_AnClick(mw);
  ASSERT_EQ(chart.leftSeries.Points().size(), 12u);
  EXPECT_EQ(chart.leftSeries.Points()[0].x, 0);
  EXPECT_EQ(chart.leftSeries.Points()[1].x, 2);
}

TEST_F(AnalysisTest, RowsThatDoNotConvertAndAnEmptyMemoGiveNoPoints) {
  std::string badValue = CycleRow(2, 5, 50);
  // The question mark leaves Qdch unconvertible and the word in the cycle field leaves no cycle
  // number, so neither row gives a point.
  badValue.replace(51, 9, "        ?");
  std::string badCycle = CycleRow(3, 5, 50);
  badCycle.replace(0, 8, "   three");
  // The row cut to 60 characters still ends at Qdch's last column.
  f.Memo_Ch1ClkRz.SetLines({badValue, badCycle, CycleRow(4, 5, 50).substr(0, 60)});
  RadioBAnClick(mw);  // no button checked yet: nothing drawn
  f.RadioBAnLQ.checked = true;
  RadioBAnClick(mw);
  ASSERT_EQ(chart.leftSeries.Points().size(), 1u);  // the short row still holds Qdch
  EXPECT_EQ(chart.leftSeries.Points()[0].x, 4);
  f.Memo_Ch1ClkRz.Clear();
  Redraw();
  EXPECT_TRUE(chart.leftSeries.Points().empty());
  // An empty memo draws nothing, and the axis falls back to CycleAxisFor(0), with maximum 10.
  EXPECT_EQ(chart.bottom.maximum, 10);
}

TEST_F(AnalysisTest, TheCycleAxisFollowsTheHighestCycle) {
  struct Case {
    std::uint64_t cycle;
    // AxisScale holds the maximum, the label step and the minor ticks, the three values checked on
    // chart.bottom below.
    AxisScale axis;
  };
  // The table gives the maximum as the next multiple of the step strictly above the cycle, never
  // below 10. For example, 12 gives 13 with step 1, 24 gives 26 with step 2, 100 gives 110 with
  // step 10, and both 4000000000 and 4294967295 give 4500000000.
  const Case cases[] = {
      {0, {10, 1, 0}},
      {9, {10, 1, 0}},
      {12, {13, 1, 0}},
      {21, {22, 1, 0}},
      {24, {26, 2, 1}},
      {49, {50, 5, 4}},
      {100, {110, 10, 4}},
      {240, {260, 20, 4}},
      {2400, {2600, 200, 4}},
      {100000, {120000, 20000, 9}},
      {450000, {500000, 100000, 9}},
      {4500000, {5000000, 1000000, 9}},
      {99999999, {100000000, 10000000, 9}},
      {3999999999, {4000000000, 500000000, 9}},
      {4000000000, {4500000000, 500000000, 9}},
      {4294967295, {4500000000, 500000000, 9}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CycleAxisFor(c.cycle), c.axis) << c.cycle;

  // A single memo row at cycle 24 gives the chart the same axis as the table entry for 24.
  f.Memo_Ch1ClkRz.SetLines({CycleRow(24, 1, 1)});
  f.RadioBAnRQ.checked = true;
  Redraw();
  EXPECT_EQ(chart.bottom.maximum, 26);
  EXPECT_EQ(chart.bottom.minorTicks, 1);
}

TEST_F(AnalysisTest, TitleAxisTitlesAndLabelsFollowTheChosenQuantities) {
  struct Case {
    ui::RadioButton* left;
    ui::RadioButton* right;
    const char* object;
    const char* title;
  };
  // The title names each chosen quantity followed by (N). Choosing None on one side leaves that
  // side out, a non-empty object name is put in front, and no choice at all gives the bare title.
  const Case cases[] = {
      {&f.RadioBAnLQ, &f.RadioBAnREFq, "", "Графики анализа Q(N), EFq(N)."},
      {&f.RadioBAnLNone, &f.RadioBAnRC, "", "Графики анализа C(N)."},
      {&f.RadioBAnLESRa, &f.RadioBAnRNone, "", "Графики анализа ESRa(N),."},
      {&f.RadioBAnLIlk, &f.RadioBAnREFe, "Cell 7",
       "Объект: Cell 7. Графики анализа Ilk(N), EFe(N)."},
      {nullptr, nullptr, "", "Графики анализа"},
  };
  for (const Case& c : cases) {
    // Every button is cleared first, so each case sees only its own choice.
    for (ui::RadioButton* r : {&f.RadioBAnLQ, &f.RadioBAnLNone, &f.RadioBAnLESRa, &f.RadioBAnLIlk,
                               &f.RadioBAnREFq, &f.RadioBAnRC, &f.RadioBAnRNone, &f.RadioBAnREFe})
      r->checked = false;
    if (c.left) c.left->checked = true;
    if (c.right) c.right->checked = true;
    mw.shell.analysisObjectName = c.object;
    AnalysisApplySettings(mw);
    EXPECT_EQ(chart.title, c.title);
  }
}

TEST_F(AnalysisTest, ScaleEditsGiveTheAxesLimitsStepsAndLabels) {
  f.Edit_AnESR1.text = "0.5";
  f.Edit_AnESR2.text = "0.01";
  f.Edit_AnC1.text = "-1";
  f.Edit_AnC2.text = "20";
  f.RadioBAnLESRa.checked = true;
  f.RadioBAnRC.checked = true;
  AnalysisApplySettings(mw);
  // The smaller value becomes the minimum whichever edit holds it, and the label step is a tenth
  // of the range: (0.5 − 0.01) / 10 = 0.049.
  EXPECT_EQ(chart.left.minimum, 0.01);
  EXPECT_EQ(chart.left.maximum, 0.5);
  EXPECT_DOUBLE_EQ(chart.left.labelStep, 0.049);
  EXPECT_EQ(chart.left.title, "ESRa, Ohm");
  EXPECT_TRUE(chart.left.labelsVisible);
  EXPECT_EQ(f.Edit_AnC1.font, ui::kRed);  // C takes no negative limit: counted as 0
  EXPECT_EQ(f.Edit_AnC2.font, ui::kBlack);
  EXPECT_EQ(chart.right.minimum, 0);
  EXPECT_EQ(chart.right.maximum, 20);
  // The rejected −1 counts as 0, so the step is (20 − 0) / 10 = 2.
  EXPECT_DOUBLE_EQ(chart.right.labelStep, 2);

  // The three ESR quantities share one pair of edits.
  f.RadioBAnLESRa.checked = false;
  f.RadioBAnLESRd.checked = true;
  AnalysisApplySettings(mw);
  EXPECT_EQ(chart.left.minimum, 0.01);
  EXPECT_EQ(chart.left.maximum, 0.5);
  EXPECT_EQ(chart.left.title, "ESRd, Ohm");

  // "Нет" clears the axis title and hides its labels; no choice keeps the title.
  f.RadioBAnLESRd.checked = false;
  f.RadioBAnLNone.checked = true;
  AnalysisApplySettings(mw);
  EXPECT_EQ(chart.left.title, "");
  EXPECT_FALSE(chart.left.labelsVisible);
  // With no right-hand choice the last title stays and only the labels are hidden.
  f.RadioBAnRC.checked = false;
  AnalysisApplySettings(mw);
  EXPECT_EQ(chart.right.title, "C, F");
  EXPECT_FALSE(chart.right.labelsVisible);

  // Ranges of the edits, bounds included.
  struct Case {
    ui::Edit* edit;
    const char* text;
    bool accepted;
  };
  // An accepted text turns the edit's font black and a rejected one red. The ranges differ by
  // quantity: for instance, −1 is refused for EFe while −5 is accepted for EFq.
  const Case cases[] = {
      {&f.Edit_AnESR1, "99999999", true},    {&f.Edit_AnESR1, "100000000", false},
      {&f.Edit_AnQ1, "-999999999999", true}, {&f.Edit_AnQ1, "-1000000000000", false},
      {&f.Edit_AnE1, "9999999999999", true}, {&f.Edit_AnC1, "10000000000", false},
      {&f.Edit_AnEFe1, "-1", false},         {&f.Edit_AnEFq1, "-5", true},
      {&f.Edit_AnIlk1, "x", false},
  };
  for (const Case& c : cases) {
    c.edit->text = c.text;
    AnalysisApplySettings(mw);
    EXPECT_EQ(c.edit->font, c.accepted ? ui::kBlack : ui::kRed) << c.text;
  }
}

TEST_F(AnalysisTest, ColoursOfTheCurvesBackgroundAndGrid) {
  f.CheckB_AnChrtPnts.checked = true;
  // Two colour answers are queued; the third dialog finds none and counts as cancelled, so the
  // background keeps its black.
  host.colourAnswers = {{1, 2, 3}, {4, 5, 6}};
  Panel_ClrAnRCh1Click(mw);
  Panel_ClrAnGridClick(mw);
  Panel_ClrAnGndClick(mw);  // cancelled
  EXPECT_EQ(chart.rightSeries.colour, (ui::Colour{1, 2, 3}));
  EXPECT_EQ(f.Panel_ClrAnRCh1.colour, (ui::Colour{1, 2, 3}));
  // The grid colour goes to both the left and the bottom axes, the left series keeps its green,
  // and markers follow CheckB_AnChrtPnts.
  EXPECT_EQ(chart.left.grid, (ui::Colour{4, 5, 6}));
  EXPECT_EQ(chart.bottom.grid, (ui::Colour{4, 5, 6}));
  EXPECT_EQ(chart.leftSeries.colour, (ui::Colour{0, 255, 0}));
  EXPECT_EQ(chart.background, ui::kBlack);
  EXPECT_TRUE(chart.leftSeries.markers);
}

}  // namespace
}  // namespace rod::display
