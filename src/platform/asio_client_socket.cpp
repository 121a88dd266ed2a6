#include "platform/asio_client_socket.h"

#include <asio.hpp>
#include <string>
#include <vector>

namespace rod::platform {

namespace {
bool WouldBlock(const std::error_code& ec) {
  return ec == asio::error::would_block || ec == asio::error::try_again;
}

// Four decimal numbers 0..255 without leading zeros. Windows' own parser also takes short
// and octal forms ("127.0.0" is 127.0.0.0 there): an address typed by the operator must mean
// the same on every system.
bool IsDottedQuad(const std::string& text) {
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && (at >= text.size() || text[at++] != '.')) return false;
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
      ++end;
    const std::size_t digits = end - at;
    if (digits == 0 || digits > 3 || (digits > 1 && text[at] == '0')) return false;
    if (std::stoi(text.substr(at, digits)) > 255) return false;
    at = end;
  }
  return at == text.size();
}

}  // namespace

struct AsioClientSocket::Impl {
  enum class State { kClosed, kConnecting, kConnected };

  asio::io_context io;
  asio::ip::tcp::socket socket{io};
  State state = State::kClosed;
  std::uint64_t connection = 0;
  std::uint64_t made = 0;
  // Bytes accepted by Send that the kernel has not taken yet; kept so that a full send
  // buffer never cuts a frame in two.
  std::vector<std::uint8_t> outgoing;

  void Poll() {
    io.restart();
    io.poll();
    Flush();
  }

  void Shut() {
    std::error_code ignored;
    socket.close(ignored);
    state = State::kClosed;
    outgoing.clear();
  }

  void Flush() {
    while (state == State::kConnected && !outgoing.empty()) {
      std::error_code ec;
      const std::size_t n = socket.write_some(asio::buffer(outgoing), ec);
      if (WouldBlock(ec)) return;
      if (ec) {
        Shut();
        return;
      }
      outgoing.erase(outgoing.begin(), outgoing.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
};

AsioClientSocket::AsioClientSocket() : impl_(std::make_unique<Impl>()) {}
AsioClientSocket::~AsioClientSocket() = default;

void AsioClientSocket::Open(const std::string& address, std::uint16_t port) {
  Impl& s = *impl_;
  if (s.state != Impl::State::kClosed) return;
  std::error_code ec;
  const bool ipv6 = address.find(':') != std::string::npos;
  if (!ipv6 && !IsDottedQuad(address)) return;  // as good as an unreachable instrument
  const asio::ip::address ip = asio::ip::make_address(address, ec);
  if (ec) return;
  const asio::ip::tcp::endpoint endpoint(ip, port);
  s.socket.open(endpoint.protocol(), ec);
  if (ec) return;
  s.socket.non_blocking(true, ec);
  s.state = Impl::State::kConnecting;
  const std::uint64_t number = ++s.connection;
  s.socket.async_connect(endpoint, [&s, number](const std::error_code& result) {
    // A closed or reopened socket leaves an older attempt's completion behind: ignore it.
    if (number != s.connection || s.state != Impl::State::kConnecting) return;
    if (result) {
      s.Shut();
      return;
    }
    s.state = Impl::State::kConnected;
    ++s.made;
    std::error_code ignored;
    // Acknowledgements are 8 bytes: send them at once rather than gathering them.
    s.socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  });
  s.Poll();
}

std::size_t AsioClientSocket::Read(std::span<std::uint8_t> out) {
  Impl& s = *impl_;
  s.Poll();
  if (s.state != Impl::State::kConnected || out.empty()) return 0;
  std::error_code ec;
  const std::size_t n = s.socket.read_some(asio::buffer(out.data(), out.size()), ec);
  if (WouldBlock(ec)) return 0;
  if (ec) {  // the peer closed the connection, or the read failed
    s.Shut();
    return 0;
  }
  return n;
}

void AsioClientSocket::Send(std::span<const std::uint8_t> bytes) {
  Impl& s = *impl_;
  if (s.state != Impl::State::kConnected) return;
  s.outgoing.insert(s.outgoing.end(), bytes.begin(), bytes.end());
  s.Flush();
}

void AsioClientSocket::Close() {
  impl_->Shut();
}

bool AsioClientSocket::IsOpen() const {
  return impl_->state != Impl::State::kClosed;
}

std::uint64_t AsioClientSocket::ConnectionNumber() const {
  return impl_->connection;
}

std::uint64_t AsioClientSocket::ConnectionsMade() const {
  return impl_->made;
}

}  // namespace rod::platform
