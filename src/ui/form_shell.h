#pragma once
// The main window, its pages and the always-visible control panel below them.

#include "ui/controls.h"

namespace rod::ui {

struct ShellControls {
  ui::Window MF;
  ui::PageControl PageControl;
  ui::TabSheet TabSheet;   // "Задачи"
  ui::TabSheet TabSheet3;  // "Графики"
  ui::TabSheet TabSheet5;  // "Результаты"
  ui::TabSheet TabSheetAnalysis;
  ui::TabSheet TabSheetSettings;

  ui::GroupBox GroupBxCtrlCh1;
  ui::Label LabelCh1ModeCaption, LabelCh1ClkNmCaption, LabelCh1UCaption, LabelCh1ESRCaption;
  ui::Label LabelCh1Mode, LabelCh1ClkNm, LabelCh1U, LabelICh1, LabelCh1I, LabelCh1ESR;
  ui::Button B_Ch1Start, B_Ch1Stop;

  ui::GroupBox GroupB_RawView;  // beside the control panel while "Графики" is shown
  ui::GroupBox GroupBClkRzOpn;  // beside the control panel while "Анализ" is shown
};

}  // namespace rod::ui
