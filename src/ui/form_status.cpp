/*
 * Lays out the GroupBoxMemory rows: a caption on the left and a value label on the right, each
 * value starting as "?", plus headings over the record count and percentage and a progress bar in
 * one row. Two local helpers place the captions and values from the shared column constants.
 */
#include "ui/form.h"

namespace rod::ui {

namespace {
// Captions span 12..212 and values 214..294, inside the 300-pixel group.
constexpr int kCaptionLeft = 12, kCaptionWidth = 200, kValueLeft = 214, kValueWidth = 80;
}  // namespace

void DescribeStatusControls(Form& f, FormBuilder& b) {
  const std::string g = "GroupBoxMemory";
  auto row = [&](Label& caption, const char* captionName, const char* text, int top) {
    b.AddLabel(caption, captionName, g, {kCaptionLeft, top, kCaptionWidth, 14}, text);
  };
  auto value = [&](Label& label, const char* name, int top, int left = kValueLeft,
                   int width = kValueWidth) {
    b.AddLabel(label, name, g, {left, top, width, 14}, "?");
  };
  b.AddLabel(f.LabelEEKpCntCaption, "LabelEEKpCntCaption", g, {kValueLeft, 20, 50, 14}, "Записей");
  b.AddLabel(f.LabelEEKpCntPntCaption, "LabelEEKpCntPntCaption", g, {270, 20, 24, 14}, "%");
  row(f.LabelEEKpCaption, "LabelEEKpCaption", "Заполнение:", 38);
  // The fill row splits the value column: count at 214..260 under "Записей", percentage at
  // 262..296 under "%".
  value(f.LabelEEKpCnt, "LabelEEKpCnt", 38, kValueLeft, 46);
  value(f.LabelEEKpCntPnt, "LabelEEKpCntPnt", 38, 262, 34);
  row(f.LabelFLASHKp80PntCaption, "LabelFLASHKp80PntCaption", "Заполнение >50%:", 60);
  value(f.LabelFLASHKp80Pnt, "LabelFLASHKp80Pnt", 60);
  row(f.LabelFLASHKpOvfCaption, "LabelFLASHKpOvfCaption", "Переполнение:", 80);
  value(f.LabelFLASHKpOvf, "LabelFLASHKpOvf", 80);
  row(f.LabelFLASHKpBftOvfCaption, "LabelFLASHKpBftOvfCaption", "Переполнение буфера:", 100);
  value(f.LabelFLASHKpBftOvf, "LabelFLASHKpBftOvf", 100);
  row(f.LabelFLASHAlCaption, "LabelFLASHAlCaption", "Состояние памяти:", 120);
  value(f.LabelFLASHAl, "LabelFLASHAl", 120);
  row(f.ProgressBarEEKpCaption, "ProgressBarEEKpCaption", "Загрузка данных:", 142);
  // The bar takes the place of a value label in its row, starting one pixel higher (141) with
  // height 16, two more than the labels.
  b.AddProgressBar(f.ProgressBarEEKp, "ProgressBarEEKp", g, {kValueLeft, 141, 76, 16});
  row(f.Label_DTimeCaption, "Label_DTimeCaption", "Ход часов Прибора:", 168);
  value(f.Label_DTime, "Label_DTime", 168);
  row(f.LabelPntTmStpCaption, "LabelPntTmStpCaption", "Период поступления данных, мс:", 188);
  value(f.LabelPntTmStp, "LabelPntTmStp", 188);
  row(f.Label_OPERTimeCaption, "Label_OPERTimeCaption", "Наработка Прибора, ч:", 208);
  value(f.Label_OPERTime, "Label_OPERTime", 208);
}

}  // namespace rod::ui
