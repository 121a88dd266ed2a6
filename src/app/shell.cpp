#include "app/shell.h"

#include "app/layout.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/timers.h"
#include "platform/text_file.h"
#include "run_engine/results_output.h"
#include "settings/run_journal.h"
#include "settings/settings_file.h"

namespace rod::app {

namespace {

constexpr int kAnalysisRedrawAtStartMs = 1000;

// Loads a results file into its memo; false when it cannot be read.
bool ReloadMemo(ui::Memo& memo, const std::string& path) {
  auto lines = platform::ReadTextLines(path);
  if (!lines) return false;
  memo.SetLines(std::move(*lines));
  return true;
}

}  // namespace

void StartUp(MainWindow& mw, SettingsFile settings) {
  // The form and its controls exist (MainWindow's constructor); the window stays hidden
  // while it is filled. Numbers are formatted and parsed with "." whatever the locale: the
  // one number module never consults it.
  mw.form.MF.visible = false;

  bool resumed = false;
  if (settings == SettingsFile::kUse) {
    settings::LoadSettings(mw);
    // A test that was running goes on exactly where its results files stand.
    resumed = settings::RestoreRunJournal(mw);
  } else {
    // Without settings the window stays where the front end centred it.
    mw.shell.positionPending = false;
  }

  mw.shell.chartObjectName = mw.shell.analysisObjectName = mw.form.Edit_ObjName.text;

  const engine::RunEngine& run = mw.run;
  if (!run.rawFile.name.empty() && !ReloadMemo(mw.form.Memo_Ch1RAWRz, run.rawFile.name))
    ShowMessage(mw, MessageKind::kFailure, "  Не удалось загрузить файл RAW Канала №1!");
  if (!run.cycleFile.name.empty()) {
    if (!ReloadMemo(mw.form.Memo_Ch1ClkRz, run.cycleFile.name))
      ShowMessage(mw, MessageKind::kFailure,
                  "  Не удалось загрузить файл поцикловых результатов Канала №1!");
    ScheduleAnalysisRedraw(mw, kAnalysisRedrawAtStartMs);
  }

  // The PointRing starts empty unless the journal brought back the one the files go with.
  if (!resumed) engine::PointRingClear(mw.run.intake.ring);
  mw.link.receive.lastDataFrame.fill(0);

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
  settings::SaveSettings(mw);
}

void PageControlChange(MainWindow& mw) {
  const std::string& page = ui::ActivePageCaption(mw.form);
  mw.form.GroupB_RawView.visible = page == "Графики";
  mw.form.GroupBClkRzOpn.visible = page == "Анализ";
}

}  // namespace rod::app
