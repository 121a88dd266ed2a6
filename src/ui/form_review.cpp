#include "ui/form_review.h"

#include "ui/form.h"

namespace rod::ui {

void DescribeResultsReview(Form& f, FormBuilder& b) {
  // Page "Результаты": the choice of memo above the column headers.
  const std::string results = "TabSheet5";
  b.AddRadioButton(f.RadioB_RAWRzPreview, "RadioB_RAWRzPreview", results, {8, 0, 260, 16},
                   "Показать файл результатов RAW", true);
  b.AddRadioButton(f.RadioB_ClkRzPreview, "RadioB_ClkRzPreview", results, {280, 0, 300, 16},
                   "Показать файл результатов по циклам", false);

  // The RAW viewer: the viewed cycle, the file choice and eight steps through the cycles.
  const std::string viewer = "GroupB_RawView";
  b.AddLabel(f.LabelRawViewClk, "LabelRawViewClk", viewer, {12, 18, 40, 14}, "Цикл:");
  f.LabelRawViewClkNm.bold = true;
  b.AddLabel(f.LabelRawViewClkNm, "LabelRawViewClkNm", viewer, {12, 33, 110, 22}, "?");
  b.AddButton(f.ButtonRAWOpn, "ButtonRAWOpn", viewer, {232, 27, 96, 26}, "Открыть...").enabled =
      false;
  b.AddButton(f.ButtonRAWExp, "ButtonRAWExp", viewer, {132, 27, 96, 26}, "Экспорт...").enabled =
      false;
  struct Step {
    Button* button;
    const char* name;
    const char* caption;
  };
  const Step steps[] = {
      {&f.ButtonRawViewM1000, "ButtonRawViewM1000", "<<<<"},
      {&f.ButtonRawViewM100, "ButtonRawViewM100", "<<<"},
      {&f.ButtonRawViewM10, "ButtonRawViewM10", "<<"},
      {&f.ButtonRawViewM1, "ButtonRawViewM1", "<"},
      {&f.ButtonRawViewP1, "ButtonRawViewP1", ">"},
      {&f.ButtonRawViewP10, "ButtonRawViewP10", ">>"},
      {&f.ButtonRawViewP100, "ButtonRawViewP100", ">>>"},
      {&f.ButtonRawViewP1000, "ButtonRawViewP1000", ">>>>"},
  };
  int left = 12;
  for (const Step& s : steps) {
    b.AddButton(*s.button, s.name, viewer, {left, 60, 38, 28}, s.caption).enabled = false;
    left += 40;
  }

  // Opening a cycle results file for the analysis chart.
  b.AddButton(f.BClkRzOpn, "BClkRzOpn", "GroupBClkRzOpn", {12, 27, 96, 26}, "Открыть...").enabled =
      false;
}

}  // namespace rod::ui
