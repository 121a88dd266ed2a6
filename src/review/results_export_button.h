#pragma once
// "Экспорт..." beside the RAW viewer's "Открыть...": the viewed test's results exported to
// the Battery Data Format or to spreadsheet files.

namespace rod::app {
struct MainWindow;
}

namespace rod::review {

void ButtonRAWExpClick(app::MainWindow& mw);

}  // namespace rod::review
