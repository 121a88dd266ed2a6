#pragma once
// The results-saving controls of the "Задачи" page, inside GroupBoxSv: the object name, the
// RAW recording period, the results files' names and their choice, the time format and which
// cycles and rows are kept.

#include "ui/controls.h"
#include "ui/form_description.h"

namespace rod::ui {

struct ResultsSavingControls {
  ui::Label LabelObjName;  // "Объект:"
  ui::Edit Edit_ObjName;
  ui::Label LabelCh1RAWPrd;  // "Файлы RAW:"
  ui::ComboBox ComboB_Ch1RAWPrd;
  ui::Label LabelTmFrmt;  // "Фрмт времени:"
  ui::ComboBox ComboB_TmFrmt;
  ui::Label LabelHdClk1;  // "Сохр. каждый"
  ui::ComboBox ComboB_HdClk;
  ui::Label LabelHdClk2;  // "цикл"
  ui::CheckBox CheckB_RSvLg;
  ui::Label LabelCh1RAWFile;  // "Файл RAW:"
  ui::Label Label_Ch1RAWFName;
  ui::Button B_Ch1File;
  ui::CheckBox CheckB_Ch1ResF;
  ui::Label LabelCh1ClkFile;  // "Сводный файл по ЦЦ:"
  ui::Label Label_Ch1ClkFName;
  ui::ComboBox ComboBCLK;
};

// The widths FitFileName shortens the two file names to.
inline constexpr int kRawFileLabelWidth = 627;
inline constexpr int kCycleFileLabelWidth = 575;

struct Form;
// Describes the controls inside GroupBoxSv (after the group).
void DescribeResultsSaving(Form& f, FormBuilder& b);

}  // namespace rod::ui
