// The link over loopback TCP against rod-sim, with the real Asio socket and the timers run in
// real time by the scheduler the headless front end uses. Each test lasts a few seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <unistd.h>

#include "app/main_window.h"
#include "app/messages.h"
#include "app/timer_scheduler.h"
#include "device_link/connection.h"
#include "platform/asio_client_socket.h"
#include "sim/wire.h"
#include "sim_process.h"
#include "support/fake_host.h"

#include "../device_link/sim_reference.h"

namespace rod::link {
namespace {

// The real socket, connecting to rod-sim's port instead of the instrument's, and keeping
// what it reads (per connection) and sends.
class RecordingSocket : public platform::ClientSocket {
 public:
  explicit RecordingSocket(std::uint16_t port) : port_(port) {}
  void Open(const std::string& address, std::uint16_t port) override {
    EXPECT_EQ(port, 5003);
    const std::uint64_t before = real_.ConnectionNumber();
    real_.Open(address, port_);
    if (real_.ConnectionNumber() != before) ++opens;
  }
  std::size_t Read(std::span<std::uint8_t> out) override {
    const std::size_t n = real_.Read(out);
    received.resize(real_.ConnectionNumber());
    if (n > 0) received.back().insert(received.back().end(), out.begin(), out.begin() + n);
    return n;
  }
  void Send(std::span<const std::uint8_t> bytes) override {
    if (real_.IsOpen()) {
      sent.emplace_back(bytes.begin(), bytes.end());
      sentOn.resize(real_.ConnectionNumber());
      sentOn.back().emplace_back(bytes.begin(), bytes.end());
    }
    real_.Send(bytes);
  }
  void Close() override { real_.Close(); }
  bool IsOpen() const override { return real_.IsOpen(); }
  std::uint64_t ConnectionNumber() const override { return real_.ConnectionNumber(); }

  int opens = 0;
  std::vector<std::vector<std::uint8_t>> received;
  std::vector<std::vector<std::uint8_t>> sent;
  // The sends of each connection (index = connection number - 1).
  std::vector<std::vector<std::vector<std::uint8_t>>> sentOn;

 private:
  platform::AsioClientSocket real_;
  std::uint16_t port_;
};

class TcpHost : public testing::FakeHost {
 public:
  explicit TcpHost(std::uint16_t port) : tcp(port) {}
  platform::ClientSocket& Socket() override { return tcp; }
  RecordingSocket tcp;
};

using Bytes = std::vector<std::uint8_t>;

// Over the first connection (AckValue 0 and no DataFrame before it): the frames taken are
// the stream's valid frames, each answered by one AckFrame in order, and the AckValue moves
// only when a DataFrame confirms the one before it (same records and word, new tag); every
// other frame is answered with the AckValue as it stood. Gives the number of first
// transmissions of DataFrames seen.
int ExpectAckValueMovesOnlyOnConfirmation(const Bytes& stream, const std::vector<Bytes>& acks) {
  const std::vector<test::FoundFrame> frames = test::DecidedValidFrameList(stream);
  EXPECT_EQ(acks.size(), frames.size());
  Bytes last(sim::kDataFrameSize, 0);
  std::uint16_t ackValue = 0;
  int firstSendings = 0;
  for (std::size_t i = 0; i < std::min(acks.size(), frames.size()); ++i) {
    const auto f = stream.begin() + static_cast<std::ptrdiff_t>(frames[i].offset);
    EXPECT_EQ(acks[i].size(), sim::kAckFrameSize);
    EXPECT_TRUE(sim::AckFrameValid(acks[i]));
    const std::uint16_t word = sim::AckWord(acks[i]);
    bool confirmed = false;
    if (frames[i].length == sim::kDataFrameSize) {
      confirmed = std::equal(f, f + 497, last.begin()) &&
                  std::equal(f + 500, f + 502, last.begin() + 500) &&
                  !std::equal(f + 497, f + 500, last.begin() + 497);
      if (!std::equal(f, f + 497, last.begin())) ++firstSendings;
      std::copy(f, f + 512, last.begin());
    }
    if (confirmed) {
      const auto own = static_cast<std::uint16_t>(f[500] | (f[501] << 8));
      EXPECT_TRUE(word == ackValue || word == own) << i;
    } else {
      EXPECT_EQ(word, ackValue) << "frame " << i;
    }
    ackValue = word;
  }
  return firstSendings;
}

class LinkOverTcp : public ::testing::Test {
 protected:
  // Whatever the run engine writes for the records it takes stays in a directory of the
  // test's own.
  void SetUp() override {
    home = std::filesystem::current_path();
    work = std::filesystem::temp_directory_path() /
           ("rod-link-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
  }
  void TearDown() override {
    sim.Stop();
    std::filesystem::current_path(home);
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
  }

  void Launch(std::vector<std::string> args) {
    ASSERT_TRUE(sim.Start(ROD_SIM_PATH, args)) << "rod-sim did not start";
    host = std::make_unique<TcpHost>(sim.Port());
    mw = std::make_unique<app::MainWindow>(*host);
    mw->form.Edit_Server_IP.text = "127.0.0.1";
    mw->form.CheckBoxAutoConnect.checked = true;
    origin = std::chrono::steady_clock::now();
    scheduler.Sync(mw->timers, Now());
  }

  std::int64_t Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 origin)
        .count();
  }

  // Fires the due timers in real time until `done` holds or `ms` have passed; true if done.
  bool RunUntil(std::int64_t ms, const std::function<bool()>& done) {
    const std::int64_t end = Now() + ms;
    while (!done()) {
      const std::int64_t now = Now();
      if (now >= end) return false;
      scheduler.Sync(mw->timers, now);
      const auto due = scheduler.Next();
      if (due && due->atMs <= now) {
        scheduler.Fired(due->id, now);
        const std::size_t acks = host->tcp.sent.size();
        app::FireTimer(*mw, due->id);
        if (host->tcp.sent.size() != acks) lastFrameMs = Now();
        while (app::TakeMessageToShow(*mw))
          app::MessageClosed(*mw);
        continue;
      }
      sim.DrainOutput();
      const std::int64_t wake = due ? std::min(due->atMs, end) : end;
      if (wake > now) std::this_thread::sleep_for(std::chrono::milliseconds(wake - now));
    }
    return true;
  }
  void RunFor(std::int64_t ms) {
    RunUntil(ms, [] { return false; });
  }

  bool Connected() const { return mw->link.connection.connected; }
  bool ConnectTimerOn() const { return mw->timers[app::TimerId::kTimerConnect].enabled; }

  std::filesystem::path home, work;
  testing::SimProcess sim;
  std::unique_ptr<TcpHost> host;
  std::unique_ptr<app::MainWindow> mw;
  app::TimerScheduler scheduler;
  std::chrono::steady_clock::time_point origin;
  std::int64_t lastFrameMs = 0;
};

TEST_F(LinkOverTcp, AliveAcknowledgedLostWhenStoppedAndBackWhenContinued) {
  Launch({"--status-period", "100", "--records-per-second", "20"});
  // The watchdog's first tick declares the link lost, the first reconnection tick connects.
  ASSERT_TRUE(RunUntil(3000, [&] { return Connected(); }));
  EXPECT_FALSE(ConnectTimerOn());
  ASSERT_TRUE(RunUntil(3000, [&] {
    return mw->link.receive.confirmedFrames >= 1 && mw->link.receive.lastPeriod > 0;
  }));

  const DeviceStatus& st = mw->link.status;
  EXPECT_EQ(st.modeCode, 0x42);  // rod-sim's demo program starts with a charge
  EXPECT_GE(st.peakRecords, st.storedRecords);
  EXPECT_DOUBLE_EQ(st.operatingHours, 1000 * 0.014913080889);  // rod-sim's start count
  EXPECT_EQ(mw->form.Label_OPERTime.caption, "14.9");
  EXPECT_NEAR(mw->link.receive.lastPeriod, 0.1, 0.0066);
  // Every frame answered; a DataFrame sent for the first time leaves the AckValue as it was.
  ASSERT_FALSE(host->tcp.sentOn.empty());
  EXPECT_GE(ExpectAckValueMovesOnlyOnConfirmation(host->tcp.received[0], host->tcp.sentOn[0]), 1);

  sim.Pause();
  const std::int64_t stopped = Now();
  ASSERT_TRUE(RunUntil(5000, [&] { return !Connected(); }));
  const std::int64_t silence = Now() - lastFrameMs;
  EXPECT_GE(silence, 2500 - 5);  // both clocks are whole milliseconds, read at different instants
  EXPECT_LE(silence, 3500);      // 2.6 s on an idle machine
  EXPECT_LE(lastFrameMs, stopped + 200);  // bytes already on their way are still read
  EXPECT_TRUE(ConnectTimerOn());
  EXPECT_EQ(mw->link.receive.previousClock, 0);

  RunFor(1500);  // a reconnection attempt while it is stopped
  const int opensWhileStopped = host->tcp.opens;
  EXPECT_GE(opensWhileStopped, 2);
  sim.Resume();
  ASSERT_TRUE(RunUntil(3000, [&] { return Connected(); }));
  EXPECT_FALSE(ConnectTimerOn());
  EXPECT_EQ(mw->link.connection.attempts, 0);
}

TEST_F(LinkOverTcp, WithSplitGarbageAndBadSumsNoValidFrameIsLost) {
  Launch({"--status-period", "20", "--records-per-second", "100", "--faults", "split,garbage,sums",
          "--seed", "11"});
  ASSERT_TRUE(RunUntil(3000, [&] { return Connected(); }));
  RunFor(3000);
  EXPECT_EQ(host->tcp.opens, 1);  // never judged lost
  std::size_t reference = 0;
  for (const auto& stream : host->tcp.received)
    reference += test::DecidedValidFrames(stream);
  EXPECT_GT(reference, 100u);
  EXPECT_EQ(host->tcp.sent.size(), reference);  // one AckFrame for each frame taken
  ExpectAckValueMovesOnlyOnConfirmation(host->tcp.received[0], host->tcp.sentOn[0]);
  EXPECT_GE(mw->link.receive.confirmedFrames, 1u);
}

}  // namespace
}  // namespace rod::link
