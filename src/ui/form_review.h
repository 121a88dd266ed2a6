#pragma once
// The results review controls: which results memo the "Результаты" page shows, the RAW
// viewer's group beside the control panel (page "Графики") and the opening of a cycle
// results file beside it (page "Анализ").

#include "ui/controls.h"
#include "ui/form_description.h"

namespace rod::ui {

struct ResultsReviewControls {
  // Page "Результаты": the memo shown under the column header.
  ui::RadioButton RadioB_RAWRzPreview;  // "Показать файл результатов RAW"
  ui::RadioButton RadioB_ClkRzPreview;  // "Показать файл результатов по циклам"

  // In GroupB_RawView.
  ui::Label LabelRawViewClk;  // "Цикл:"
  ui::Label LabelRawViewClkNm;
  ui::Button ButtonRawViewM1000, ButtonRawViewM100, ButtonRawViewM10, ButtonRawViewM1;
  ui::Button ButtonRawViewP1, ButtonRawViewP10, ButtonRawViewP100, ButtonRawViewP1000;
  ui::Button ButtonRAWOpn;  // "Открыть..."
  ui::Button ButtonRAWExp;  // "Экспорт..."

  // In GroupBClkRzOpn.
  ui::Button BClkRzOpn;  // "Открыть..."
};

struct Form;
// Describes the review controls (after the two groups and the results page).
void DescribeResultsReview(Form& f, FormBuilder& b);

}  // namespace rod::ui
