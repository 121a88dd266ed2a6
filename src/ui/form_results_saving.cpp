/*
 * Fills GroupBoxSv with three rows of results-saving controls: object name, RAW period, time
 * format and cycle saving interval; the RAW file name with its button; the cycle summary file name
 * and its mode. Two local helpers keep labels and boxes aligned, and every input ends up disabled
 * while the labels stay enabled.
 */
#include "ui/form_results_saving.h"

#include "ui/form.h"

namespace rod::ui {

namespace {

// Rows of the group's client area; labels sit 3 pixels lower than the boxes beside them.
constexpr int kRow1 = 16, kRow2 = 42, kRow3 = 68;
constexpr int kBoxHeight = 21, kTextHeight = 14, kTextDrop = 3;

}  // namespace

void DescribeResultsSaving(Form& f, FormBuilder& b) {
  const std::string g = "GroupBoxSv";
  // Labels get the 14-pixel text height and sit kTextDrop lower than their row, so row kRow1 = 16
  // puts a caption at 19.
  auto text = [&](Label& c, const char* name, int left, int top, int width, const char* caption) {
    b.AddLabel(c, name, g, {left, top + kTextDrop, width, kTextHeight}, caption);
  };
  // Boxes keep the row's top and the 21-pixel height shared by the edits and combo boxes.
  auto box = [](int left, int top, int width) { return Rect{left, top, width, kBoxHeight}; };

  text(f.LabelObjName, "LabelObjName", 8, kRow1, 44, "Объект:");
  b.AddEdit(f.Edit_ObjName, "Edit_ObjName", g, box(54, kRow1, 220), "", 60);
  text(f.LabelCh1RAWPrd, "LabelCh1RAWPrd", 284, kRow1, 62, "Файлы RAW:");
  b.AddComboBox(f.ComboB_Ch1RAWPrd, "ComboB_Ch1RAWPrd", g, box(348, kRow1, 76),
                {"По изм.", "Все", "0.1с.", "0.2с.", "0.5с.", "1с.", "2с.", "5с.", "10с.", "20с.",
                 "1мин.", "2мин.", "5мин.", "10мин.", "20мин.", "1ч."},
                0);
  text(f.LabelTmFrmt, "LabelTmFrmt", 434, kRow1, 76, "Фрмт времени:");
  b.AddComboBox(f.ComboB_TmFrmt, "ComboB_TmFrmt", g, box(512, kRow1, 100),
                {"с", "мин", "ч", "сут", "ЧЧЧ:ММ:СС.0"}, 0);
  text(f.LabelHdClk1, "LabelHdClk1", 622, kRow1, 70, "Сохр. каждый");
  // Default index 12 picks the last entry, "10000".
  b.AddComboBox(
      f.ComboB_HdClk, "ComboB_HdClk", g, box(694, kRow1, 62),
      {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000", "2000", "5000", "10000"}, 12);
  text(f.LabelHdClk2, "LabelHdClk2", 760, kRow1, 24, "цикл");
  // At kRow1 + 2 = 18 with height 17, the check box ends at 35, inside the 16..37 span of the
  // boxes beside it.
  b.AddCheckBox(f.CheckB_RSvLg, "CheckB_RSvLg", g, {784, kRow1 + 2, 56, 17}, "Лгрфм.", false);

  text(f.LabelCh1RAWFile, "LabelCh1RAWFile", 8, kRow2, 56, "Файл RAW:");
  // Both file-name labels start as "Не задан!"; their widths are the constants the file-name
  // shortening uses.
  text(f.Label_Ch1RAWFName, "Label_Ch1RAWFName", 66, kRow2, kRawFileLabelWidth, "Не задан!");
  b.AddButton(f.B_Ch1File, "B_Ch1File", g, {666, kRow2 - 1, 64, 23}, "Файл...");
  b.AddCheckBox(f.CheckB_Ch1ResF, "CheckB_Ch1ResF", g, {740, kRow2 + 2, 100, 17}, "Файл по ЦЦ",
                false);

  text(f.LabelCh1ClkFile, "LabelCh1ClkFile", 8, kRow3, 112, "Сводный файл по ЦЦ:");
  text(f.Label_Ch1ClkFName, "Label_Ch1ClkFName", 126, kRow3, kCycleFileLabelWidth, "Не задан!");
  b.AddComboBox(f.ComboBCLK, "ComboBCLK", g, box(698, kRow3, 142), {"По каждому шагу", "За цикл"},
                0);

  // Enabled by the program refresh while the instrument is connected and idle.
  for (Control* c : std::initializer_list<Control*>{
           &f.Edit_ObjName, &f.ComboB_Ch1RAWPrd, &f.ComboB_TmFrmt, &f.ComboB_HdClk, &f.CheckB_RSvLg,
           &f.B_Ch1File, &f.CheckB_Ch1ResF, &f.ComboBCLK})
    c->enabled = false;
}

}  // namespace rod::ui
