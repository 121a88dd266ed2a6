// The charge-discharge chart's costs: taking one point into the buffer (thinning and the
// cycle window included) over a long stream of cell cycles, and the model part of a full
// redraw of 5000 points.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_window.h"
#include "chart_stream.h"
#include "display/charts.h"
#include "support/fake_host.h"

namespace {

using rod::bench::CellCycles;

constexpr std::size_t kStreamPoints = 1000000;

void BM_ChartAddPoint(benchmark::State& state) {
  const auto stream = CellCycles(kStreamPoints);
  rod::testing::FakeHost host;
  for (auto _ : state) {
    state.PauseTiming();
    auto mw = std::make_unique<rod::app::MainWindow>(host);
    state.ResumeTiming();
    for (const auto& p : stream)
      rod::display::ChartAddPoint(*mw, p.cycle, p.mode, p.esr, p.current, p.voltage, p.seconds);
    benchmark::DoNotOptimize(mw->chart.buffer.points.data());
    state.PauseTiming();
    mw.reset();
    state.ResumeTiming();
  }
  // Time per point offered.
  state.counters["per_point"] = benchmark::Counter(
      kStreamPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChartAddPoint)->Unit(benchmark::kMillisecond);

}  // namespace
