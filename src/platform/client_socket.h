#pragma once
// The instrument's TCP link as the core sees it: a non-blocking client socket. Every call
// returns at once; errors are swallowed (a failed connect, read or send leaves the socket
// closed), because the link is judged by the frames that arrive, not by the socket's state.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rod::platform {

class ClientSocket {
 public:
  virtual ~ClientSocket() = default;

  // Starts connecting to a numeric address and port and returns at once. Does nothing while
  // the socket is open (connecting or connected). An address that cannot be parsed or
  // reached leaves the socket closed.
  virtual void Open(const std::string& address, std::uint16_t port) = 0;

  // Copies up to out.size() received bytes into `out`; 0 when nothing waits or the socket is
  // not connected. A failed read, or the peer closing the connection, closes the socket.
  virtual std::size_t Read(std::span<std::uint8_t> out) = 0;

  // Sends the bytes whole, in order with earlier sends; dropped when not connected. A failure
  // closes the socket and is not reported.
  virtual void Send(std::span<const std::uint8_t> bytes) = 0;

  // Closes the connection (or the attempt); unread input is dropped.
  virtual void Close() = 0;

  // Connecting or connected.
  virtual bool IsOpen() const = 0;

  // Counts the connections opened so far (each Open that started a connection). Bytes read
  // under two different numbers come from two connections and never belong to one frame.
  virtual std::uint64_t ConnectionNumber() const = 0;
};

}  // namespace rod::platform
