// rod-sim's TCP server in an io_context of the test's own: a connection that goes silent is
// replaced by the next one without anything of it left behind, and a stop leaves the
// io_context without work, however the handlers already due fall.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "reader.h"
#include "sim/server.h"

namespace rod::sim {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

class ServerTest : public ::testing::Test {
 protected:
  static InstrumentConfig Fast() {
    InstrumentConfig config;
    config.statusPeriodMs = 1;  // a steady stream of StatusFrames, 128 kB a second
    return config;
  }
  static ServerConfig SmallBuffers() {
    ServerConfig config;
    config.sendBufferBytes = 4096;  // a client that stops reading blocks a write quickly
    return config;
  }

  // Runs the server's io_context in slices until `done` holds or `limit` passes.
  template <class F>
  bool RunUntil(F done, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      io.run_for(10ms);
    }
    return true;
  }

  tcp::socket Client(int receive_buffer = 0) {
    tcp::socket socket(client_io);
    socket.open(tcp::v4());
    if (receive_buffer > 0)
      socket.set_option(asio::socket_base::receive_buffer_size(receive_buffer));
    socket.connect(server.Endpoint());  // the kernel completes it before the accept
    return socket;
  }

  asio::io_context io;
  asio::io_context client_io;
  Instrument instrument{Fast()};
  Server server{io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0), instrument, nullptr,
                SmallBuffers()};
};

TEST_F(ServerTest, ReplacingAHalfOpenConnectionEndsItsReadAndWrite) {
  server.Start();
  // The first client goes silent as a partitioned peer does: no FIN, no RST, nothing read.
  // Its read waits for ever and, once the buffers are full, so does a write.
  tcp::socket silent = Client(1024);
  ASSERT_TRUE(RunUntil([&] { return server.Counters().connections == 1; }));
  // StatusFrames piling up behind the write show that it is held.
  ASSERT_TRUE(RunUntil([&] { return server.QueuedBytes() > 16 * 1024; }));
  ASSERT_EQ(server.PendingOperations(), 2u);

  tcp::socket next = Client();
  ASSERT_TRUE(RunUntil([&] { return server.Counters().connections == 2; }));
  EXPECT_EQ(server.Counters().replaced, 1u);
  // The replaced connection's read and write end (their handlers run), and the new client is
  // served meanwhile: valid StatusFrames arrive.
  EXPECT_TRUE(RunUntil([&] { return server.ClosedConnectionsPending() == 0; }));
  testing::Reader reader;
  ASSERT_TRUE(RunUntil([&] {
    std::array<std::uint8_t, 4096> buffer;
    asio::error_code error;
    next.non_blocking(true);
    const std::size_t n = next.read_some(asio::buffer(buffer), error);
    if (!error) reader.Feed(std::span(buffer.data(), n));
    return reader.status_frames.size() >= 5;
  }));

  // The silent client's socket saw its connection closed by the instrument.
  silent.non_blocking(true);
  asio::error_code error;
  EXPECT_TRUE(RunUntil([&] {
    std::array<std::uint8_t, 4096> drain;
    do
      silent.read_some(asio::buffer(drain), error);
    while (!error);
    return error != asio::error::would_block;
  }));
  EXPECT_TRUE(error == asio::error::eof || error == asio::error::connection_reset)
      << error.message();

  // A stop leaves nothing behind: run() returns by itself (no io_context::stop).
  asio::post(io, [&] { server.Stop(); });
  const auto start = std::chrono::steady_clock::now();
  io.run_for(3s);
  EXPECT_TRUE(io.stopped()) << "work left after the stop";
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(server.PendingOperations(), 0u);
}

TEST_F(ServerTest, StopEndsTheLoopWhenATickIsAlreadyDueInTheSameTurn) {
  server.Start();  // its first tick falls due 5 ms from now
  asio::steady_timer signal(io, 1ms);
  signal.async_wait([&](asio::error_code) { server.Stop(); });
  // Both fall due before the loop runs again, so the tick's handler is already queued (and
  // can no longer be cancelled) when the stop comes: as when the process was held up.
  std::this_thread::sleep_for(30ms);
  const auto start = std::chrono::steady_clock::now();
  io.run_for(3s);
  EXPECT_TRUE(io.stopped()) << "the tick went on after the stop";
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace rod::sim
