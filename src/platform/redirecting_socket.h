#pragma once
// The instrument listens on its fixed port; a virtual instrument on this machine may listen
// elsewhere. The core always asks for the instrument's port; this socket can redirect it.

#include <cstdint>
#include <string>

#include "platform/asio_client_socket.h"

namespace rod::platform {

class RedirectingSocket : public ClientSocket {
 public:
  std::uint16_t port = 0;  // 0: the port the core asks for
  void Open(const std::string& address, std::uint16_t requested) override {
    real_.Open(address, port != 0 ? port : requested);
  }
  std::size_t Read(std::span<std::uint8_t> out) override { return real_.Read(out); }
  void Send(std::span<const std::uint8_t> bytes) override { real_.Send(bytes); }
  void Close() override { real_.Close(); }
  bool IsOpen() const override { return real_.IsOpen(); }
  std::uint64_t ConnectionNumber() const override { return real_.ConnectionNumber(); }
  std::uint64_t ConnectionsMade() const { return real_.ConnectionsMade(); }

 private:
  AsioClientSocket real_;
};

// "ADDRESS" or "ADDRESS:PORT"; false when the address is empty or the port is not a number
// from 1 to 65535 (port 0 then means: none given).
bool SplitAddress(std::string text, std::string& address, std::uint16_t& port);

}  // namespace rod::platform
