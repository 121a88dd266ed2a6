/*
 * Serves the status page over HTTP. Impl owns the io_context, the acceptor, the snapshot store and
 * the connection counts, and one thread runs every handler, so the counts are touched from that
 * thread only. Accept turns each socket into a served Connection or a refused one that only gets a
 * 503, or else drops it. A Connection reads until ParseRequest has a whole head and answers from
 * the latest snapshot, then closes. An events stream is the exception: it sends a StatusEvent
 * every eventPeriod until the client goes or a write fails. StartServing turns ServeOptions into a
 * running Server.
 */
#include "status_page/server.h"

#include <array>
#include <asio.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "status_page/handler.h"
#include "status_page/http_request.h"

namespace rod::status_page {

using asio::ip::tcp;

struct Server::Impl {
  Impl(const std::string& address, std::uint16_t port, Access a, Limits l)
      : access(std::move(a)), limits(l), acceptor(io) {
    // Each step runs only if the ones before it succeeded, so ec holds the first failure and one
    // message names it.
    std::error_code ec;
    const asio::ip::address ip = asio::ip::make_address(address, ec);
    if (ec) throw std::runtime_error("not an IP address: " + address);
    const tcp::endpoint endpoint(ip, port);
    acceptor.open(endpoint.protocol(), ec);
    // reuse_address lets a restarted process bind the port again while old connections linger in
    // TIME_WAIT.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
      throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                               ec.message());
    // An IPv6 address such as "::1" is bracketed so that Url can append ":PORT" to it.
    host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  }

  void Accept();

  asio::io_context io;
  SnapshotStore store;
  Access access;
  Limits limits;
  tcp::acceptor acceptor;
  std::string host;
  // Both counts go up in Accept and down exactly once in Connection::Close.
  int open = 0;      // connections being served
  int refusing = 0;  // connections being told 503
  std::thread thread;
};

namespace {

// One client connection. Lives as long as an operation on it is pending.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Server::Impl& server, tcp::socket socket, bool refused)
      : server_(server),
        socket_(std::move(socket)),
        deadline_(server.io),
        tick_(server.io),
        refused_(refused) {}

  void Start() {
    if (refused_) {
      Send(ResponseHead(ErrorResponse(503)) + ErrorResponse(503).body, false);
      return;
    }
    // Send replaces this limit with the write limit, so it bounds only how long the request head
    // takes to arrive.
    Deadline(server_.limits.readHead, [this] { Fail(408); });
    Read();
  }

 private:
  template <typename F>
  void Deadline(std::chrono::milliseconds limit, F onExpiry) {
    deadline_.expires_after(limit);
    // Every handler holds self, which keeps the Connection alive while an operation is pending, so
    // the `this` in onExpiry stays valid. A new expires_after cancels the pending wait, and that
    // handler then gets an error and does nothing, so only the latest limit can fire.
    deadline_.async_wait([self = shared_from_this(), onExpiry](const std::error_code& ec) {
      if (!ec && !self->closed_) onExpiry();
    });
  }

  void Read() {
    socket_.async_read_some(asio::buffer(chunk_),
                            [self = shared_from_this()](const std::error_code& ec, std::size_t n) {
                              if (self->closed_) return;
                              if (ec) return self->Close();
                              // head_ grows with each chunk and is parsed again in full, so a head
                              // split over several reads is found once its end arrives.
                              self->head_.append(self->chunk_.data(), n);
                              Request request;
                              const ParseResult parsed = ParseRequest(self->head_, request);
                              switch (parsed.state) {
                                case ParseResult::State::kIncomplete:
                                  return self->Read();
                                case ParseResult::State::kBad:
                                  return self->Fail(parsed.status);
                                case ParseResult::State::kComplete:
                                  return self->Answer(request);
                              }
                            });
  }

  void Fail(int status) {
    if (writing_) return Close();  // a response is already going: the write limit ends it
    const Response r = ErrorResponse(status);
    Send(ResponseHead(r) + r.body, false);
  }

  void Answer(const Request& request) {
    // The snapshot is held by shared_ptr, so it stays valid while it is rendered even if a newer
    // one is published meanwhile.
    const std::shared_ptr<const Snapshot> snapshot = server_.store.Latest();
    const Response r = Respond(request, *snapshot, server_.access);
    if (r.eventStream) {
      events_ = true;
      // The head and the first event go in one write. WatchForClose then reads alongside the
      // writes, so a client that closes ends the stream at once rather than at the next event.
      Send(ResponseHead(r) + StatusEvent(*snapshot), true);
      WatchForClose();
      return;
    }
    Send(ResponseHead(r) + (r.headOnly ? std::string() : r.body), false);
  }

  // The events stream: a client closing it is noticed by a read that ends.
  void WatchForClose() {
    socket_.async_read_some(asio::buffer(chunk_),
                            [self = shared_from_this()](const std::error_code& ec, std::size_t) {
                              if (self->closed_) return;
                              if (ec) return self->Close();
                              self->WatchForClose();  // whatever else it sends is ignored
                            });
  }

  // out_ holds the bytes until async_write finishes. Send is only reached when no write is
  // pending, so out_ is never replaced during a write.
  void Send(std::string bytes, bool more) {
    out_ = std::move(bytes);
    writing_ = true;
    Deadline(server_.limits.write, [this] { Close(); });
    asio::async_write(socket_, asio::buffer(out_),
                      [self = shared_from_this(), more](const std::error_code& ec, std::size_t) {
                        if (self->closed_) return;
                        self->writing_ = false;
                        if (ec || !more) return self->Close();
                        // Once a stream write succeeds its limit is cancelled, so the wait for the
                        // next event has no deadline; the next Send sets a fresh one.
                        self->deadline_.cancel();
                        self->NextEvent();
                      });
  }

  void NextEvent() {
    tick_.expires_after(server_.limits.eventPeriod);
    tick_.async_wait([self = shared_from_this()](const std::error_code& ec) {
      if (ec || self->closed_) return;
      self->Send(StatusEvent(*self->server_.store.Latest()), true);
    });
  }

  void Close() {
    // closed_ makes Close run once, so the counter below drops once per connection, and every
    // handler checks it before touching the socket.
    if (closed_) return;
    closed_ = true;
    std::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    deadline_.cancel();
    tick_.cancel();
    --(refused_ ? server_.refusing : server_.open);
  }

  Server::Impl& server_;
  tcp::socket socket_;
  asio::steady_timer deadline_, tick_;
  bool refused_;
  bool closed_ = false, writing_ = false, events_ = false;
  std::array<char, 2048> chunk_{};
  std::string head_, out_;
};

}  // namespace

void Server::Impl::Accept() {
  acceptor.async_accept([this](const std::error_code& ec, tcp::socket socket) {
    // A cancelled accept, as when the acceptor closes, stops the loop; any other error drops only
    // that attempt and accepting goes on.
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      std::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      // With the default limits, the 9th connection open at once gets a 503, and while 32 are
      // still being refused the 41st socket is dropped unanswered.
      if (open < limits.connections) {
        ++open;
        std::make_shared<Connection>(*this, std::move(socket), false)->Start();
      } else if (refusing < limits.refusing) {
        ++refusing;
        std::make_shared<Connection>(*this, std::move(socket), true)->Start();
      }  // else the socket closes here
    }
    Accept();
  });
}

Server::Server(const std::string& address, std::uint16_t port, Access access, Limits limits)
    : impl_(std::make_unique<Impl>(address, port, std::move(access), limits)) {
  // The first accept is queued before the thread starts, so io.run has work and does not return at
  // once.
  impl_->Accept();
  impl_->thread = std::thread([impl = impl_.get()] {
    for (;;) {
      try {
        // run returns only when the loop is stopped or runs out of work; an exception from a
        // handler leaves it and the loop calls run again.
        impl->io.run();
        return;
      } catch (const std::exception&) {
        // A failed operation ends its connection; the server goes on.
      }
    }
  });
  // The display tick starts publishing only once the server listens and its thread runs.
  SetActiveStore(&impl_->store);
}

Server::~Server() {
  // Publishing stops first, then the loop stops and the thread is joined, so Impl and its sockets
  // are destroyed only after no handler can run.
  SetActiveStore(nullptr);
  impl_->io.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::uint16_t Server::Port() const {
  // With port 0 this reads the port the system chose.
  return impl_->acceptor.local_endpoint().port();
}

std::string Server::Url() const {
  std::string url = "http://" + impl_->host + ":" + std::to_string(Port()) + "/";
  if (!impl_->access.token.empty()) url += "?token=" + impl_->access.token;
  return url;
}

std::unique_ptr<Server> StartServing(const ServeOptions& options, std::FILE* out,
                                     std::string& error) {
  if (!options.enabled) return nullptr;
  Access access;
  if (!options.tokenFile.empty()) {
    std::ifstream in(options.tokenFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      error = "cannot read the token file " + options.tokenFile;
      return nullptr;
    }
    std::string why;
    const auto token = TokenFromText(text.str(), why);
    if (!token) {
      error = options.tokenFile + ": " + why;
      return nullptr;
    }
    access.token = *token;
  } else if (options.address != "127.0.0.1") {
    access.token = NewToken();
  }
  try {
    auto server = std::make_unique<Server>(options.address, options.port, std::move(access));
    // This is where the URL, token included, is printed, and it is flushed at once.
    std::fprintf(out, "  Страница состояния: %s\n", server->Url().c_str());
    std::fflush(out);
    return server;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace rod::status_page
