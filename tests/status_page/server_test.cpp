// The server on a loopback socket: it answers from the published snapshot, and its limits
// hold against slow, many and malformed clients.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <thread>

#include "http_client.h"
#include "status_page/handler.h"
#include "status_page/render.h"
#include "status_page/server.h"

namespace rod::status_page {
namespace {

using namespace std::chrono_literals;
using testing::Fetch;
using testing::SendRaw;

// Two connections at once, 400 ms to finish a head and an event every 100 ms keep the timing tests
// within a second or two.
Limits Tight() {
  Limits l;
  l.connections = 2;
  l.refusing = 4;
  l.readHead = 400ms;
  l.write = 2s;
  l.eventPeriod = 100ms;
  return l;
}

Snapshot WithMode(const char* mode) {
  Snapshot s;
  s.modeText = mode;
  return s;
}

// Port 0 lets the system pick a free port, which Port reports. While the server lives, ActiveStore
// gives the store it answers from, so a Publish before the fetch shows in the body. A HEAD gets an
// empty body, and Url is the root address with the chosen port.
TEST(Server, AnswersFromTheLatestSnapshot) {
  Server server("127.0.0.1", 0, {}, Tight());
  ASSERT_NE(ActiveStore(), nullptr);
  ActiveStore()->Publish(WithMode("Заряд CC"));
  const auto reply = Fetch("127.0.0.1", server.Port(), "/api/status");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, StatusJson(*ActiveStore()->Latest()));
  EXPECT_NE(reply.body.find("\"mode\":\"Заряд CC\""), std::string::npos);
  EXPECT_EQ(Fetch("127.0.0.1", server.Port(), "/api/status", "POST").status, 405);
  EXPECT_EQ(Fetch("127.0.0.1", server.Port(), "/api/status", "HEAD").body, "");
  EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/");
}

// Once the server is destroyed, ActiveStore gives null again.
TEST(Server, StopsPublishingWhenItGoes) {
  { Server server("127.0.0.1", 0, {}, Tight()); }
  EXPECT_EQ(ActiveStore(), nullptr);
}

// Over the socket the same codes come back as from the parser: 400 for a line that is not a
// request line, 414 for a 5000-character target and 431 for a 9000-byte field.
TEST(Server, AnswersMalformedAndOversizedHeads) {
  Server server("127.0.0.1", 0, {}, Tight());
  const std::uint16_t port = server.Port();
  EXPECT_EQ(SendRaw("127.0.0.1", port, "garbage\r\n\r\n").status, 400);
  EXPECT_EQ(
      SendRaw("127.0.0.1", port, "GET /" + std::string(5000, 'a') + " HTTP/1.1\r\n\r\n").status,
      414);
  EXPECT_EQ(
      SendRaw("127.0.0.1", port, "GET / HTTP/1.1\r\nX: " + std::string(9000, 'b') + "\r\n\r\n")
          .status,
      431);
}

// Both slow clients send a partial request line and stop, which fills the two connection places. A
// third client is refused with 503 well inside 300 ms, so it is not held until a place frees.
// After the 400 ms head deadline, each slow client reads a 408 status line before being closed,
// and a new fetch then succeeds.
TEST(Server, SlowClientsTimeOutAndExtraOnesAreRefused) {
  Server server("127.0.0.1", 0, {}, Tight());
  const std::uint16_t port = server.Port();
  asio::io_context io;
  // Two clients that never finish their heads hold both places.
  std::vector<asio::ip::tcp::socket> slow;
  for (int i = 0; i < 2; ++i) {
    slow.emplace_back(io);
    slow.back().connect({asio::ip::make_address("127.0.0.1"), port});
    asio::write(slow.back(), asio::buffer(std::string("GET / HT")));
  }
  // The pause gives the server time to accept both slow clients before the third one arrives.
  std::this_thread::sleep_for(50ms);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(Fetch("127.0.0.1", port, "/api/status").status, 503);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 300ms);  // told at once, not queued
  // Their time runs out: each is told 408 and closed, and the places are free again.
  for (auto& s : slow) {
    std::string reply(256, '\0');
    std::error_code ec;
    const std::size_t n = asio::read(s, asio::buffer(reply), ec);
    EXPECT_EQ(reply.substr(0, std::min<std::size_t>(n, 12)), "HTTP/1.1 408");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
  EXPECT_EQ(Fetch("127.0.0.1", port, "/api/status").status, 200);
}

// The client reads /events for 600 ms; with a 100 ms period that yields the immediate event and
// about five more, so at least four is a loose bound. The second Publish comes at 250 ms and must
// appear in a later event, which shows each event uses the latest snapshot.
TEST(Server, EventsComeAboutEveryPeriodWithTheLatestValues) {
  Server server("127.0.0.1", 0, {}, Tight());
  ActiveStore()->Publish(WithMode("first"));
  std::thread later([] {
    std::this_thread::sleep_for(250ms);
    ActiveStore()->Publish(WithMode("second"));
  });
  const auto reply = SendRaw("127.0.0.1", server.Port(), "GET /events HTTP/1.1\r\n\r\n", 600ms);
  later.join();
  EXPECT_EQ(reply.status, 200);
  EXPECT_NE(reply.head.find("Content-Type: text/event-stream"), std::string::npos);
  std::size_t events = 0;
  for (std::size_t at = 0;
       (at = reply.body.find("event: status\ndata: {", at)) != std::string::npos; ++at)
    ++events;
  EXPECT_GE(events, 4u);  // one at once, then one each 100 ms
  EXPECT_NE(reply.body.find("\"mode\":\"first\""), std::string::npos);
  EXPECT_NE(reply.body.find("\"mode\":\"second\""), std::string::npos);
}

// A port already in use and an address that cannot be parsed both make the constructor throw
// runtime_error.
TEST(Server, RefusesAnAddressItCannotListenOn) {
  Server first("127.0.0.1", 0, {}, Tight());
  EXPECT_THROW(Server("127.0.0.1", first.Port(), {}, Tight()), std::runtime_error);
  EXPECT_THROW(Server("no-such-address", 0, {}, Tight()), std::runtime_error);
}

TEST(Server, AsksForTheTokenOnAnyOtherAddress) {
  ServeOptions options;
  options.enabled = true;
  options.address = "127.0.0.2";
  std::string error;
  std::FILE* out = std::tmpfile();
  const auto server = StartServing(options, out, error);
  ASSERT_TRUE(server) << error;
  std::rewind(out);
  char line[256] = {};
  ASSERT_TRUE(std::fgets(line, sizeof line, out));
  std::fclose(out);
  const std::string url = server->Url();
  EXPECT_EQ(std::string(line), "  Страница состояния: " + url + "\n");
  const std::string token = url.substr(url.find("?token=") + 7);
  EXPECT_EQ(token.size(), 64u);
  const std::uint16_t port = server->Port();
  const auto refused = Fetch("127.0.0.2", port, "/api/status");
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(refused.body, "401 Unauthorized\n");
  EXPECT_EQ(Fetch("127.0.0.2", port, "/api/status?token=" + token).status, 200);
  EXPECT_EQ(
      Fetch("127.0.0.2", port, "/metrics", "GET", "Cookie: rod_token=" + token + "\r\n").status,
      200);
  EXPECT_EQ(Fetch("127.0.0.2", port, "/api/status?token=" + token, "POST").status, 405);
}

}  // namespace
}  // namespace rod::status_page
