// The instrument's socket against a listener on the loopback interface. The socket makes
// progress only inside its calls, so each check polls it for a bounded while.

#include "platform/asio_client_socket.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace rod::platform {
namespace {

using asio::ip::tcp;

// Calls `step` until it says done, for at most two seconds.
bool PollUntil(const std::function<bool()>& step) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    if (step()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class Listener {
 public:
  Listener() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    acceptor_.non_blocking(true);
  }
  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  // Accepts the next connection, if one is waiting.
  bool Accept() {
    std::error_code ec;
    peer_ = std::make_unique<tcp::socket>(io_);
    acceptor_.accept(*peer_, ec);
    return !ec;
  }
  tcp::socket& Peer() { return *peer_; }

 private:
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::unique_ptr<tcp::socket> peer_;
};

// Reads from the socket until `n` bytes came, polling.
std::vector<std::uint8_t> ReadBytes(AsioClientSocket& s, std::size_t n) {
  std::vector<std::uint8_t> got;
  PollUntil([&] {
    std::uint8_t buffer[64];
    const std::size_t k = s.Read(buffer);
    got.insert(got.end(), buffer, buffer + k);
    return got.size() >= n;
  });
  return got;
}

TEST(AsioClientSocket, ConnectsReadsSendsAndSeesThePeerClose) {
  Listener listener;
  AsioClientSocket s;
  EXPECT_FALSE(s.IsOpen());
  s.Open("127.0.0.1", listener.Port());
  EXPECT_TRUE(s.IsOpen());
  EXPECT_EQ(s.ConnectionNumber(), 1u);
  ASSERT_TRUE(PollUntil([&] { return listener.Accept(); }));

  std::uint8_t none[8];
  EXPECT_EQ(s.Read(none), 0u);  // nothing waits: no error, still open
  EXPECT_TRUE(s.IsOpen());

  const std::vector<std::uint8_t> hello{0x01, 0x06, 0x05};
  asio::write(listener.Peer(), asio::buffer(hello));
  EXPECT_EQ(ReadBytes(s, 3), hello);

  const std::vector<std::uint8_t> ack{0x03, 0x34, 0x12, 0x4A, 0x95, 0x2B, 0x57, 0xAF};
  s.Send(ack);
  std::vector<std::uint8_t> back(8);
  asio::read(listener.Peer(), asio::buffer(back));
  EXPECT_EQ(back, ack);

  s.Open("127.0.0.1", listener.Port());  // already open: nothing happens
  EXPECT_EQ(s.ConnectionNumber(), 1u);
  EXPECT_EQ(s.ConnectionsMade(), 1u);

  listener.Peer().close();
  EXPECT_TRUE(PollUntil([&] {
    std::uint8_t buffer[8];
    s.Read(buffer);
    return !s.IsOpen();
  }));
}

TEST(AsioClientSocket, RefusedConnectLeavesItClosed) {
  std::uint16_t port = 0;
  {
    Listener closedAgain;
    port = closedAgain.Port();
  }
  AsioClientSocket s;
  s.Open("127.0.0.1", port);
  EXPECT_TRUE(PollUntil([&] {
    std::uint8_t buffer[8];
    EXPECT_EQ(s.Read(buffer), 0u);
    return !s.IsOpen();
  }));
  s.Send(std::vector<std::uint8_t>{1, 2, 3});  // dropped, no error
  // An attempt, not a connection.
  EXPECT_EQ(s.ConnectionNumber(), 1u);
  EXPECT_EQ(s.ConnectionsMade(), 0u);
}

TEST(AsioClientSocket, AddressThatIsNotNumericIsUnreachable) {
  AsioClientSocket s;
  // Short and zero-led forms are numeric to Windows' own parser, not to Linux's.
  for (const char* address : {"", "instrument.local", "127.0.0", " 127.0.0.1", "127.0.0.1 ",
                              "127.1", "127.0.0.01", "127.0.0.256", "127.0.0.1.", "1.2.3.4.5"}) {
    s.Open(address, 5003);
    EXPECT_FALSE(s.IsOpen()) << address;
  }
  EXPECT_EQ(s.ConnectionNumber(), 0u);
}

TEST(AsioClientSocket, CloseDropsUnreadInputAndANewConnectionStartsClean) {
  Listener listener;
  AsioClientSocket s;
  s.Open("127.0.0.1", listener.Port());
  ASSERT_TRUE(PollUntil([&] { return listener.Accept(); }));
  std::uint8_t buffer[8];
  asio::write(listener.Peer(), asio::buffer(std::vector<std::uint8_t>{0xAA, 0xBB}));
  s.Close();
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.Read(buffer), 0u);

  s.Open("127.0.0.1", listener.Port());
  EXPECT_EQ(s.ConnectionNumber(), 2u);
  ASSERT_TRUE(PollUntil([&] { return listener.Accept(); }));
  asio::write(listener.Peer(), asio::buffer(std::vector<std::uint8_t>{0x05}));
  EXPECT_EQ(ReadBytes(s, 1), std::vector<std::uint8_t>{0x05});
}

}  // namespace
}  // namespace rod::platform
