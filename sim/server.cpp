#include "sim/server.h"

#include <algorithm>
#include <iostream>

namespace rod::sim {

using asio::ip::tcp;

Server::Server(asio::io_context& io, const tcp::endpoint& endpoint, Instrument& instrument,
               std::ofstream* truth, ServerConfig config)
    : acceptor_(io, endpoint),
      tick_(io),
      instrument_(instrument),
      truth_(truth),
      config_(config),
      start_(std::chrono::steady_clock::now()) {}

void Server::Start() {
  Accept();
  Tick();
}

void Server::Stop() {
  if (stopped_) return;
  // Handlers already queued (a tick that expired in the same turn as the signal, say) still
  // run after this, with a success code: each looks at stopped_ before it starts anything.
  stopped_ = true;
  asio::error_code ignored;
  acceptor_.close(ignored);
  tick_.cancel();
  if (client_) Close(client_);
  client_.reset();
  queue_.clear();
  queuedBytes_ = 0;
}

std::size_t Server::PendingOperations() const {
  std::size_t n = client_ ? static_cast<std::size_t>(client_->pending) : 0;
  for (const ConnectionPtr& c : closed_)
    n += static_cast<std::size_t>(c->pending);
  return n;
}

std::size_t Server::ClosedConnectionsPending() const {
  return closed_.size();
}

std::int64_t Server::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void Server::Accept() {
  acceptor_.async_accept([this](asio::error_code error, tcp::socket socket) {
    if (stopped_ || error == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (!error) Connect(std::move(socket));
    Accept();
  });
}

void Server::Connect(tcp::socket socket) {
  // One client at a time; a new connection supersedes the old one, so an application that
  // reconnects is never locked out by a half-dead earlier connection.
  if (client_) {
    ++counters_.replaced;
    Disconnect("superseded by a new connection");
  }
  ++counters_.connections;
  asio::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  if (config_.sendBufferBytes > 0)
    socket.set_option(asio::socket_base::send_buffer_size(config_.sendBufferBytes), ignored);
  std::cerr << "rod-sim: client " << socket.remote_endpoint(ignored) << " connected\n";
  client_ = std::make_shared<Connection>(std::move(socket));
  queue_.clear();
  queuedBytes_ = 0;
  instrument_.AdvanceTo(NowMs());
  instrument_.OnConnected();
  Read(client_);
  Pump();
}

void Server::Disconnect(const char* why) {
  if (!client_) return;
  std::cerr << "rod-sim: client disconnected (" << why << ")\n";
  Close(client_);
  client_.reset();
  queue_.clear();
  queuedBytes_ = 0;
  instrument_.OnDisconnected();
}

void Server::Close(const ConnectionPtr& connection) {
  asio::error_code ignored;
  // A half-open connection (its peer gone without a FIN or RST reaching here) may hold a read
  // and a write that would otherwise wait for ever: closing the socket ends both, and their
  // handlers run with operation_aborted.
  connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
  connection->socket.close(ignored);
  if (connection->pending > 0) closed_.push_back(connection);
}

// Called first in every socket handler.
void Server::Finished(const ConnectionPtr& connection) {
  --connection->pending;
  if (connection->pending == 0 && connection != client_)
    closed_.erase(std::remove(closed_.begin(), closed_.end(), connection), closed_.end());
}

void Server::Read(const ConnectionPtr& connection) {
  ++connection->pending;
  connection->socket.async_read_some(
      asio::buffer(connection->readBuffer),
      [this, connection](asio::error_code error, std::size_t count) {
        Finished(connection);
        if (stopped_ || connection != client_) return;  // closed, or replaced
        if (error) {
          Disconnect(error == asio::error::eof ? "closed by the client" : "read failed");
          return;
        }
        instrument_.AdvanceTo(NowMs());
        instrument_.Receive(std::span(connection->readBuffer.data(), count));
        Pump();
        if (connection == client_) Read(connection);  // Pump may have dropped it
      });
}

void Server::Tick() {
  tick_.expires_after(config_.tick);
  tick_.async_wait([this](asio::error_code error) {
    if (error || stopped_) return;
    Pump();
    if (truth_) truth_->flush();
    Tick();
  });
}

// Moves the instrument to now and writes what it gives.
void Server::Pump() {
  instrument_.AdvanceTo(NowMs());
  for (std::vector<std::uint8_t>& chunk : instrument_.TakeWrites()) {
    if (!client_) continue;
    queuedBytes_ += chunk.size();
    queue_.push_back(std::move(chunk));
  }
  if (client_ && queuedBytes_ > config_.maxQueuedBytes) {
    Disconnect("client stopped reading");
    return;
  }
  Write();
}

void Server::Write() {
  if (!client_ || client_->writing) return;
  if (queue_.empty()) {
    if (instrument_.WantsDisconnect()) Disconnect("drop fault");
    return;
  }
  const ConnectionPtr connection = client_;
  connection->writing = true;
  ++connection->pending;
  // The chunk being written is owned by the write itself, so a disconnection that clears the
  // queue meanwhile cannot pull the bytes from under it.
  auto chunk = std::make_shared<std::vector<std::uint8_t>>(std::move(queue_.front()));
  queue_.pop_front();
  queuedBytes_ -= chunk->size();
  // Each chunk goes out in its own write, as the instrument cut them.
  asio::async_write(connection->socket, asio::buffer(*chunk),
                    [this, chunk, connection](asio::error_code error, std::size_t) {
                      Finished(connection);
                      connection->writing = false;
                      if (stopped_ || connection != client_) return;
                      if (error) {
                        Disconnect("write failed");
                        return;
                      }
                      Write();
                    });
}

}  // namespace rod::sim
