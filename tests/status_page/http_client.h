#pragma once
// A plain blocking HTTP client for the tests: sends the bytes given, reads until the server
// closes (or the time limit), and splits the status, head and body by the test's own code.

#include <chrono>
#include <cstdint>
#include <string>

namespace rod::testing {

struct HttpReply {
  int status = 0;  // 0: no status line came
  std::string head, body;
};

HttpReply SendRaw(const std::string& address, std::uint16_t port, const std::string& request,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));

// GET (or another method) of `target`, with optional extra header lines ("Cookie: ...\r\n").
HttpReply Fetch(const std::string& address, std::uint16_t port, const std::string& target,
                const std::string& method = "GET", const std::string& extra = "");

}  // namespace rod::testing
