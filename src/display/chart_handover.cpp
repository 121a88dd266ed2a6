#include "display/chart_handover.h"

#include "app/main_window.h"

namespace rod::display {

void ChartAddPoint(app::MainWindow&, std::uint32_t, std::uint8_t, double, float, float, float) {
  // The ChartBuffer takes the point here once the charge-discharge chart lands.
}

void ChartClear(app::MainWindow&) {
  // The ChartBuffer is emptied here once the charge-discharge chart lands.
}

void AnalysisRedraw(app::MainWindow&) {
  // The analysis chart re-reads Memo_Ch1ClkRz here once it lands.
}

}  // namespace rod::display
