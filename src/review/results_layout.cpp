/*
 * Sizes the results page's two memos and sets the enabled state of the review buttons. Recording
 * means a RAW file name is set in the run state. While recording, the viewer's buttons, export and
 * the cycle file's open button are all disabled. ReviewControls runs the viewer half first, then
 * the cycle-file half.
 */
#include "review/results_layout.h"

#include "app/main_window.h"
#include "base/number_text.h"

namespace rod::review {

namespace {

// Memo height is the page control's height less 59, so a 600-high page gives 541.
constexpr int kMemoHeightMargin = 59;
constexpr int kShownWidth = 830;
constexpr int kFoldedWidth = 20;

bool Recording(const app::MainWindow& mw) {
  return !mw.run.rawFile.name.empty();
}

}  // namespace

void ResultsMemoLayout(app::MainWindow& mw) {
  ui::Form& f = mw.form;
  const int height = f.PageControl.geometry.height - kMemoHeightMargin;
  f.Memo_Ch1RAWRz.geometry.height = f.Memo_Ch1ClkRz.geometry.height = height;
  // The shown memo is 830 wide and the other folds to 20; the cycle memo moves to 834 when it
  // folds beside the RAW memo. With neither radio button checked, the widths are left as they
  // were.
  if (f.RadioB_RAWRzPreview.checked) {
    f.Label_CLKNm.visible = false;
    f.Label_RAWNm.visible = true;
    f.Memo_Ch1RAWRz.geometry.width = kShownWidth;
    f.Memo_Ch1ClkRz.geometry.left = 834;
    f.Memo_Ch1ClkRz.geometry.width = kFoldedWidth;
  }
  if (f.RadioB_ClkRzPreview.checked) {
    f.Label_RAWNm.visible = false;
    f.Label_CLKNm.visible = true;
    f.Memo_Ch1RAWRz.geometry.width = kFoldedWidth;
    f.Memo_Ch1ClkRz.geometry.left = 24;
    f.Memo_Ch1ClkRz.geometry.width = kShownWidth;
  }
}

void ReviewRawViewerControls(app::MainWindow& mw) {
  ui::Form& f = mw.form;
  ui::Button* steps[] = {&f.ButtonRawViewM1000, &f.ButtonRawViewM100, &f.ButtonRawViewM10,
                         &f.ButtonRawViewM1,    &f.ButtonRawViewP1,   &f.ButtonRawViewP10,
                         &f.ButtonRawViewP100,  &f.ButtonRawViewP1000};
  // When not recording and no file has been opened, the steps keep whatever state they had.
  if (!Recording(mw)) {
    f.ButtonRAWOpn.enabled = true;
    // Export needs both a file and a cycle actually shown.
    f.ButtonRAWExp.enabled = !mw.review.viewerFileName.empty() && mw.review.viewedCycle != -1;
    // Once a file has been opened the steps stay usable.
    if (!mw.review.viewerFileName.empty())
      for (ui::Button* b : steps)
        b->enabled = true;
  } else {
    f.ButtonRAWOpn.enabled = false;
    f.ButtonRAWExp.enabled = false;
    for (ui::Button* b : steps)
      b->enabled = false;
  }
  const std::int64_t cycle = mw.review.viewedCycle;
  // No viewed cycle shows as "?".
  f.LabelRawViewClkNm.caption = cycle == -1 ? "?" : IntText(cycle);
}

void ReviewCycleFileControls(app::MainWindow& mw) {
  mw.form.BClkRzOpn.enabled = !Recording(mw);
}

void ReviewControls(app::MainWindow& mw) {
  ReviewRawViewerControls(mw);
  ReviewCycleFileControls(mw);
}

}  // namespace rod::review
