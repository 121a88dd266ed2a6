// A full redraw of the charge-discharge chart with 5000 points: the model rebuilds both
// series, the QCustomPlot widget takes them and replots (offscreen).

#include <benchmark/benchmark.h>

#include <qcustomplot.h>
#include <QApplication>

#include "app/main_window.h"
#include "chart_stream.h"
#include "display/charts.h"
#include "display/status_display.h"
#include "qt/chart_view.h"
#include "qt/window_style.h"
#include "support/fake_host.h"

namespace {

void Fill(rod::app::MainWindow& mw) {
  // 5000 points of one charge and discharge, as the buffer holds them before thinning.
  const auto stream = rod::bench::CellCycles(69000);
  auto& points = mw.chart.buffer.points;
  float time = 0;
  // Every 13th of 69000 stream points gives at most 5308 candidates, and the loop stops once the
  // buffer reaches kChartCapacity.
  for (std::size_t k = 0; k < stream.size() && points.size() < rod::display::kChartCapacity;
       k += 13) {
    const auto& p = stream[k];
    // 2.6 s is 13 stream periods of 0.2 s, so time keeps rising across steps even though each
    // step's own seconds restart at 0.
    time += 2.6f;
    points.push_back({time, p.voltage, p.current, p.esr, p.mode, p.cycle});
  }
}

void BM_ChartRedraw(benchmark::State& state) {
  rod::testing::FakeHost host;
  rod::app::MainWindow mw{host};
  Fill(mw);
  auto& f = mw.form;
  f.EditChartCHDCHUMin.text = "2.5";
  f.EditChartCHDCHUMax.text = "4.5";
  f.EditChartCHDCHIMin.text = "-300";
  f.EditChartCHDCHIMax.text = "300";
  // Arg(0) and Arg(1) below run the redraw with markers off and on.
  f.CheckB_ChrtPnts.checked = state.range(0) != 0;
  // Runs once before the timed loop, so its cost stays out of the measurement.
  rod::display::TimerRdrTimer(mw);

  // The view has no parent, so it is deleted by hand after the loop.
  QCustomPlot* plot = rod::qt::CreateChartView(nullptr);
  plot->resize(f.ChartCHDCH.geometry.width, f.ChartCHDCH.geometry.height);
  rod::qt::ChartMirror mirror;
  for (auto _ : state) {
    rod::display::ChartRedraw(mw);
    rod::qt::SyncChartView(plot, f.ChartCHDCH, mirror);
    // rpImmediateRefresh repaints during the call instead of queueing a repaint, so each iteration
    // includes the drawing.
    plot->replot(QCustomPlot::rpImmediateRefresh);
  }
  // Reports the left series size after the last redraw.
  state.counters["points"] = static_cast<double>(f.ChartCHDCH.leftSeries.Points().size());
  delete plot;
}
BENCHMARK(BM_ChartRedraw)->ArgName("markers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChartRedrawModel(benchmark::State& state) {
  rod::testing::FakeHost host;
  rod::app::MainWindow mw{host};
  Fill(mw);
  for (auto _ : state) {
    rod::display::ChartRedraw(mw);
    // Keeps the rebuilt series from being treated as unused and optimised away.
    benchmark::DoNotOptimize(mw.form.ChartCHDCH.leftSeries.Points().data());
  }
}
BENCHMARK(BM_ChartRedrawModel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Defaults to the offscreen platform so the benchmark runs without a display, while an explicit
  // QT_QPA_PLATFORM still wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The QApplication exists before any benchmark creates a widget.
  QApplication application(argc, argv);
  rod::qt::ApplyWindowStyle(application);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
