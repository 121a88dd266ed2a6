// rod-sim: the virtual instrument on TCP. One thread, one event loop (server.h); the
// Instrument does all the protocol work.

#include <asio.hpp>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/instrument.h"
#include "sim/options.h"
#include "sim/program_runner.h"
#include "sim/recorder.h"
#include "sim/server.h"

namespace {

using asio::ip::tcp;
using rod::sim::Instrument;

// About 50 ms of work: a clock that jumped (the process was stopped) is caught up in slices.
constexpr std::uint64_t kMaxTicksPerCall = 1 << 20;

// A Recorder produces records at a set rate on its own. Every other kind wraps an electrical
// object, which defaults to the Li-ion cell, in a ProgramRunner paced by speed and limited to
// kMaxTicksPerCall per call.
std::unique_ptr<rod::sim::RecordSource> MakeSource(const rod::sim::SimOptions& options) {
  using rod::sim::ObjectKind;
  if (options.object == ObjectKind::kRecorder) {
    rod::sim::RecorderConfig recorder;
    recorder.recordsPerSecond = options.recordsPerSecond;
    return std::make_unique<rod::sim::Recorder>(recorder);
  }
  std::unique_ptr<rod::sim::Object> object;
  switch (options.object) {
    case ObjectKind::kSupercap:
      object = std::make_unique<rod::sim::Supercapacitor>(options.supercap);
      break;
    case ObjectKind::kResistor:
      object = std::make_unique<rod::sim::Resistor>(options.resistor);
      break;
    default:
      object = std::make_unique<rod::sim::LiIonCell>(options.liion);
      break;
  }
  rod::sim::RunnerConfig runner;
  runner.speed = options.speed;
  runner.changeVolts = options.changeMv / 1000;
  runner.errors = rod::sim::DefaultErrors(options.errors);
  runner.log = [](const std::string& text) { std::cerr << "rod-sim: " << text << "\n"; };
  runner.maxTicksPerCall = kMaxTicksPerCall;
  return std::make_unique<rod::sim::ProgramRunner>(runner, std::move(object));
}

}  // namespace

int main(int argc, char** argv) {
  // The views point into argv, which lives for the whole run.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const rod::sim::ParsedOptions parsed = rod::sim::ParseOptions(args);
  if (!parsed.options) {
    std::cerr << "rod-sim: " << parsed.error << "\n" << rod::sim::Usage();
    // Exit code 2 is for command-line mistakes and 1 for failures at run time.
    return 2;
  }
  const rod::sim::SimOptions& options = *parsed.options;
  // Help is honoured only after the rest of the command line has parsed.
  if (options.help) {
    std::cout << rod::sim::Usage();
    return 0;
  }

  asio::error_code addressError;
  const asio::ip::address address = asio::ip::make_address(options.bind, addressError);
  if (addressError) {
    std::cerr << "rod-sim: bad bind address '" << options.bind << "'\n" << rod::sim::Usage();
    return 2;
  }

  std::ofstream truthFile;
  if (!options.truthPath.empty()) {
    // The file is truncated and gets its header at once, so each run starts a new file; the
    // observers then add one line for each record as it enters memory.
    truthFile.open(options.truthPath, std::ios::out | std::ios::trunc);
    if (!truthFile) {
      std::cerr << "rod-sim: cannot write the truth file '" << options.truthPath << "'\n";
      return 1;
    }
    truthFile << rod::sim::TruthHeader() << '\n';
  }

  rod::sim::InstrumentConfig config;
  config.statusPeriodMs = options.statusPeriodMs;
  config.seed = options.seed;
  config.faults = options.faults;
  Instrument instrument(config, MakeSource(options));
  if (truthFile.is_open()) {
    // The observers hold truthFile by reference; it is declared before the instrument, so it is
    // destroyed after it.
    instrument.SetRecordObserver([&truthFile](std::uint64_t sequence, const rod::sim::Record& r) {
      truthFile << rod::sim::TruthLine(sequence, r) << '\n';
    });
    // Records the full memory could not take never reach the application; they are written
    // as comments, so the file still shows every record the instrument produced.
    instrument.SetLostObserver([&truthFile](std::uint64_t, const rod::sim::Record& r) {
      truthFile << "# lost " << rod::sim::TruthLine(0, r) << '\n';
    });
  }
  instrument.SetLog([](const std::string& text) { std::cerr << "rod-sim: " << text << "\n"; });

  asio::io_context io;
  // Server sits in an optional so that its construction, which throws when it cannot listen, can
  // go inside the try while the object outlives that block.
  std::optional<rod::sim::Server> server;
  try {
    // The server gets the truth file only when one is open, and null otherwise.
    server.emplace(io, tcp::endpoint(address, options.port), instrument,
                   truthFile.is_open() ? &truthFile : nullptr);
  } catch (const std::system_error& error) {
    std::cerr << "rod-sim: cannot listen on " << options.bind << ":" << options.port << ": "
              << error.what() << "\n";
    return 1;
  }
  asio::signal_set signals(io, SIGINT, SIGTERM);
  // SIGINT or SIGTERM stops the server and then the loop; an error result, as when the wait is
  // cancelled, does nothing.
  signals.async_wait([&](asio::error_code error, int) {
    if (error) return;
    std::cerr << "rod-sim: stopping\n";
    server->Stop();
    // Whatever might still be pending, the process ends now.
    io.stop();
  });
  std::cerr << "rod-sim: listening on " << server->Endpoint() << "\n";
  server->Start();
  // run returns once io.stop is called or no work is left; everything after this happens on the
  // way out.
  io.run();
  // Flushing before the summary makes sure every record line reaches the file.
  if (truthFile.is_open()) truthFile.flush();
  // What the link went through, for soak runs and anyone reading the log.
  const rod::sim::InstrumentCounters& c = instrument.Counters();
  // These counters sum up the whole run, across all connections.
  std::cerr << "rod-sim: records stored " << c.recordsStored << ", released " << c.recordsReleased
            << ", lost " << c.recordsLost << "; data frames sent " << c.dataFramesSent
            << ", released " << c.dataFramesReleased << "; faults: frames split " << c.framesSplit
            << ", garbage runs " << c.garbageRuns << ", frames corrupted " << c.framesCorrupted
            << ", connections dropped " << c.drops << "\n";
  return 0;
}
