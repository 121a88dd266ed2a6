// The point intake and the display tick, measured in-process with Google Benchmark.
//
// BM_IntakeDataFrame: one confirmed DataFrame of 33 records (the frame and its resend in one
// read) through the receive loop into the RAW rows, the step and cycle closing and the
// memos, the files on a RAM-backed file system. A step closes every 330 records and a cycle
// (with a new RawFile) every 3300, as at the RAW period "Все".
// BM_DisplayTick: the display tick with all 40 step rows filled and a test running.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/main_window.h"
#include "bench_support.h"
#include "device_link/receive_loop.h"
#include "display/status_display.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "sim/frames.h"
#include "sim/wire.h"
#include "support/fake_host.h"

namespace rod::bench {
namespace {

constexpr int kRecordsPerStep = 330;
constexpr int kStepsPerCycle = 10;
constexpr std::size_t kFrames = 3000;

std::vector<std::uint8_t> FramePair(std::size_t index) {
  std::vector<sim::Record> records;
  for (int k = 0; k < 33; ++k) {
    const std::size_t n = index * 33 + static_cast<std::size_t>(k);
    const std::size_t step = n / kRecordsPerStep;
    const bool charge = step % 2 == 0;
    sim::Record r;
    r.mode = charge ? 0x42 : 0x48;
    r.cycle = static_cast<std::uint32_t>(1 + step / kStepsPerCycle);
    sim::SetStepTime(r, n % kRecordsPerStep);
    sim::SetVoltage(r, (charge ? 3.6 : 3.9) + (charge ? 1 : -1) * 0.001 * (n % kRecordsPerStep));
    sim::SetCurrent(r, 0.5);
    r.negativeCurrent = !charge;
    records.push_back(r);
  }
  const auto word = static_cast<std::uint16_t>(index + 1);
  sim::DataFrame first = sim::BuildDataFrame(records, static_cast<std::uint32_t>(2 * index), word);
  sim::DataFrame second = first;
  sim::SetTransmitTag(second, static_cast<std::uint32_t>(2 * index + 1));
  std::vector<std::uint8_t> pair(first.size() + second.size());
  std::copy(first.begin(), first.end(), pair.begin());
  std::copy(second.begin(), second.end(), pair.begin() + static_cast<std::ptrdiff_t>(first.size()));
  return pair;
}

// A main window with every step row filled, results files chosen and "Пуск" pressed.
struct RunningTest {
  explicit RunningTest(const char* name) : dir(name) {
    mw.run.settingsDirectory = dir.Path().string();
    mw.form.Edit_ObjName.text = "Cell";
    mw.form.ComboB_HdClk.itemIndex = 0;
    mw.form.ComboB_Ch1RAWPrd.itemIndex = 1;  // "Все"
    std::vector<Row> rows;
    for (int slot = 0; slot < 40; ++slot)
      rows.push_back(slot % 2 == 0 ? Row{slot, 1, "0.5", 0, "4.2", 0, "2", 2}
                                   : Row{slot, 4, "0.5", 0, "3", 0, "2", 2});
    ok = TypeProgram(mw, rows, "1000");
    mw.form.CheckB_Ch1ResF.checked = true;
    host.saveAnswers.push_back((dir.Path() / "cell.txt").string());
    engine::B_Ch1FileClick(mw);
    engine::B_Ch1StartClick(mw);
    host.socket.Open("192.0.2.7", 5003);
  }

  ScratchDir dir;
  testing::FakeHost host;
  app::MainWindow mw{host};
  bool ok = false;
};

void BM_IntakeDataFrame(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> frames;
  for (std::size_t i = 0; i < kFrames; ++i)
    frames.push_back(FramePair(i));
  RunningTest run("intake");
  if (!run.ok) state.SkipWithError("the step editor refused the program");
  std::size_t next = 0;
  for (auto _ : state) {
    run.host.socket.Feed(frames[next++]);
    link::ReceiveTick(run.mw);
    // The fake socket logs every byte for the tests; the application keeps none of it.
    run.host.socket.received.back().clear();
    run.host.socket.sent.clear();
  }
  const auto points = static_cast<std::int64_t>(state.iterations()) * 33;
  if (static_cast<std::int64_t>(run.mw.run.pointsTaken) != points)
    state.SkipWithError("not every record was taken");
  state.SetItemsProcessed(points);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_IntakeDataFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_DisplayTick(benchmark::State& state) {
  RunningTest run("display");
  if (!run.ok) state.SkipWithError("the step editor refused the program");
  for (std::size_t i = 0; i < 200; ++i)  // a test under way: rows in the memos and charts
    run.host.socket.Feed(FramePair(i));
  sim::StatusContent status;
  status.clockTicks = 0x200000;
  status.live.mode = 0x42;
  status.live.cycle = 1;
  status.live.voltage = sim::VoltageWord(3.7);
  status.live.current = sim::StatusCurrentWord(0.5, sim::RangeFor(0.5));
  status.storedRecords = 5000;
  const sim::StatusFrame frame = sim::BuildStatusFrame(status);
  run.host.socket.Feed(frame);
  while (run.host.socket.Waiting() > 0)
    link::ReceiveTick(run.mw);
  for (auto _ : state)
    display::TimerRdrTimer(run.mw);
}
BENCHMARK(BM_DisplayTick)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace rod::bench

BENCHMARK_MAIN();
