#include "review/raw_viewer.h"

#include <algorithm>

#include "app/main_window.h"
#include "app/messages.h"
#include "base/number_text.h"
#include "display/charts.h"
#include "review/line_reader.h"
#include "review/raw_rows.h"

namespace rod::review {

namespace {

constexpr std::int64_t kSearchAttempts = 10000;
constexpr std::size_t kMinimumViewerNameChars = 17;
constexpr std::size_t kCycleNameChars = 12;  // "00000017.txt"

// Loads the file into the RAW memo; false (memo unchanged) when it cannot be read.
bool LoadRawMemo(app::MainWindow& mw, const std::string& path) {
  auto lines = ReadLines(path);
  if (!lines) return false;
  mw.form.Memo_Ch1RAWRz.SetLines(std::move(*lines));
  return true;
}

// The first cycle found in the memo by the line-cycle rule, -1 when none.
std::int64_t FirstCycleInMemo(const ui::Memo& memo) {
  LineCycles cycles;
  for (const std::string& line : memo.Lines())
    if (const std::int64_t c = cycles.Next(line); c != -1) return c;
  return -1;
}

// A stepped-to file must hold its own cycle and nothing else.
bool HoldsOnlyCycle(const ui::Memo& memo, std::int64_t cycle) {
  LineCycles cycles;
  bool any = false;
  for (const std::string& line : memo.Lines()) {
    const std::int64_t c = cycles.Next(line);
    if (c == -1) continue;
    if (c != cycle) return false;
    any = true;
  }
  return any;
}

void ClearViewedPlot(app::MainWindow& mw) {
  mw.review.plot = CyclePlot{};
  display::ChartClear(mw);
}

}  // namespace

std::string CycleFileName(const std::string& viewerFileName, std::int64_t cycle) {
  std::string digits = IntText(cycle);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return std::string(DropTrailingChars(viewerFileName, kCycleNameChars)) + digits + ".txt";
}

void ButtonRAWOpnClick(app::MainWindow& mw) {
  app::FileDialogRequest request;
  request.title = "Выбор файла для загрузки первичных данных \"RAW\"";
  request.filter = "Результаты (*.txt)|*.txt";
  const std::string chosen = mw.host.OpenFileDialog(request);
  if (chosen.empty()) return;
  ReviewState& r = mw.review;
  r.viewerFileName = chosen;
  if (!LoadRawMemo(mw, chosen))
    app::ShowMessage(mw, app::MessageKind::kFailure,
                     "  Открыть выбранный файл RAW-результатов не удалось!");
  r.viewedCycle = FirstCycleInMemo(mw.form.Memo_Ch1RAWRz);
  if (r.viewedCycle != -1) RawCycleLoad(mw, r.viewedCycle);
}

void RawViewStep(app::MainWindow& mw, std::int64_t step) {
  ReviewState& r = mw.review;
  if (step == 0 || CharCount(r.viewerFileName) < kMinimumViewerNameChars) return;
  const std::string base = r.viewerFileName;
  const std::int64_t start = r.viewedCycle;
  const std::int64_t target = std::max<std::int64_t>(start + step, 0);
  auto tryCycle = [&](std::int64_t cycle) {
    r.viewerFileName = CycleFileName(base, cycle);
    if (!LoadRawMemo(mw, r.viewerFileName)) return false;
    r.viewedCycle = cycle;
    return true;
  };
  r.viewedCycle = target;
  bool opened = tryCycle(target);
  // On in the step's direction: a downward search ends with cycle 0.
  for (std::int64_t n = 0, c = target; !opened && n < kSearchAttempts; ++n) {
    if (step < 0 && c == 0) break;
    c += step > 0 ? 1 : -1;
    opened = tryCycle(c);
  }
  // Then back from the target toward the starting cycle.
  const std::int64_t back = step > 0 ? -1 : 1;
  const std::int64_t span = step > 0 ? step : -step;
  for (std::int64_t n = 0, c = target; !opened && n < span; ++n, c += back)
    opened = tryCycle(c);
  if (!opened) {
    // Nothing opened: the memo and the chart still show the starting cycle, so the viewed
    // cycle stays there (also when the target had to be raised to 0).
    r.viewedCycle = start;
    return;
  }
  if (!HoldsOnlyCycle(mw.form.Memo_Ch1RAWRz, r.viewedCycle)) {
    ClearViewedPlot(mw);
    app::ShowMessage(mw, app::MessageKind::kFailure, "  Требуемый файл RAW-результатов поврежден!");
    return;
  }
  RawCycleLoad(mw, r.viewedCycle);
}

void ButtonRawViewM1000Click(app::MainWindow& mw) {
  RawViewStep(mw, -1000);
}
void ButtonRawViewM100Click(app::MainWindow& mw) {
  RawViewStep(mw, -100);
}
void ButtonRawViewM10Click(app::MainWindow& mw) {
  RawViewStep(mw, -10);
}
void ButtonRawViewM1Click(app::MainWindow& mw) {
  RawViewStep(mw, -1);
}
void ButtonRawViewP1Click(app::MainWindow& mw) {
  RawViewStep(mw, 1);
}
void ButtonRawViewP10Click(app::MainWindow& mw) {
  RawViewStep(mw, 10);
}
void ButtonRawViewP100Click(app::MainWindow& mw) {
  RawViewStep(mw, 100);
}
void ButtonRawViewP1000Click(app::MainWindow& mw) {
  RawViewStep(mw, 1000);
}

void RawCycleLoad(app::MainWindow& mw, std::int64_t cycle) {
  ReviewState& r = mw.review;
  r.plot = CyclePlot{};
  // The viewed cycle takes the live chart's buffer; after an early stop it stays empty and
  // the chart is not redrawn.
  display::ChartBuffer& buffer = mw.chart.buffer;
  buffer.points.clear();
  buffer.accumulatedTime = 0;
  buffer.previousStamp = 0;
  const auto& lines = mw.form.Memo_Ch1RAWRz.Lines();
  std::string& name = mw.shell.chartObjectName;
  if (lines.size() > 1) name = ObjectNameOf(lines[1]) + ".";
  name += " Цикл: " + IntText(cycle);
  auto plot = PlotRawCycle(lines, cycle);
  if (!plot) return;
  r.plot = std::move(*plot);
  for (const PlotPoint& p : r.plot.points)
    buffer.points.push_back({p.time, p.u, p.i, p.esr, 0, p.cycle});
  buffer.accumulatedTime = static_cast<float>(r.plot.accumulatedTime);
  display::ChartRedraw(mw);
}

void ResetViewer(app::MainWindow& mw) {
  mw.review.viewerFileName.clear();
  mw.review.viewedCycle = -1;
}

}  // namespace rod::review
