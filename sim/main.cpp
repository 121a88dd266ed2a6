// rod-sim: the virtual instrument on TCP. One thread, one event loop; the Instrument does all
// the protocol work and this file only moves bytes and time.

#include <asio.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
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

namespace {

using asio::ip::tcp;
using rod::sim::Instrument;

// A client that stops reading would otherwise make the queue grow without end.
constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;
constexpr auto kTick = std::chrono::milliseconds(5);  // as often as the application reads
// About 50 ms of work: a clock that jumped (the process was stopped) is caught up in slices.
constexpr std::uint64_t kMaxTicksPerCall = 1 << 20;

class Server {
 public:
  Server(asio::io_context& io, tcp::endpoint endpoint, Instrument& instrument, std::ofstream* truth)
      : acceptor_(io, endpoint),
        tick_(io),
        instrument_(instrument),
        truth_(truth),
        start_(std::chrono::steady_clock::now()) {}

  tcp::endpoint Endpoint() const { return acceptor_.local_endpoint(); }

  void Start() {
    Accept();
    Tick();
  }

  void Stop() {
    asio::error_code ignored;
    acceptor_.close(ignored);
    tick_.cancel();
    if (client_) client_->close(ignored);
    client_.reset();
  }

 private:
  std::int64_t NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

  void Accept() {
    acceptor_.async_accept([this](asio::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
      if (!error) Connect(std::move(socket));
      Accept();
    });
  }

  void Connect(tcp::socket socket) {
    // One client at a time; a new connection supersedes the old one, so an application that
    // reconnects is never locked out by a half-dead earlier connection.
    if (client_) Disconnect("superseded by a new connection");
    asio::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    std::cerr << "rod-sim: client " << socket.remote_endpoint(ignored) << " connected\n";
    client_ = std::make_shared<tcp::socket>(std::move(socket));
    queue_.clear();
    queued_bytes_ = 0;
    instrument_.AdvanceTo(NowMs());
    instrument_.OnConnected();
    Read(client_);
    Pump();
  }

  void Disconnect(const char* why) {
    if (!client_) return;
    std::cerr << "rod-sim: client disconnected (" << why << ")\n";
    asio::error_code ignored;
    client_->shutdown(tcp::socket::shutdown_both, ignored);
    client_->close(ignored);
    client_.reset();
    queue_.clear();
    queued_bytes_ = 0;
    instrument_.OnDisconnected();
  }

  void Read(const std::shared_ptr<tcp::socket>& socket) {
    socket->async_read_some(
        asio::buffer(read_buffer_), [this, socket](asio::error_code error, std::size_t count) {
          if (socket != client_) return;  // an older connection
          if (error) {
            Disconnect(error == asio::error::eof ? "closed by the client" : "read failed");
            return;
          }
          instrument_.AdvanceTo(NowMs());
          instrument_.Receive(std::span(read_buffer_.data(), count));
          Pump();
          Read(socket);
        });
  }

  void Tick() {
    tick_.expires_after(kTick);
    tick_.async_wait([this](asio::error_code error) {
      if (error) return;
      Pump();
      if (truth_) truth_->flush();
      Tick();
    });
  }

  // Moves the instrument to now and writes what it gives.
  void Pump() {
    instrument_.AdvanceTo(NowMs());
    for (std::vector<std::uint8_t>& chunk : instrument_.TakeWrites()) {
      if (!client_) continue;
      queued_bytes_ += chunk.size();
      queue_.push_back(std::move(chunk));
    }
    if (client_ && queued_bytes_ > kMaxQueuedBytes) {
      Disconnect("client stopped reading");
      return;
    }
    Write();
  }

  void Write() {
    if (!client_ || writing_) return;
    if (queue_.empty()) {
      if (instrument_.WantsDisconnect()) Disconnect("drop fault");
      return;
    }
    writing_ = true;
    // The chunk being written is owned by the write itself, so a disconnection that clears
    // the queue meanwhile cannot pull the bytes from under it.
    auto chunk = std::make_shared<std::vector<std::uint8_t>>(std::move(queue_.front()));
    queue_.pop_front();
    queued_bytes_ -= chunk->size();
    // Each chunk goes out in its own write, as the instrument cut them.
    asio::async_write(*client_, asio::buffer(*chunk),
                      [this, chunk, socket = client_](asio::error_code error, std::size_t) {
                        writing_ = false;
                        if (socket == client_ && error) {
                          Disconnect("write failed");
                          return;
                        }
                        Write();  // the rest, for this client or a newer one
                      });
  }

  tcp::acceptor acceptor_;
  asio::steady_timer tick_;
  Instrument& instrument_;
  std::ofstream* truth_;
  std::chrono::steady_clock::time_point start_;
  std::shared_ptr<tcp::socket> client_;
  std::array<std::uint8_t, 8192> read_buffer_{};
  std::deque<std::vector<std::uint8_t>> queue_;
  std::size_t queued_bytes_ = 0;
  bool writing_ = false;
};

std::unique_ptr<rod::sim::RecordSource> MakeSource(const rod::sim::SimOptions& options) {
  using rod::sim::ObjectKind;
  if (options.object == ObjectKind::kRecorder) {
    rod::sim::RecorderConfig recorder;
    recorder.records_per_second = options.records_per_second;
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
  runner.change_volts = options.change_mv / 1000;
  runner.errors = rod::sim::DefaultErrors(options.errors);
  runner.log = [](const std::string& text) { std::cerr << "rod-sim: " << text << "\n"; };
  runner.max_ticks_per_call = kMaxTicksPerCall;
  return std::make_unique<rod::sim::ProgramRunner>(runner, std::move(object));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const rod::sim::ParsedOptions parsed = rod::sim::ParseOptions(args);
  if (!parsed.options) {
    std::cerr << "rod-sim: " << parsed.error << "\n" << rod::sim::Usage();
    return 2;
  }
  const rod::sim::SimOptions& options = *parsed.options;
  if (options.help) {
    std::cout << rod::sim::Usage();
    return 0;
  }

  asio::error_code address_error;
  const asio::ip::address address = asio::ip::make_address(options.bind, address_error);
  if (address_error) {
    std::cerr << "rod-sim: bad bind address '" << options.bind << "'\n" << rod::sim::Usage();
    return 2;
  }

  std::ofstream truth_file;
  if (!options.truth_path.empty()) {
    truth_file.open(options.truth_path, std::ios::out | std::ios::trunc);
    if (!truth_file) {
      std::cerr << "rod-sim: cannot write the truth file '" << options.truth_path << "'\n";
      return 1;
    }
    truth_file << rod::sim::TruthHeader() << '\n';
  }

  rod::sim::InstrumentConfig config;
  config.status_period_ms = options.status_period_ms;
  config.seed = options.seed;
  config.faults = options.faults;
  Instrument instrument(config, MakeSource(options));
  if (truth_file.is_open()) {
    instrument.SetRecordObserver([&truth_file](std::uint64_t sequence, const rod::sim::Record& r) {
      truth_file << rod::sim::TruthLine(sequence, r) << '\n';
    });
    // Records the full memory could not take never reach the application; they are written
    // as comments, so the file still shows every record the instrument produced.
    instrument.SetLostObserver([&truth_file](std::uint64_t, const rod::sim::Record& r) {
      truth_file << "# lost " << rod::sim::TruthLine(0, r) << '\n';
    });
  }
  instrument.SetLog([](const std::string& text) { std::cerr << "rod-sim: " << text << "\n"; });

  asio::io_context io;
  std::optional<Server> server;
  try {
    server.emplace(io, tcp::endpoint(address, options.port), instrument,
                   truth_file.is_open() ? &truth_file : nullptr);
  } catch (const std::system_error& error) {
    std::cerr << "rod-sim: cannot listen on " << options.bind << ":" << options.port << ": "
              << error.what() << "\n";
    return 1;
  }
  asio::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([&](asio::error_code error, int) {
    if (error) return;
    std::cerr << "rod-sim: stopping\n";
    server->Stop();
  });
  std::cerr << "rod-sim: listening on " << server->Endpoint() << "\n";
  server->Start();
  io.run();
  if (truth_file.is_open()) truth_file.flush();
  // What the link went through, for soak runs and anyone reading the log.
  const rod::sim::InstrumentCounters& c = instrument.Counters();
  std::cerr << "rod-sim: records stored " << c.records_stored << ", released " << c.records_released
            << ", lost " << c.records_lost << "; data frames sent " << c.data_frames_sent
            << ", released " << c.data_frames_released << "; faults: frames split "
            << c.frames_split << ", garbage runs " << c.garbage_runs << ", frames corrupted "
            << c.frames_corrupted << ", connections dropped " << c.drops << "\n";
  return 0;
}
