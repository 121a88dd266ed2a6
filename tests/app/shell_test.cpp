/*
 * Checks the shell's window handling on a fake host. At start-up the window is shown at its
 * minimum size on the "Анализ" page. Each page shows its own side panel. A saved position is
 * applied on the first activation only and stored on close only when asked. The display tick keeps
 * the panels and the caption matched to the active page.
 */
#include "app/shell.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::app {
namespace {

TEST(StartUp, ShowsTheWindowWithItsInitialLayout) {
  testing::FakeHost host;
  MainWindow mw(host);
  EXPECT_FALSE(mw.form.MF.visible);
  StartUp(mw, SettingsFile::kIgnore);
  EXPECT_TRUE(mw.form.MF.visible);
  EXPECT_EQ(mw.form.MF.width, 880);
  EXPECT_EQ(mw.form.MF.height, 621);
  EXPECT_EQ(ui::ActivePageCaption(mw.form), "Анализ");
  EXPECT_TRUE(mw.form.GroupBClkRzOpn.visible);
  EXPECT_FALSE(mw.form.GroupB_RawView.visible);
}

TEST(PageControlChange, ShowsThePanelOfTheSelectedPage) {
  testing::FakeHost host;
  MainWindow mw(host);
  struct Row {
    int page;
    bool rawView, cycleFile;
  };
  // Only the charts page shows the raw view, and only the analysis page shows the cycle-file
  // panel.
  for (const Row r : {Row{ui::kPageCharts, true, false}, Row{ui::kPageAnalysis, false, true},
                      Row{ui::kPageTasks, false, false}, Row{ui::kPageResults, false, false},
                      Row{ui::kPageSettings, false, false}}) {
    mw.form.PageControl.activePage = r.page;
    PageControlChange(mw);
    EXPECT_EQ(mw.form.GroupB_RawView.visible, r.rawView) << r.page;
    EXPECT_EQ(mw.form.GroupBClkRzOpn.visible, r.cycleFile) << r.page;
  }
}

TEST(WindowPosition, AppliedOnceAndRememberedOnlyWhenAsked) {
  testing::FakeHost host;
  MainWindow mw(host);
  mw.shell.positionPending = true;  // as after reading saved settings
  mw.shell.savedTop = 40;
  mw.shell.savedLeft = 70;
  // The pending position is applied once; the later activation below leaves the moved window where
  // it is.
  FormActivate(mw);
  EXPECT_EQ(mw.form.MF.top, 40);
  EXPECT_EQ(mw.form.MF.left, 70);
  mw.form.MF.top = 300;  // the operator moves the window; a later activation keeps it there
  FormActivate(mw);
  EXPECT_EQ(mw.form.MF.top, 300);

  FormClose(mw);  // "Запомнить положение на экране" unchecked: the saved position stays
  EXPECT_EQ(mw.shell.savedTop, 40);
  mw.form.CheckBoxSvMFPstn.checked = true;
  // With the box checked, closing stores the current position, top 300 and left 70.
  FormClose(mw);
  EXPECT_EQ(mw.shell.savedTop, 300);
  EXPECT_EQ(mw.shell.savedLeft, 70);
}

TEST(DisplayTick, KeepsThePanelsOfThePageInStep) {
  testing::FakeHost host;
  MainWindow mw(host);
  StartUp(mw, SettingsFile::kIgnore);
  testing::VirtualLoop loop(mw);
  mw.form.PageControl.activePage = ui::kPageCharts;  // switched without the change event
  // 200 ms takes in one display tick, which sets the panels for the charts page although no change
  // event was raised.
  loop.Advance(200);
  EXPECT_TRUE(mw.form.GroupB_RawView.visible);
  EXPECT_FALSE(mw.form.GroupBClkRzOpn.visible);
  EXPECT_EQ(mw.form.MF.caption, "Qd1 АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА ЗЕМБА");
}

}  // namespace
}  // namespace rod::app
