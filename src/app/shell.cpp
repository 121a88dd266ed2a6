#include "app/shell.h"

#include "app/layout.h"
#include "app/main_window.h"
#include "run_engine/results_output.h"

namespace rod::app {

void StartUp(MainWindow& mw) {
  // The form and its controls exist (MainWindow's constructor); the window stays hidden
  // while it is filled. Numbers are formatted and parsed with "." whatever the locale: the
  // one number module never consults it.
  mw.form.MF.visible = false;

  // No settings are kept yet, so this is the start without a settings file: initial values
  // everywhere, and the window stays where the front end centred it (the default saved
  // position is only applied when settings were read).
  mw.shell.positionPending = false;

  mw.shell.chartObjectName = mw.shell.analysisObjectName = "";

  FormResize(mw);
  PageControlChange(mw);
  mw.form.MF.visible = true;
}

void FormActivate(MainWindow& mw) {
  if (!mw.shell.positionPending) return;
  mw.form.MF.top = mw.shell.savedTop;
  mw.form.MF.left = mw.shell.savedLeft;
  mw.shell.positionPending = false;
}

void FormClose(MainWindow& mw) {
  if (mw.form.CheckBoxSvMFPstn.checked) {
    mw.shell.savedTop = mw.form.MF.top;
    mw.shell.savedLeft = mw.form.MF.left;
  }
  engine::KeepPendingResultsLines(mw);
}

void PageControlChange(MainWindow& mw) {
  const std::string& page = ui::ActivePageCaption(mw.form);
  mw.form.GroupB_RawView.visible = page == "Графики";
  mw.form.GroupBClkRzOpn.visible = page == "Анализ";
}

}  // namespace rod::app
