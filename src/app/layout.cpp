/*
 * Places the form's panels for the window's outer size. The page control is derived from the
 * window, and each page's groups and charts from the page control, so the steps must run in that
 * order. Anchored items keep a fixed distance from the bottom or right edge: a window 600 high
 * gives a page 498 high and puts the save group at 363.
 */
#include "app/layout.h"

#include <algorithm>

#include "app/main_window.h"
#include "review/results_layout.h"

namespace rod::app {

int ProgramScrollBoxHeight(int programGroupHeight) {
  int h = programGroupHeight - 226;
  int n = 0;
  // A group 300 high leaves 74 above 226, which holds three 22-pixel rows with 8 to spare, giving
  // 176+66=242. Any group under 248 high gives 176.
  while (h >= 22 && n < 27) {
    ++n;
    h -= 22;
  }
  return 176 + 22 * n;
}

void FormResize(MainWindow& mw) {
  ui::Form& f = mw.form;
  // The minimum is enforced on the form itself before any size is derived, so nothing below is
  // computed from a window smaller than allowed.
  f.MF.width = std::max(f.MF.width, f.MF.minWidth);
  f.MF.height = std::max(f.MF.height, f.MF.minHeight);
  const int windowHeight = f.MF.height;
  const int windowWidth = f.MF.width;

  f.GroupBxCtrlCh1.geometry.top = windowHeight - 104;
  f.PageControl.geometry.height = windowHeight - 102;
  f.PageControl.geometry.width = windowWidth - 16;
  const int pageHeight = f.PageControl.geometry.height;
  const int pageWidth = f.PageControl.geometry.width;

  // "Задачи"
  f.GroupBoxSv.geometry.top = pageHeight - 135;
  f.GroupBoxEndCh1.geometry.top = pageHeight - 226;
  f.GroupBoxPrgCh1.geometry.height = pageHeight - 294;
  const int programHeight = f.GroupBoxPrgCh1.geometry.height;
  for (ui::Control* c :
       {static_cast<ui::Control*>(&f.Edit_Ch1ClkSt), static_cast<ui::Control*>(&f.B_PrgLoadCh1),
        static_cast<ui::Control*>(&f.B_PrgSaveCh1)})
    c->geometry.top = programHeight - 28;
  for (ui::Label* l : {&f.LabelClkStCh1, &f.LabelPrgCh1, &f.Label_Ch1PrgFName})
    l->geometry.top = programHeight - 25;
  f.ScrollBoxPrgCh1.geometry.height = ProgramScrollBoxHeight(programHeight);

  // "Графики"
  f.GroupBChartCHDCH.geometry.height = pageHeight - 29;
  f.GroupBChartCHDCH.geometry.width = pageWidth - 104;
  // The reference is read after the height and width above are set, so the chart and its picture
  // button follow the new size.
  const ui::Rect& chartGroup = f.GroupBChartCHDCH.geometry;
  f.ChartCHDCH.geometry.height = chartGroup.height - 17;
  f.ChartCHDCH.geometry.width = chartGroup.width - 9;
  f.ButtonChartCHDCHbmp.geometry.top = chartGroup.height - 42;
  f.ButtonChartCHDCHbmp.geometry.left = chartGroup.width - 47;
  f.GroupB_ChartCHDCHSt.geometry.top = pageHeight - 93;
  f.GroupB_RawView.geometry.top = f.GroupBxCtrlCh1.geometry.top;

  // "Результаты": the memos follow the results layout, which the display tick also runs.
  review::ResultsMemoLayout(mw);

  // "Анализ"
  f.GroupBoxAnSt.geometry.top = pageHeight - 79;
  f.GroupBoxChartAn.geometry.height = pageHeight - 78;
  f.GroupBoxChartAn.geometry.width = pageWidth - 119;
  f.ChartAn.geometry.height = pageHeight - 95;
  f.ChartAn.geometry.width = pageWidth - 131;
  const ui::Rect& analysisGroup = f.GroupBoxChartAn.geometry;
  f.ButtonChartAnBmp.geometry.top = analysisGroup.height - 42;
  f.ButtonChartAnBmp.geometry.left = analysisGroup.width - 48;
  f.GroupBAnSt.geometry.top = pageHeight - 182;
  f.GroupBClkRzOpn.geometry.top = f.GroupBxCtrlCh1.geometry.top;
}

}  // namespace rod::app
