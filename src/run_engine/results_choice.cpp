/*
 * Handles the operator's choice of the results path: names both results files from it, ends any
 * recovery file so later records go to the results files, and saves the settings whether or not a
 * path was chosen.
 */
#include "run_engine/results_choice.h"

#include "app/main_window.h"
#include "app/messages.h"
#include "platform/text_file.h"
#include "run_engine/recovery_file.h"
#include "run_engine/results_names.h"
#include "run_engine/run_hooks.h"

namespace rod::engine {

void B_Ch1FileClick(app::MainWindow& mw) {
  RunEngine& run = mw.run;
  CloseResultsFile(run.rawFile);
  CloseResultsFile(run.cycleFile);

  app::FileDialogRequest request;
  request.title = "Выбор файла для сохранения результатов";
  request.filter = "Текстовые (*.txt)|*.txt";
  request.defaultExtension = "txt";
  const std::string chosen = mw.host.SaveFileDialog(request);
  run.rawFile.name = chosen;
  // Cancelled: with no RawFile name the point intake sends records to a recovery file.
  if (chosen.empty()) {
    run.cycleFile.name.clear();
    mw.link.receive.endHoldOff = false;
  } else {
    run.cycleFile.name = mw.form.CheckB_Ch1ResF.checked ? CycleFileNameFor(chosen) : "";
    run.rawFile.name = FirstRawFileNameFor(chosen);
    EndRecovery(run.recovery);  // records from now on belong to the results files
    // The names must outlive the idle status frames before the test starts.
    mw.link.receive.endHoldOff = true;
    // A non-empty existing RawFile only draws a warning; the names are kept.
    const auto existing = platform::ReadTextLines(run.rawFile.name);
    if (existing && !existing->empty())
      app::ShowMessage(mw, app::MessageKind::kQuestion,
                       "  ВНИМАНИЕ! Выбранный файл не пустой и содержит данные. Выберете другой "
                       "файл или имеющиеся в файле данные будут утеряны!");
    ResetRawViewer(mw);
  }
  SaveSettingsNow(mw);
}

}  // namespace rod::engine
