#pragma once
// rod-sim's TCP server: one Asio io_context, one thread. It moves the Instrument's bytes to
// and from one client at a time and its time on every tick; a new connection replaces the
// old one.
//
// Every asynchronous operation belongs to the server (the listener, the tick) or to one
// connection. A replaced connection is closed at once and its operations end with it; Stop
// ends all of them, and no handler that runs after it starts anything new, so the io_context
// runs out of work.

#include <array>
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <vector>

#include "sim/instrument.h"

namespace rod::sim {

struct ServerConfig {
  std::chrono::milliseconds tick{5};  // as often as the application reads
  // A client that stops reading would otherwise make the queue grow without end.
  std::size_t maxQueuedBytes = 4 * 1024 * 1024;
  int sendBufferBytes = 0;  // SO_SNDBUF of each connection; 0 leaves the system's
};

struct ServerCounters {
  std::uint64_t connections = 0;  // accepted
  std::uint64_t replaced = 0;     // closed because a newer one came
};

class Server {
 public:
  Server(asio::io_context& io, const asio::ip::tcp::endpoint& endpoint, Instrument& instrument,
         std::ofstream* truth, ServerConfig config = {});

  asio::ip::tcp::endpoint Endpoint() const { return acceptor_.local_endpoint(); }
  void Start();
  void Stop();

  const ServerCounters& Counters() const { return counters_; }
  // Operations started on sockets and not finished yet: of the current connection, and of
  // connections already closed whose handlers have not run.
  std::size_t PendingOperations() const;
  std::size_t ClosedConnectionsPending() const;
  // Bytes the instrument gave that wait for the socket (a client that does not read).
  std::size_t QueuedBytes() const { return queuedBytes_; }

 private:
  struct Connection {
    explicit Connection(asio::ip::tcp::socket s) : socket(std::move(s)) {}
    asio::ip::tcp::socket socket;
    std::array<std::uint8_t, 8192> readBuffer{};  // its own: a late read never lands in another's
    bool writing = false;
    int pending = 0;
  };
  using ConnectionPtr = std::shared_ptr<Connection>;

  std::int64_t NowMs() const;
  void Accept();
  void Connect(asio::ip::tcp::socket socket);
  void Disconnect(const char* why);
  void Close(const ConnectionPtr& connection);
  void Finished(const ConnectionPtr& connection);
  void Read(const ConnectionPtr& connection);
  void Tick();
  void Pump();
  void Write();

  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer tick_;
  Instrument& instrument_;
  std::ofstream* truth_;
  ServerConfig config_;
  std::chrono::steady_clock::time_point start_;
  bool stopped_ = false;
  ConnectionPtr client_;
  std::vector<ConnectionPtr> closed_;  // until their last handler has run
  std::deque<std::vector<std::uint8_t>> queue_;
  std::size_t queuedBytes_ = 0;
  ServerCounters counters_;
};

}  // namespace rod::sim
