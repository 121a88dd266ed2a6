#pragma once
// The status server: Asio on a thread of its own, one request per connection (the events
// stream stays open), answering from the latest published snapshot only. It never touches the
// application's state, and every connection has time limits, so a slow or hostile client
// costs the test nothing but a few sockets.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "status_page/access.h"
#include "status_page/serve_options.h"
#include "status_page/snapshot_store.h"

namespace rod::status_page {

struct Limits {
  int connections = 8;                       // open at once; more get 503
  int refusing = 32;                         // being told 503 at once; more are just closed
  std::chrono::milliseconds readHead{5000};  // the request head must have come by then: 408
  std::chrono::milliseconds write{10000};    // a response (or one event) must have gone
  std::chrono::milliseconds eventPeriod{1000};
};

class Server {
 public:
  // Listens on `address`:`port` (0: a free port) and serves on its own thread; the store
  // becomes the active one, so the display tick starts publishing. Throws std::runtime_error
  // with a plain message when it cannot listen.
  Server(const std::string& address, std::uint16_t port, Access access, Limits limits = {});
  ~Server();  // stops serving and waits for the thread
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::uint16_t Port() const;
  // http://ADDRESS:PORT/ with ?token=... when a token is asked.
  std::string Url() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// What the front ends call: nothing when the options do not ask for the page; else reads the
// token file or makes a token where one is needed, starts the server and prints its URL once
// (the only place the token is ever written). Nothing, with `error` set, when it cannot.
std::unique_ptr<Server> StartServing(const ServeOptions& options, std::FILE* out,
                                     std::string& error);

}  // namespace rod::status_page
