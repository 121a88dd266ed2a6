// A RAW results file of any content opened in the RAW viewer ("Открыть..."): read into the
// memo, its first cycle put on the charge-discharge chart and redrawn in each chart kind; then
// a step of +1 to the next cycle's file (the same content under the next cycle's name), which
// the viewer checks to hold only that cycle before it loads it.

#include <cstdint>
#include <fstream>

#include "display/chart_kinds.h"
#include "display/charts.h"
#include "fresh_window.h"
#include "review/raw_viewer.h"
#include "scratch_directory.h"

namespace {

void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void RedrawInEachKind(rod::app::MainWindow& mw) {
  for (int kind = 0; kind < rod::display::kChartKindCount; ++kind) {
    mw.form.ComboBChartCHDCH.itemIndex = kind;
    rod::display::ChartApplySettings(mw);  // redraws: the kind has changed
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& scratch = rod::fuzz::ScratchDirectory();
  const auto first = scratch / "cell-00000001.txt";
  Write(first, data, size);
  Write(scratch / "cell-00000002.txt", data, size);
  static rod::fuzz::FreshWindow window;
  rod::app::MainWindow& mw = window.Get();
  window.host.openAnswers.push_back(first.string());
  rod::review::ButtonRAWOpnClick(mw);
  RedrawInEachKind(mw);
  // Only the file of cycle 2 is there, so the search stops at once for a file of cycle 1;
  // other cycles search (at most 10000 names) and fall back, which costs time, not coverage.
  if (mw.review.viewedCycle == 1) {
    rod::review::ButtonRawViewP1Click(mw);
    RedrawInEachKind(mw);
  }
  rod::fuzz::ClearScratchDirectory();
  return 0;
}
