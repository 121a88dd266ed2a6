/*
 * Checks FormResize against geometry worked out by hand at three window sizes, the clamp to the
 * minimum window size and the rule for the program scroll box height. Each case builds a fresh
 * window on a fake host, sets the main form's size, runs FormResize and reads back control
 * positions and sizes.
 */
#include "app/layout.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "support/fake_host.h"

namespace rod::app {
namespace {

// Holds one expected layout per window size, with fields in the order they are checked. panelTop
// is shared by the control, raw-view and cycle-file panels.
struct Expected {
  int width, height;
  int panelTop, pageHeight, pageWidth;
  int sv, end, program, programButtons, programLabels, scroll;
  int chartGroupH, chartGroupW, chartH, chartW, bmpTop, bmpLeft, chartSettingsTop;
  int anSt, anGroupH, anGroupW, anChartH, anChartW, anBmpTop, anBmpLeft, anSideTop;
};

TEST(FormResize, FollowsTheLayoutRulesAtSeveralSizes) {
  // Each row computed by hand from the rules.
  const Expected rows[] = {
      // minimum: 880 x 621
      {880, 621, 517, 519, 864, 384, 293, 225, 197, 200, 176,  //
       490, 760, 473, 751, 448, 713, 426,                      //
       440, 441, 745, 424, 733, 399, 697, 337},
      // 1280 x 1000: program group 604 high, (604-226)/22 = 17 rows
      {1280, 1000, 896,  898,  1264, 763,  672,  604, 576, 579, 176 + 22 * 17,  //
       869,  1160, 852,  1151, 827,  1113, 805,                                 //
       819,  820,  1145, 803,  1133, 778,  1097, 716},
      // very tall: the scroll box stops at 27 rows
      {900,  2000, 1896, 1898, 884,  1763, 1672, 1604, 1576, 1579, 176 + 22 * 27,  //
       1869, 780,  1852, 771,  1827, 733,  1805,                                   //
       1819, 1820, 765,  1803, 753,  1778, 717,  1716},
  };
  for (const auto& r : rows) {
    // A fresh host and window per row keeps one size's layout from carrying into the next.
    testing::FakeHost host;
    MainWindow mw(host);
    mw.form.MF.width = r.width;
    mw.form.MF.height = r.height;
    FormResize(mw);
    const ui::Form& f = mw.form;
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
    EXPECT_EQ(f.GroupBxCtrlCh1.geometry.top, r.panelTop);
    EXPECT_EQ(f.PageControl.geometry.height, r.pageHeight);
    EXPECT_EQ(f.PageControl.geometry.width, r.pageWidth);
    EXPECT_EQ(f.GroupBoxSv.geometry.top, r.sv);
    EXPECT_EQ(f.GroupBoxEndCh1.geometry.top, r.end);
    EXPECT_EQ(f.GroupBoxPrgCh1.geometry.height, r.program);
    // The three program controls share one top, 28 less than the program group's height.
    for (const ui::Control* c : {static_cast<const ui::Control*>(&f.Edit_Ch1ClkSt),
                                 static_cast<const ui::Control*>(&f.B_PrgLoadCh1),
                                 static_cast<const ui::Control*>(&f.B_PrgSaveCh1)})
      EXPECT_EQ(c->geometry.top, r.programButtons);
    for (const ui::Label* l : {&f.LabelClkStCh1, &f.LabelPrgCh1, &f.Label_Ch1PrgFName})
      EXPECT_EQ(l->geometry.top, r.programLabels);
    EXPECT_EQ(f.ScrollBoxPrgCh1.geometry.height, r.scroll);
    EXPECT_EQ(f.GroupBChartCHDCH.geometry.height, r.chartGroupH);
    EXPECT_EQ(f.GroupBChartCHDCH.geometry.width, r.chartGroupW);
    EXPECT_EQ(f.ChartCHDCH.geometry.height, r.chartH);
    EXPECT_EQ(f.ChartCHDCH.geometry.width, r.chartW);
    EXPECT_EQ(f.ButtonChartCHDCHbmp.geometry.top, r.bmpTop);
    EXPECT_EQ(f.ButtonChartCHDCHbmp.geometry.left, r.bmpLeft);
    EXPECT_EQ(f.GroupB_ChartCHDCHSt.geometry.top, r.chartSettingsTop);
    // The raw-view and cycle-file panels line up with the control panel's top.
    EXPECT_EQ(f.GroupB_RawView.geometry.top, r.panelTop);
    EXPECT_EQ(f.GroupBClkRzOpn.geometry.top, r.panelTop);
    EXPECT_EQ(f.GroupBoxAnSt.geometry.top, r.anSt);
    EXPECT_EQ(f.GroupBoxChartAn.geometry.height, r.anGroupH);
    EXPECT_EQ(f.GroupBoxChartAn.geometry.width, r.anGroupW);
    EXPECT_EQ(f.ChartAn.geometry.height, r.anChartH);
    EXPECT_EQ(f.ChartAn.geometry.width, r.anChartW);
    EXPECT_EQ(f.ButtonChartAnBmp.geometry.top, r.anBmpTop);
    EXPECT_EQ(f.ButtonChartAnBmp.geometry.left, r.anBmpLeft);
    EXPECT_EQ(f.GroupBAnSt.geometry.top, r.anSideTop);
  }
}

TEST(FormResize, TheWindowCannotBeSmallerThanItsMinimum) {
  testing::FakeHost host;
  MainWindow mw(host);
  // A size below the minimum is raised to 880 by 621 and laid out exactly as the minimum row, with
  // the panel at 517.
  mw.form.MF.width = 500;
  mw.form.MF.height = 300;
  FormResize(mw);
  EXPECT_EQ(mw.form.MF.width, 880);
  EXPECT_EQ(mw.form.MF.height, 621);
  EXPECT_EQ(mw.form.GroupBxCtrlCh1.geometry.top, 517);
}

TEST(ProgramScrollBoxHeight, CountsWholeRowsAboveTheBaseHeight) {
  EXPECT_EQ(ProgramScrollBoxHeight(225), 176);  // nothing above 226
  // 247 is 21 pixels over the 226 base, short of a 22-pixel row, so the height stays 176.
  EXPECT_EQ(ProgramScrollBoxHeight(247), 176);  // 21 pixels: not a whole row
  EXPECT_EQ(ProgramScrollBoxHeight(248), 198);  // exactly one row
  // At 27 whole rows the height stops growing; 5000 gives the same result.
  EXPECT_EQ(ProgramScrollBoxHeight(226 + 27 * 22), 176 + 27 * 22);
  EXPECT_EQ(ProgramScrollBoxHeight(5000), 176 + 27 * 22);
}

}  // namespace
}  // namespace rod::app
