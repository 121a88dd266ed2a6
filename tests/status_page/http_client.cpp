/*
 * Sends one request over TCP with asio and collects everything the server sends until it closes or
 * the time limit passes. Fetch only builds the request line, the Host field and the extra fields,
 * then hands them to SendRaw.
 */
#include "http_client.h"

#include <asio.hpp>

namespace rod::testing {

HttpReply SendRaw(const std::string& address, std::uint16_t port, const std::string& request,
                  std::chrono::milliseconds limit) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  std::string received;
  std::error_code ec;
  socket.connect({asio::ip::make_address(address), port}, ec);
  // A failed connect gives an empty reply with status 0.
  if (ec) return {};
  asio::write(socket, asio::buffer(request), ec);
  std::array<char, 4096> chunk{};
  // Each completed read appends its bytes and starts another until an error such as end of stream;
  // run_for ends the loop at the limit even if a read is still pending.
  std::function<void()> read = [&] {
    socket.async_read_some(asio::buffer(chunk), [&](const std::error_code& e, std::size_t n) {
      received.append(chunk.data(), n);
      if (!e) read();
    });
  };
  read();
  io.run_for(limit);
  HttpReply reply;
  const std::size_t end = received.find("\r\n\r\n");
  reply.head = received.substr(0, end);
  if (end != std::string::npos) reply.body = received.substr(end + 4);
  // The status is the three digits after "HTTP/1.1 "; a reply without that start keeps status 0.
  if (received.rfind("HTTP/1.1 ", 0) == 0 && received.size() >= 12)
    reply.status = std::stoi(received.substr(9, 3));
  return reply;
}

HttpReply Fetch(const std::string& address, std::uint16_t port, const std::string& target,
                const std::string& method, const std::string& extra) {
  return SendRaw(address, port,
                 method + " " + target + " HTTP/1.1\r\nHost: " + address + "\r\n" + extra + "\r\n");
}

}  // namespace rod::testing
