#include "app/main_window.h"
#include "display/charts.h"

namespace rod::display {

namespace {

constexpr float kWindowShrink = 0.8f;
constexpr int kRedrawDelayMs = 500;

// Keeps only the previous and the current cycle when a point of a later cycle arrives. The
// kept points start at time 0; a buffer with nothing kept restarts from the new point's own
// time stamp.
void ShiftCycleWindow(ChartBuffer& b, std::uint32_t cycle) {
  auto& pts = b.points;
  if (pts.empty() || !(cycle > pts.front().cycle + 1u)) return;
  std::size_t j = pts.size();
  while (j > 0 && pts[j - 1].cycle >= cycle - 1u)
    --j;
  b.minimumStep *= kWindowShrink;
  if (j == pts.size()) {
    pts.clear();
    b.accumulatedTime = b.lastStoredTime = 0;
    b.previousStamp = kNoTimeStamp;
    return;
  }
  const float origin = pts[j].time;
  pts.erase(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(j));
  for (ChartPoint& p : pts)
    p.time -= origin;
  b.accumulatedTime -= origin;
  b.lastStoredTime = pts.back().time;
}

// Halves runs of equal mode: the first point stays, then every other point of a run goes;
// the newest point always stays.
void Thin(ChartBuffer& b) {
  b.minimumStep *= 2.0f;
  auto& pts = b.points;
  const std::size_t n = pts.size();
  std::size_t out = 1;
  std::size_t s = 0;
  while (s + 1 < n) {
    s += (s + 2 < n && pts[s + 2].mode == pts[s].mode) ? 2 : 1;
    pts[out++] = pts[s];
  }
  pts.resize(out);
}

}  // namespace

bool ChartBufferAdd(ChartBuffer& b, std::uint32_t cycle, std::uint8_t mode, double esr,
                    float current, float voltage, float seconds) {
  ShiftCycleWindow(b, cycle);

  float increment = seconds - b.previousStamp;
  b.previousStamp = seconds;
  if (increment < 0) increment = seconds;  // the time stamp has started again: a new step
  b.accumulatedTime += increment;

  auto& pts = b.points;
  const bool store = pts.empty() || b.accumulatedTime > b.lastStoredTime + b.minimumStep ||
                     mode != pts.back().mode;
  if (!store) return false;
  b.lastStoredTime = b.accumulatedTime;
  pts.push_back({b.accumulatedTime, voltage, current, esr, mode, cycle});
  if (pts.size() >= kChartCapacity) Thin(b);
  return true;
}

void ChartBufferClear(ChartBuffer& b) {
  b.points.clear();
  b.accumulatedTime = b.lastStoredTime = 0;
  b.previousStamp = kNoTimeStamp;
  b.minimumStep = kStartTimeStep;
}

void ChartAddPoint(app::MainWindow& mw, std::uint32_t cycle, std::uint8_t mode, double esr,
                   float current, float voltage, float seconds) {
  if (ChartBufferAdd(mw.chart.buffer, cycle, mode, esr, current, voltage, seconds))
    app::ScheduleChartRedraw(mw, kRedrawDelayMs);
}

void ChartClear(app::MainWindow& mw) {
  ChartBufferClear(mw.chart.buffer);
  mw.form.ChartCHDCH.leftSeries.Clear();
  mw.form.ChartCHDCH.rightSeries.Clear();
}

}  // namespace rod::display
