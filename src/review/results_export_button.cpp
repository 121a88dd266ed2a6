/*
 * Exports the test whose RAW file the viewer last opened or tried. It asks for a save path in that
 * file's folder and picks BDF or spreadsheet output by the name's ending. It then runs the export
 * and reports either the failure's problem or the list of written files.
 */
#include "review/results_export_button.h"

#include <filesystem>

#include "app/main_window.h"
#include "app/messages.h"
#include "data_export/export_test.h"
#include "platform/file_open.h"

namespace rod::review {

void ButtonRAWExpClick(app::MainWindow& mw) {
  const std::string& results = mw.review.viewerFileName;
  // With no file opened there is nothing to export.
  if (results.empty()) return;
  app::FileDialogRequest request;
  request.title = "Экспорт результатов теста";
  // A name without an extension becomes a BDF file; one ending in ".csv" the spreadsheets.
  request.filter = "Battery Data Format (*.bdf.csv)|*.bdf.csv|Таблицы Excel (*.csv)|*.csv";
  request.defaultExtension = "bdf.csv";
  request.initialPath =
      platform::Utf8FromPath(platform::PathFromUtf8(results).parent_path());  // UTF-8 names
  const std::string chosen = mw.host.SaveFileDialog(request);
  if (chosen.empty()) return;
  data_export::ExportRequest e;
  e.results = results;
  e.out = chosen;
  // The double extension decides: "run.bdf.csv" gives BDF, while "run.csv" fails the 8-byte
  // ".bdf.csv" test and gives spreadsheets.
  const bool bdf = chosen.size() >= 8 && chosen.compare(chosen.size() - 8, 8, ".bdf.csv") == 0;
  e.format = bdf ? data_export::Format::kBdf : data_export::Format::kExcel;
  const data_export::ExportResult r = data_export::ExportTest(e);
  // On failure no file list is shown, only the export's own problem text.
  if (r.exitCode != 0) {
    app::ShowMessage(mw, app::MessageKind::kFailure,
                     "  Выгрузить результаты теста не удалось: " + r.problem);
    return;
  }
  std::string files;
  for (const std::string& f : r.written)
    files += "\n" + f;
  app::ShowMessage(mw, app::MessageKind::kInformation, "  Результаты теста выгружены:" + files);
}

}  // namespace rod::review
