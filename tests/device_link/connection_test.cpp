#include "device_link/connection.h"

#include <gtest/gtest.h>

#include "link_fixture.h"

namespace rod::link {
namespace {

using test::StatusAt;

class Supervision : public test::LinkTest {
 protected:
  bool ConnectTimerOn() const { return mw.timers[app::TimerId::kTimerConnect].enabled; }
  void Auto(bool on) {
    mw.form.Edit_Server_IP.text = "192.0.2.7";
    mw.form.CheckBoxAutoConnect.checked = on;
    loop.Event(CheckBoxAutoConnectClick);
  }
  // The instrument sends a StatusFrame now; the next receive tick takes it.
  void SendStatus() {
    socket.Feed(StatusAt(++clock_));
    loop.Advance(5);
  }
  std::uint64_t clock_ = 1000;
};

TEST_F(Supervision, StartUpWithAutoConnectMakesTheFirstConnection) {
  Auto(true);
  EXPECT_FALSE(connection.connected);
  loop.Advance(100);  // the watchdog starts at its limit: the first tick declares loss
  EXPECT_TRUE(ConnectTimerOn());
  EXPECT_TRUE(socket.opens.empty());
  loop.Advance(1000);  // the first reconnection tick opens the socket
  ASSERT_EQ(socket.opens.size(), 1u);
  EXPECT_EQ(socket.opens[0].address, "192.0.2.7");
  EXPECT_EQ(socket.opens[0].port, 5003);
  SendStatus();
  EXPECT_TRUE(connection.connected);
  EXPECT_FALSE(ConnectTimerOn());
  loop.Advance(2000);
  EXPECT_EQ(socket.opens.size(), 1u);
}

TEST_F(Supervision, LinkIsLostAbout2500MsAfterTheLastValidFrame) {
  Auto(true);
  loop.Advance(1100);
  SendStatus();  // taken at 1105 ms
  ASSERT_TRUE(connection.connected);
  const std::int64_t last = loop.NowMs();
  // Garbage and broken frames do not keep the link alive.
  test::Bytes broken = StatusAt(5000);
  broken[40] ^= 1;
  socket.Feed(broken);
  loop.Advance(2500);
  EXPECT_TRUE(connection.connected) << loop.NowMs() - last;
  EXPECT_FALSE(ConnectTimerOn());
  loop.Advance(100);  // 25 counted ticks and one more
  EXPECT_FALSE(connection.connected) << loop.NowMs() - last;
  EXPECT_TRUE(ConnectTimerOn());
  EXPECT_EQ(rx.previousClock, 0);
  EXPECT_EQ(rx.ackValue, 0);
}

TEST_F(Supervision, AStallCountsAsOneWatchdogTickNotAsTheTicksItMissed) {
  Auto(true);
  loop.Advance(1100);
  SendStatus();
  ASSERT_TRUE(connection.connected);
  // The process is held up for a second while a StatusFrame arrives; the first receive tick
  // after it takes the frame, then the watchdog ticks once for the whole stall.
  socket.Feed(StatusAt(++clock_));
  loop.Stall(1000);
  loop.Advance(0);
  ASSERT_EQ(socket.Waiting(), 0u);
  const std::int64_t last = loop.NowMs();
  EXPECT_EQ(connection.watchdogCount, 1);
  loop.Advance(2350);
  EXPECT_TRUE(connection.connected) << loop.NowMs() - last;
  loop.Advance(150);
  EXPECT_FALSE(connection.connected) << loop.NowMs() - last;
}

TEST_F(Supervision, LossZeroesTheClockAndAckValueAndTheNextFrameRestoresTheLink) {
  Auto(true);
  loop.Advance(1100);
  clock_ = 90000;
  SendStatus();
  rx.ackValue = 0x2222;
  loop.Advance(3000);
  ASSERT_FALSE(connection.connected);
  EXPECT_EQ(rx.ackValue, 0);
  // The instrument was restarted: its clock is lower, and the frame is still decoded.
  clock_ = 10;
  loop.Advance(1000);  // a reconnection tick reopens
  SendStatus();
  EXPECT_TRUE(connection.connected);
  EXPECT_EQ(status.clock, 11u);
  EXPECT_FALSE(ConnectTimerOn());
  EXPECT_EQ(connection.attempts, 0);
  EXPECT_EQ(test::Bytes(socket.sent.back()),
            (test::Bytes{0x03, 0x00, 0x00, 0x04, 0x09, 0x13, 0x27, 0x4F}));
}

TEST_F(Supervision, SilentInstrumentIsReconnectedEverySecond) {
  Auto(true);
  loop.Advance(1100);
  SendStatus();
  socket.silent = true;
  loop.Advance(2600 + 5000);
  EXPECT_FALSE(connection.connected);
  // Lost at about 3.7 s; attempts at the reconnection ticks after that, each a new connect.
  const std::size_t opens = socket.opens.size();
  EXPECT_GE(opens, 1u + 4u);
  EXPECT_LE(opens, 1u + 6u);
  EXPECT_EQ(socket.ConnectionNumber(), opens);  // each attempt closes and connects anew
  socket.silent = false;
  loop.Advance(1000);
  SendStatus();
  EXPECT_TRUE(connection.connected);
  EXPECT_FALSE(ConnectTimerOn());
}

TEST_F(Supervision, UnreachableInstrumentGivesUpAfter300AttemptsWithOneMessage) {
  socket.refuseConnects = true;
  Auto(true);
  loop.Advance(100 + 300 * 1000);
  EXPECT_EQ(socket.opens.size(), 300u);
  EXPECT_TRUE(loop.MessagesShown().empty());
  loop.Advance(1000);  // the 301st tick gives up
  EXPECT_EQ(loop.MessagesShown(), (std::vector<std::string>{kConnectFailedMessage}));
  EXPECT_FALSE(mw.form.CheckBoxAutoConnect.checked);
  EXPECT_EQ(connection.attempts, 0);
  EXPECT_FALSE(ConnectTimerOn());
  // The watchdog starts again from 0 and the reconnection timer runs, but nothing is tried.
  loop.Advance(60'000);
  EXPECT_EQ(socket.opens.size(), 300u);
  EXPECT_EQ(loop.MessagesShown().size(), 1u);
  EXPECT_EQ(std::string(kConnectFailedMessage), "  Установить связь с Прибором НЕ удалось!");
}

TEST_F(Supervision, WithoutAutoConnectNothingReconnects) {
  Connect();
  SendStatus();
  loop.Advance(10'000);
  EXPECT_FALSE(connection.connected);
  EXPECT_TRUE(ConnectTimerOn());
  EXPECT_EQ(socket.opens.size(), 1u);
}

TEST_F(Supervision, ConnectWhileAliveChangesNothingOnTheLink) {
  Connect();
  SendStatus();
  loop.Event(BConnectClick);
  EXPECT_EQ(socket.opens.size(), 1u);
  EXPECT_EQ(socket.closes, 0);
  EXPECT_TRUE(connection.connected);
}

TEST_F(Supervision, DisconnectClosesAndTheLinkIsLostLater) {
  Connect();
  SendStatus();
  loop.Event(BDisconnectClick);
  EXPECT_FALSE(socket.IsOpen());
  EXPECT_TRUE(connection.connected);  // judged by traffic: lost only when the watchdog says so
  loop.Advance(2700);
  EXPECT_FALSE(connection.connected);
  loop.Advance(10'000);
  EXPECT_EQ(socket.opens.size(), 1u);
}

TEST_F(Supervision, ClicksResetTheAttemptCount) {
  socket.refuseConnects = true;
  Auto(true);
  loop.Advance(100 + 5000);
  EXPECT_EQ(connection.attempts, 5);
  loop.Event(BConnectClick);
  EXPECT_EQ(connection.attempts, 0);
  loop.Advance(3000);
  EXPECT_EQ(connection.attempts, 3);
  loop.Event(BDisconnectClick);
  EXPECT_EQ(connection.attempts, 0);
  loop.Advance(2000);
  loop.Event(CheckBoxAutoConnectClick);
  EXPECT_EQ(connection.attempts, 0);
}

}  // namespace
}  // namespace rod::link
