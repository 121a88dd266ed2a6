/*
 * Describes the containers of the tasks, results and settings pages at the initial window size,
 * plus the few controls that sit directly in them. The groups created here are, by name, the
 * parents into which the other Describe functions place their controls.
 */
#include "ui/form.h"

namespace rod::ui {

// Geometry at the initial window size (880 x 621: PageControl 864 x 519); FormResize moves
// and sizes the containers from there.

void DescribeTasksPage(Form& f, FormBuilder& b) {
  const std::string page = "TabSheet";
  // The four groups stack with 2-pixel gaps: 2 + 62 = 64 before 66, 66 + 225 = 291 before 293, 293
  // + 89 = 382 before 384, ending at 488.
  b.AddGroupBox(f.GroupBoxPrpCh1, "GroupBoxPrpCh1", page, {4, 2, 848, 62}, " Подготовка ");
  b.AddGroupBox(f.GroupBoxPrgCh1, "GroupBoxPrgCh1", page, {4, 66, 848, 225}, " Программа ");
  // A content height of 35 × 22 = 770 holds the 35 program rows at their 22-pixel pitch, and the
  // 176-pixel view shows 8 rows at a time.
  b.AddScrollBox(f.ScrollBoxPrgCh1, "ScrollBoxPrgCh1", "GroupBoxPrgCh1", {4, 16, 840, 176},
                 35 * 22);
  const std::string prg = "GroupBoxPrgCh1";
  b.AddLabel(f.LabelClkStCh1, "LabelClkStCh1", prg, {60, 200, 44, 14}, "циклов");
  // Cycle count, digits only, starting at "10"; the edit (8..56) sits left of its caption at 60.
  b.AddEdit(f.Edit_Ch1ClkSt, "Edit_Ch1ClkSt", prg, {8, 197, 48, 21}, "10", 8, KeyFilter::kDigits)
      .enabled = false;
  b.AddLabel(f.LabelPrgCh1, "LabelPrgCh1", prg, {120, 200, 64, 14}, "Программа:");
  b.AddButton(f.B_PrgLoadCh1, "B_PrgLoadCh1", prg, {188, 197, 84, 22}, "Загрузить...").enabled =
      false;
  b.AddButton(f.B_PrgSaveCh1, "B_PrgSaveCh1", prg, {276, 197, 84, 22}, "Сохранить...").enabled =
      false;
  b.AddLabel(f.Label_Ch1PrgFName, "Label_Ch1PrgFName", prg, {368, 200, 345, 14}, "");
  b.AddGroupBox(f.GroupBoxEndCh1, "GroupBoxEndCh1", page, {4, 293, 848, 89}, " Завершение ");
  b.AddGroupBox(f.GroupBoxSv, "GroupBoxSv", page, {4, 384, 848, 104},
                " Параметры сохранения результатов ");
}

void DescribeResultsPage(Form& f, FormBuilder& b, const InitialTexts& texts) {
  const std::string page = "TabSheet5";
  // Both headers get navy fixed-pitch text before they are added; they share the top row, and only
  // the RAW header starts visible.
  for (Label* header : {&f.Label_RAWNm, &f.Label_CLKNm}) {
    header->font = kNavy;
    header->fixedPitch = true;
  }
  b.AddLabel(f.Label_RAWNm, "Label_RAWNm", page, {9, 16, 826, 14}, texts.rawHeader);
  b.AddLabel(f.Label_CLKNm, "Label_CLKNm", page, {29, 16, 826, 14}, texts.cycleHeader).visible =
      false;
  for (Memo* memo : {&f.Memo_Ch1RAWRz, &f.Memo_Ch1ClkRz})
    memo->fixedPitch = true;
  // The RAW memo spans 4 to 834, where the narrow cycle memo begins.
  b.AddMemo(f.Memo_Ch1RAWRz, "Memo_Ch1RAWRz", page, {4, 30, 830, 460});
  b.AddMemo(f.Memo_Ch1ClkRz, "Memo_Ch1ClkRz", page, {834, 30, 20, 460});
}

void DescribeSettingsPage(Form& f, FormBuilder& b) {
  const std::string page = "TabSheetSettings";
  b.AddGroupBox(f.GroupBoxTCP, "GroupBoxTCP", page, {8, 6, 300, 150}, " TCP ");
  b.AddGroupBox(f.GroupBoxMemory, "GroupBoxMemory", page, {8, 162, 300, 240},
                " Память и часы Прибора ");
  b.AddGroupBox(f.GroupBoxCl, "GroupBoxCl", page, {316, 6, 340, 478}, " Калибровка Прибора ");
  b.AddGroupBox(f.GroupBoxdU, "GroupBoxdU", page, {664, 6, 184, 70}, " Критерий -dU ");
  b.AddCheckBox(f.CheckBoxSvMFPstn, "CheckBoxSvMFPstn", page, {8, 410, 300, 18},
                "Запомнить положение на экране", false);
  b.AddPicture(f.ImageLogo, "ImageLogo", page, {664, 84, 184, 120}, "logo");
  b.AddMemo(f.Memo_Settings, "Memo_Settings", page, {8, 430, 100, 40}).visible = false;
  b.AddMemo(f.MemoPrgCh1, "MemoPrgCh1", page, {116, 430, 100, 40}).visible = false;
}

}  // namespace rod::ui
