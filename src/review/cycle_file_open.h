#pragma once
// " Файл по ЦЦ ": a cycle results file opened into Memo_Ch1ClkRz for the analysis chart.

namespace rod::app {
struct MainWindow;
}

namespace rod::review {

void BClkRzOpnClick(app::MainWindow& mw);

}  // namespace rod::review
