// Loading one cycle of a RAW results file onto the charge-discharge chart, as "Открыть..."
// of the RAW viewer does it: the file read into the RAW memo, the cycle found, its rows
// decoded and thinned into chart points (the drawing itself is not timed).
//
//   bench_raw_cycle_load write FILE ROWS [CYCLE]   writes a RawFile of one cycle (17) of ROWS rows
//   bench_raw_cycle_load time FILE RUNS    prints the median seconds of RUNS loads

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/main_window.h"
#include "platform/text_file.h"
#include "review/raw_viewer.h"
#include "run_engine/raw_layout.h"
#include "run_engine/results_header.h"

namespace {

using namespace rod;

// Only the open dialog is asked for.
class BenchHost : public app::Host {
 public:
  std::string file;
  platform::DateTimeTexts Now() override { return {"15.12.2026", "7:00:00"}; }
  std::string OpenFileDialog(const app::FileDialogRequest&) override { return file; }
  std::string SaveFileDialog(const app::FileDialogRequest&) override { return {}; }
  std::optional<ui::Colour> ColourDialog(ui::Colour) override { return std::nullopt; }
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 6; }
  std::string LocalAddress() override { return {}; }
  platform::ClientSocket& Socket() override { std::abort(); }
};

// One cycle of four steps (charge, rest, discharge, rest), a row every 0.1 s, the time
// format in seconds: what "Все" records on a long cycle.
int Write(const std::string& path, long rows, std::uint32_t cycle) {
  engine::HeaderInputs in;
  in.serverIp = "192.168.0.50";
  in.objectName = "Элемент 18650 №1";
  in.descriptions[2] = "Заряд CC 0.5А до 4.2В или 3ч";
  in.descriptions[3] = "Релаксация 5мин";
  in.descriptions[4] = "Разряд CC 0.5А до 3В или 3ч";
  in.descriptions[5] = "Релаксация 5мин";
  in.cyclesText = "100";
  in.rawPeriodText = "Все";
  in.timeFormat = engine::TimeFormat::kSeconds;
  std::vector<std::string> lines = engine::RawHeaderLines(in);
  const char* mnemonics[] = {"   CHCC", "    RLX", "  DCHCC", "    RLX"};
  const double currents[] = {500, 0, -500, 0};
  const long perStep = rows / 4;
  for (long k = 0; k < rows; ++k) {
    const long step = std::min<long>(k / perStep, 3);
    const long n = k - step * perStep;
    if (n == 0) lines.emplace_back();
    engine::RawRow r;
    r.cycle = cycle;
    r.mnemonic = mnemonics[step];
    r.seconds = 0.1 * static_cast<double>(n + 1);
    r.u = 3.0 + 1.2 * static_cast<double>(n) / static_cast<double>(perStep);
    r.currentMa = currents[step];
    r.esr = step % 2 ? 0 : 0.05;
    r.q = currents[step] * r.seconds / 3600;
    r.e = r.q * r.u;
    lines.push_back(engine::FormatRawRow(r, in.timeFormat));
  }
  return platform::WriteTextLines(path, lines) ? 0 : 1;
}

int Time(const std::string& path, int runs) {
  std::vector<double> seconds;
  std::size_t points = 0;
  for (int k = 0; k < runs; ++k) {
    BenchHost host;
    host.file = path;
    app::MainWindow mw(host);
    const auto t0 = std::chrono::steady_clock::now();
    review::ButtonRAWOpnClick(mw);
    const auto t1 = std::chrono::steady_clock::now();
    seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
    points = mw.review.plot.points.size();
  }
  if (points == 0) {
    std::fprintf(stderr, "no cycle was loaded from %s\n", path.c_str());
    return 1;
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%.6f %zu\n", seconds[seconds.size() / 2], points);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 || argc == 5 ? argv[1] : "";
  if (mode == "write")
    return Write(argv[2], std::atol(argv[3]),
                 argc == 5 ? static_cast<std::uint32_t>(std::atol(argv[4])) : 17);
  if (mode == "time") return Time(argv[2], std::max(1, std::atoi(argv[3])));
  std::fprintf(stderr, "usage: %s write FILE ROWS [CYCLE] | time FILE RUNS\n", argv[0]);
  return 2;
}
