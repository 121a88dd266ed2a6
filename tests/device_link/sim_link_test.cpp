// The link against the virtual instrument, in-process: the instrument's bytes through the
// fake socket, on the virtual clock.

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "device_link/connection.h"
#include "device_link/receive_loop.h"
#include "sim/instrument.h"
#include "sim/record.h"
#include "sim/wire.h"
#include "sim_reference.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"

namespace rod::link {
namespace {

class FixedSource : public sim::RecordSource {
 public:
  explicit FixedSource(sim::LiveValues live) : live_(live) {}
  void AdvanceTo(std::int64_t, std::vector<sim::Record>&) override {}
  sim::LiveValues Live() const override { return live_; }

 private:
  sim::LiveValues live_;
};

class SimLink : public ::testing::Test {
 protected:
  void Start(sim::InstrumentConfig config, std::unique_ptr<sim::RecordSource> source = nullptr) {
    instrument = std::make_unique<sim::Instrument>(config, std::move(source));
    socket.AttachInstrument(*instrument, [this] { return loop.NowMs(); });
    mw.form.Edit_Server_IP.text = "192.0.2.7";
    mw.form.CheckBoxAutoConnect.checked = true;
  }
  // Records the application must not use (flag bits 7..5 set): the record decoder skips
  // them, nothing is taken and the AckValue stays, so these tests see the link alone.
  void QueueRecords(int n) {
    for (int i = 0; i < n; ++i) {
      sim::Record r;
      r.reservedFlags = 1;
      r.mode = 0x42;
      r.cycle = 1;
      sim::SetStepTime(r, static_cast<std::uint64_t>(i) * 10);
      sim::SetVoltage(r, 3.5 + i * 0.001);
      sim::SetCurrent(r, 0.25);
      instrument->QueueRecord(r);
    }
  }
  bool ConnectTimerOn() const { return mw.timers[app::TimerId::kTimerConnect].enabled; }
  std::size_t ReferenceFrames() const {
    std::size_t n = 0;
    for (const auto& stream : socket.received)
      n += test::DecidedValidFrames(stream);
    return n;
  }

  testing::FakeHost host;
  app::MainWindow mw{host};
  testing::VirtualLoop loop{mw};
  testing::FakeSocket& socket = host.socket;
  std::unique_ptr<sim::Instrument> instrument;
};

TEST_F(SimLink, ComesAliveAndTheStatusReachesTheDeviceStatus) {
  sim::LiveValues live;
  live.mode = 0x42;
  live.cycle = 7;
  live.voltage = sim::VoltageWord(3.7);
  live.voltageStep = sim::VoltageStepWord(0.012);
  live.current = sim::StatusCurrentWord(-0.3, sim::RangeFor(0.3));
  live.calibration = 1;
  Start(sim::InstrumentConfig{}, std::make_unique<FixedSource>(live));

  loop.Advance(1100);  // the watchdog's first tick, then the first reconnection tick
  EXPECT_EQ(socket.opens.size(), 1u);
  loop.Advance(1000);
  EXPECT_TRUE(mw.link.connection.connected);
  EXPECT_FALSE(ConnectTimerOn());

  const DeviceStatus& st = mw.link.status;
  EXPECT_EQ(st.modeCode, 0x42);
  EXPECT_EQ(st.cycle, 7u);
  EXPECT_NEAR(st.voltage, 3.7, 0.5 * 0.00015625);
  EXPECT_NEAR(st.esrVoltageStep, 0.012, 0.5 * 0.00015625);
  EXPECT_NEAR(st.current, -0.3, 0.000125);
  EXPECT_EQ(st.currentRange, sim::RangeFor(0.3));
  EXPECT_NEAR(st.esr, 0.012 / 0.3, 0.001);
  EXPECT_EQ(st.calibrationStatus, 1);
  EXPECT_EQ(st.storedRecords, 0u);
  EXPECT_DOUBLE_EQ(st.operatingHours, 1000 * 0.014913080889);
  EXPECT_EQ(mw.form.Label_OPERTime.caption, "14.9");
  // Five StatusFrames a second, about 30.5 clock ticks apart.
  EXPECT_NEAR(mw.link.receive.lastPeriod, 0.2, 0.0066);
  EXPECT_GT(st.clock, 0x100000u);
  EXPECT_EQ(mw.form.Label_DTime.caption, std::to_string(st.clock));
}

TEST_F(SimLink, DataFramesAreAcknowledgedWithTheUnchangedAckValue) {
  Start(sim::InstrumentConfig{});
  QueueRecords(70);
  loop.Advance(6000);
  ASSERT_TRUE(mw.link.connection.connected);
  EXPECT_GE(instrument->Counters().dataFramesSent, 3u);
  EXPECT_GE(mw.link.receive.confirmedFrames, 2u);  // resent with new tags, so confirmed
  // No record is taken, so nothing leaves the instrument's memory.
  EXPECT_EQ(instrument->Counters().dataFramesReleased, 0u);
  EXPECT_EQ(instrument->StoredRecords(), 70u);
  EXPECT_EQ(mw.link.status.storedRecords, 70u);
  for (const auto& s : socket.sent)
    EXPECT_EQ(s, (std::vector<std::uint8_t>{0x03, 0x00, 0x00, 0x04, 0x09, 0x13, 0x27, 0x4F}));
  EXPECT_EQ(instrument->InboundCounts().acks, socket.sent.size());
  EXPECT_EQ(instrument->InboundCounts().badFrames, 0u);
}

TEST_F(SimLink, SilentInstrumentIsDeclaredLostAndReconnected) {
  Start(sim::InstrumentConfig{});
  loop.Advance(3000);
  ASSERT_TRUE(mw.link.connection.connected);
  socket.silent = true;
  // The last frame came within the last status period.
  loop.Advance(2300);
  EXPECT_TRUE(mw.link.connection.connected);
  loop.Advance(700);
  EXPECT_FALSE(mw.link.connection.connected);
  EXPECT_TRUE(ConnectTimerOn());
  loop.Advance(2000);  // still silent: a new connection every second
  EXPECT_EQ(socket.opens.size(), 3u);
  EXPECT_EQ(socket.ConnectionNumber(), 3u);
  socket.silent = false;
  loop.Advance(300);
  EXPECT_TRUE(mw.link.connection.connected);
  EXPECT_FALSE(ConnectTimerOn());
  EXPECT_EQ(socket.opens.size(), 3u);
}

TEST_F(SimLink, WithSplitGarbageAndBadSumsNoValidFrameIsLost) {
  sim::InstrumentConfig config;
  config.seed = 7;
  config.faults.split = true;
  config.faults.garbage = true;
  config.faults.sums = true;
  Start(config);
  QueueRecords(200);
  loop.Advance(30'000);

  const sim::InstrumentCounters& c = instrument->Counters();
  ASSERT_GT(c.framesSplit, 10u);
  ASSERT_GT(c.garbageRuns, 10u);
  ASSERT_GT(c.framesCorrupted, 10u);
  EXPECT_EQ(socket.opens.size(), 1u);            // the link never looked lost
  const std::size_t taken = socket.sent.size();  // one AckFrame for each frame taken
  EXPECT_EQ(taken, ReferenceFrames());
  const std::uint64_t validSent = c.statusFramesSent + c.dataFramesSent - c.framesCorrupted;
  EXPECT_LE(taken, validSent);
  EXPECT_GE(taken + 3, validSent);  // at most the last few still on their way
}

TEST_F(SimLink, DroppedConnectionsNeverJoinTwoConnectionsBytes) {
  sim::InstrumentConfig config;
  config.seed = 3;
  config.faults.split = true;
  config.faults.garbage = true;
  config.faults.dropEveryMs = 2000;  // each connection ends in the middle of a frame
  Start(config);
  QueueRecords(100);
  loop.Advance(40'000);
  ASSERT_GE(instrument->Counters().drops, 4u);
  EXPECT_GE(socket.opens.size(), 5u);
  EXPECT_EQ(socket.sent.size(), ReferenceFrames());
  EXPECT_EQ(instrument->InboundCounts().badFrames, 0u);
}

}  // namespace
}  // namespace rod::link
