#pragma once
// The containers of the five pages: the groups, boxes and charts that the layout rules move
// and size. The controls inside them are described by the subsystems that own them.

#include "ui/controls.h"
#include "ui/form_charts.h"

namespace rod::ui {

struct TasksPageControls {
  ui::GroupBox GroupBoxPrpCh1;  // " Подготовка "
  ui::GroupBox GroupBoxPrgCh1;  // " Программа "
  ui::ScrollBox ScrollBoxPrgCh1;
  ui::Label LabelClkStCh1, LabelPrgCh1, Label_Ch1PrgFName;
  ui::Edit Edit_Ch1ClkSt;
  ui::Button B_PrgLoadCh1, B_PrgSaveCh1;
  ui::GroupBox GroupBoxEndCh1;  // " Завершение "
  ui::GroupBox GroupBoxSv;  // " Параметры сохранения результатов "
};

struct ResultsPageControls {
  ui::Label Label_RAWNm, Label_CLKNm;
  ui::Memo Memo_Ch1RAWRz, Memo_Ch1ClkRz;
};

struct SettingsPageControls {
  ui::GroupBox GroupBoxTCP;       // " TCP "
  ui::GroupBox GroupBoxMemory;    // the instrument's memory, clock and hours
  ui::GroupBox GroupBoxCl;        // calibration
  ui::GroupBox GroupBoxdU;        // " -dU "
  ui::CheckBox CheckBoxSvMFPstn;  // "Запомнить положение на экране"
  ui::Picture ImageLogo;
  ui::Memo Memo_Settings;  // hidden: the settings file's text
  ui::Memo MemoPrgCh1;     // hidden: a program file's text
};

}  // namespace rod::ui
