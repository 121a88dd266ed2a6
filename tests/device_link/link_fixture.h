#pragma once
// A main window on the tests' host, connected to the fake instrument socket.

#include <gtest/gtest.h>

#include <vector>

#include "app/main_window.h"
#include "device_link/connection.h"
#include "device_link/receive_loop.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"
#include "test_frames.h"

namespace rod::link::test {

class LinkTest : public ::testing::Test {
 protected:
  void Connect() {
    mw.form.Edit_Server_IP.text = "192.0.2.7";
    loop.Event(BConnectClick);
  }
  // The bytes arrive as one read; the receive loop runs once.
  void Deliver(const Bytes& bytes) {
    socket.Feed(bytes);
    ReceiveTick(mw);
  }
  // Runs the receive loop until everything fed has been read.
  void Drain() {
    while (socket.IsOpen() && socket.Waiting() > 0)
      ReceiveTick(mw);
  }
  // The words of the AckFrames sent so far; every send must be one whole AckFrame.
  std::vector<std::uint16_t> AckWords() const {
    std::vector<std::uint16_t> words;
    for (const auto& s : socket.sent) {
      EXPECT_EQ(s.size(), kAckFrameLength);
      if (s.size() != kAckFrameLength) continue;
      const std::uint16_t word = static_cast<std::uint16_t>(s[1] | (s[2] << 8));
      const AckFrame expected = MakeAckFrame(word);
      EXPECT_EQ(s, Bytes(expected.begin(), expected.end()));
      words.push_back(word);
    }
    return words;
  }
  std::size_t Acks() const { return socket.sent.size(); }

  testing::FakeHost host;
  app::MainWindow mw{host};
  testing::VirtualLoop loop{mw};
  testing::FakeSocket& socket = host.socket;
  DeviceStatus& status = mw.link.status;
  ReceiveState& rx = mw.link.receive;
  ConnectionState& connection = mw.link.connection;
};

}  // namespace rod::link::test
