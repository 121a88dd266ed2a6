/*
 * Sets up the main window and everything outside the pages: the caption, the 880 × 621 size that
 * is also the minimum, the page control with its five tabs, the control panel below it and two
 * hidden groups beside the panel. Controls given an empty parent sit on the window itself, so they
 * stay in place whichever page is active.
 */
#include "ui/form.h"

namespace rod::ui {

namespace {
constexpr int kInitialWidth = 880;
constexpr int kInitialHeight = 621;
}  // namespace

void DescribeShell(Form& f, FormBuilder& b) {
  f.MF.caption = "АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА";
  f.MF.width = f.MF.minWidth = kInitialWidth;
  f.MF.height = f.MF.minHeight = kInitialHeight;
  f.MF.visible = false;

  // The page control is 880 − 16 = 864 wide and 621 − 102 = 519 high, leaving an 8-pixel margin on
  // each side.
  b.AddPageControl(f.PageControl, "PageControl", {8, 0, kInitialWidth - 16, kInitialHeight - 102});
  b.AddTabSheet(f.TabSheet, "TabSheet", "PageControl", "Задачи");
  b.AddTabSheet(f.TabSheet3, "TabSheet3", "PageControl", "Графики");
  b.AddTabSheet(f.TabSheet5, "TabSheet5", "PageControl", "Результаты");
  b.AddTabSheet(f.TabSheetAnalysis, "TabSheetAnalysis", "PageControl", "Анализ");
  b.AddTabSheet(f.TabSheetSettings, "TabSheetSettings", "PageControl", "Настройки");
  // Without settings the analysis page is the one first shown.
  f.PageControl.activePage = kPageAnalysis;

  const std::string panel = "GroupBxCtrlCh1";
  b.AddGroupBox(f.GroupBxCtrlCh1, panel, "", {8, kInitialHeight - 104, 520, 96}, " Управление ");
  b.AddLabel(f.LabelCh1ModeCaption, "LabelCh1ModeCaption", panel, {12, 18, 120, 14}, "Режим:");
  b.AddLabel(f.LabelCh1ClkNmCaption, "LabelCh1ClkNmCaption", panel, {140, 18, 64, 14}, "Цикл:");
  b.AddLabel(f.LabelCh1UCaption, "LabelCh1UCaption", panel, {210, 18, 90, 14}, "Напряжение:");
  b.AddLabel(f.LabelICh1, "LabelICh1", panel, {306, 18, 100, 14}, "Ток:");
  b.AddLabel(f.LabelCh1ESRCaption, "LabelCh1ESRCaption", panel, {412, 18, 100, 14}, "ESR:");
  // Only the five value labels are bold, set before they are added; each starts with a question
  // mark.
  for (Label* value :
       {&f.LabelCh1Mode, &f.LabelCh1ClkNm, &f.LabelCh1U, &f.LabelCh1I, &f.LabelCh1ESR})
    value->bold = true;
  b.AddLabel(f.LabelCh1Mode, "LabelCh1Mode", panel, {12, 33, 124, 22}, "?");
  b.AddLabel(f.LabelCh1ClkNm, "LabelCh1ClkNm", panel, {140, 33, 64, 22}, "?");
  b.AddLabel(f.LabelCh1U, "LabelCh1U", panel, {210, 33, 92, 22}, " ?");
  b.AddLabel(f.LabelCh1I, "LabelCh1I", panel, {306, 33, 102, 22}, " ?");
  b.AddLabel(f.LabelCh1ESR, "LabelCh1ESR", panel, {412, 33, 104, 22}, " ?");
  b.AddButton(f.B_Ch1Start, "B_Ch1Start", panel, {12, 60, 124, 28}, "Пуск").enabled = false;
  b.AddButton(f.B_Ch1Stop, "B_Ch1Stop", panel, {140, 60, 124, 28}, "Стоп").enabled = false;

  // Both groups share the rectangle at 532 = 8 + 520 + 4, just right of the panel, and both start
  // hidden.
  b.AddGroupBox(f.GroupB_RawView, "GroupB_RawView", "", {532, kInitialHeight - 104, 340, 96},
                " Просмотр RAW-результатов ")
      .visible = false;
  b.AddGroupBox(f.GroupBClkRzOpn, "GroupBClkRzOpn", "", {532, kInitialHeight - 104, 340, 96},
                " Файл по ЦЦ ")
      .visible = false;
}

}  // namespace rod::ui
