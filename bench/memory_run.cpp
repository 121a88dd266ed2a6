// The resident memory of the core over a long test, in-process: the virtual instrument
// (a Li-ion cell, RAW period "Все") behind the fake socket, the application's timers on a
// virtual clock, results files on a RAM-backed file system. The link runs at its own pace
// (one DataFrame per two receive ticks) on the virtual clock, so a test of a million records
// takes seconds of CPU instead of the five minutes the protocol needs in real time.
//
//   memory_run CYCLES RECORDS_PER_CYCLE
//
// Prints, one a line: "cycle N rss_kb K" at the end of each cycle, then "records R",
// "memo_text_bytes B" (the text the two results memos hold at the end of the last cycle),
// "stored S" (records the instrument stored), "lost L" (records its full memory could not
// keep; 0 expected).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "base/number_text.h"
#include "bench_support.h"
#include "device_link/connection.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "sim/instrument.h"
#include "sim/object.h"
#include "sim/program_runner.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::bench {
namespace {

constexpr double kTickSeconds = 0.0065536;
// 152.6 records a second of simulation time at "Все": at 20 times the clock the instrument
// takes 3052 records a second, just under the link's 3300, so nothing piles up.
constexpr double kSpeed = 20;

int Run(int cycles, long recordsPerCycle) {
  ScratchDir dir("memory");
  testing::FakeHost host;
  app::MainWindow mw(host);
  testing::VirtualLoop loop(mw);
  sim::RunnerConfig runner;
  runner.speed = kSpeed;
  sim::Instrument instrument(sim::InstrumentConfig{},
                             std::make_unique<sim::ProgramRunner>(
                                 runner, std::make_unique<sim::LiIonCell>(sim::LiIonConfig{})));
  std::uint64_t lost = 0;
  instrument.SetLostObserver([&](std::uint64_t count, const sim::Record&) { lost = count; });
  host.socket.AttachInstrument(instrument, [&] { return loop.NowMs(); });

  mw.run.settingsDirectory = dir.Path().string();
  loop.Event([](app::MainWindow& w) {
    w.form.Edit_Server_IP.text = "192.0.2.7";
    w.form.CheckBoxAutoConnect.checked = true;
    link::CheckBoxAutoConnectClick(w);
  });
  for (int s = 0; s < 60 && !(mw.form.B_PrgLoadCh1.enabled && mw.form.B_Ch1File.enabled); ++s)
    loop.Advance(1000);

  // Half the cycle's records charging, half discharging, each step ended by its time.
  const std::string seconds = Fixed(static_cast<double>(recordsPerCycle) / 2 * kTickSeconds, 2);
  const std::vector<Row> rows = {{2, 1, "0.1", 0, "4.3", 0, seconds.c_str(), 0},
                                 {3, 4, "0.1", 0, "2.5", 0, seconds.c_str(), 0}};
  if (!TypeProgram(mw, rows, std::to_string(cycles))) {
    std::fprintf(stderr, "memory_run: the step editor refused the program\n");
    return 1;
  }
  mw.form.Edit_ObjName.text = "Cell";
  mw.form.ComboB_Ch1RAWPrd.itemIndex = 1;  // "Все"
  mw.form.ComboB_HdClk.itemIndex = 0;
  mw.form.CheckB_Ch1ResF.checked = true;
  host.saveAnswers.push_back((dir.Path() / "cell.txt").string());
  loop.Event(&engine::B_Ch1FileClick);
  for (int s = 0; s < 10 && !mw.form.B_Ch1Start.enabled; ++s)
    loop.Advance(200);
  if (!mw.form.B_Ch1Start.enabled) {
    std::fprintf(stderr, "memory_run: \"Пуск\" was not enabled\n");
    return 1;
  }
  loop.Event(&engine::B_Ch1StartClick);

  std::uint32_t cycle = 0;
  const double limitSeconds = 3.0 * cycles * recordsPerCycle / 3000 + 120;
  for (double t = 0; t < limitSeconds && !mw.run.rawFile.name.empty(); t += 1) {
    loop.Advance(1000);
    // The fake socket logs every byte for the tests; the application keeps none of it.
    for (auto& bytes : host.socket.received)
      bytes = {};
    host.socket.sent = {};
    const std::uint32_t now = mw.run.intake.previousCycle;
    if (mw.run.pointsTaken > 0 && now != cycle) {
      if (cycle >= 1)
        std::printf("cycle %u rss_kb %lld\n", cycle, static_cast<long long>(ResidentKb()));
      cycle = now;
    }
  }
  if (!mw.run.rawFile.name.empty()) {
    std::fprintf(stderr, "memory_run: the test did not end\n");
    return 1;
  }
  std::size_t text = 0;
  for (const ui::Memo* memo : {&mw.form.Memo_Ch1RAWRz, &mw.form.Memo_Ch1ClkRz})
    for (const std::string& line : memo->Lines())
      text += line.size() + 2;  // as in the file, with CR LF
  std::printf("cycle %u rss_kb %lld\n", cycle, static_cast<long long>(ResidentKb()));
  std::printf("records %llu\n", static_cast<unsigned long long>(mw.run.pointsTaken));
  std::printf("memo_text_bytes %zu\n", text);
  std::printf("stored %llu\n",
              static_cast<unsigned long long>(instrument.Counters().recordsStored));
  std::printf("lost %llu\n", static_cast<unsigned long long>(lost));
  return 0;
}

}  // namespace
}  // namespace rod::bench

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: memory_run CYCLES RECORDS_PER_CYCLE\n");
    return 2;
  }
  return rod::bench::Run(std::atoi(argv[1]), std::atol(argv[2]));
}
