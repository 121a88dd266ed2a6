#pragma once
// The instrument's socket on Asio, without threads: the connect, the reads and the queued
// sends make progress only inside the calls (the receive loop calls Read every 5 ms).

#include <memory>

#include "platform/client_socket.h"

namespace rod::platform {

class AsioClientSocket final : public ClientSocket {
 public:
  AsioClientSocket();
  ~AsioClientSocket() override;
  AsioClientSocket(const AsioClientSocket&) = delete;
  AsioClientSocket& operator=(const AsioClientSocket&) = delete;

  void Open(const std::string& address, std::uint16_t port) override;
  std::size_t Read(std::span<std::uint8_t> out) override;
  void Send(std::span<const std::uint8_t> bytes) override;
  void Close() override;
  bool IsOpen() const override;
  std::uint64_t ConnectionNumber() const override;
  // Connections that were made (the connect completed); ConnectionNumber counts attempts.
  std::uint64_t ConnectionsMade() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rod::platform
