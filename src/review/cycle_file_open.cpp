/*
 * Lets the operator pick a cycle results file, loads its lines into the cycle memo, takes the
 * object name from its second line and redraws the analysis chart.
 */
#include "review/cycle_file_open.h"

#include "app/main_window.h"
#include "app/messages.h"
#include "display/charts.h"
#include "review/line_reader.h"
#include "review/raw_rows.h"

namespace rod::review {

void BClkRzOpnClick(app::MainWindow& mw) {
  app::FileDialogRequest request;
  request.title = "Выбор файла для загрузки результатов тестирования Объекта по циклам";
  request.filter = "Результаты (*.txt)|*.txt";
  const std::string chosen = mw.host.OpenFileDialog(request);
  ui::Memo& memo = mw.form.Memo_Ch1ClkRz;
  // A cancelled dialog keeps the memo's lines and still redraws; a read failure reports and
  // returns without redrawing.
  if (!chosen.empty()) {
    int error = 0;
    auto lines = ReadLines(chosen, &error);
    if (!lines) {
      app::ShowMessage(mw, app::MessageKind::kFailure, ReadFailureText(chosen, error));
      return;
    }
    memo.SetLines(std::move(*lines));
  }
  if (memo.Lines().size() > 1) mw.shell.analysisObjectName = ObjectNameOf(memo.Lines()[1]);
  display::AnalysisRedraw(mw);
}

}  // namespace rod::review
