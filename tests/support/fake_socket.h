#pragma once
// A byte-level fake of the instrument's socket for unit tests: scripted input delivered in
// chosen chunks (one chunk per read at most), every send recorded, and switchable failures
// (refused connects, a silent peer, a dropped connection). It can also put the virtual
// instrument (sim::Instrument) at the other end, in-process.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/client_socket.h"

namespace rod::sim {
class Instrument;
}

namespace rod::testing {

class FakeSocket : public platform::ClientSocket {
 public:
  // Scripted input: `bytes` arrive as one chunk; a read takes at most one chunk, so chunk
  // boundaries are read boundaries.
  void Feed(std::span<const std::uint8_t> bytes);
  // The same bytes cut into chunks of `chunk` bytes (the last one may be shorter).
  void FeedInChunks(std::span<const std::uint8_t> bytes, std::size_t chunk);
  // Bytes waiting to be read.
  std::size_t Waiting() const;

  // The peer closes the connection: unread input is lost and the socket is closed.
  void Drop();

  // The virtual instrument at the other end: connects and closes are its connects and
  // disconnects, sends go to it, and each read first moves it to `nowMs()` and takes its
  // writes, one write per chunk. When its drop fault strikes, the connection closes once its
  // last writes have been read.
  void AttachInstrument(sim::Instrument& instrument, std::function<std::int64_t()> nowMs);

  // Failure switches.
  bool refuseConnects = false;  // Open attempts fail: the socket stays closed
  bool silent = false;          // reads return nothing; the input stays queued

  // What the core did.
  struct OpenCall {
    std::string address;
    std::uint16_t port;
  };
  std::vector<OpenCall> opens;  // every connect attempt (Open while closed), refused or not
  std::vector<std::vector<std::uint8_t>> sent;  // every Send while connected, in order
  int closes = 0;                               // Close calls
  int dropped = 0;                              // bytes dropped because nothing was connected
  // Every byte handed out by reads, one list per connection (index = connection number - 1).
  std::vector<std::vector<std::uint8_t>> received;

  void Open(const std::string& address, std::uint16_t port) override;
  std::size_t Read(std::span<std::uint8_t> out) override;
  void Send(std::span<const std::uint8_t> bytes) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  std::uint64_t ConnectionNumber() const override { return connection_; }

 private:
  void PumpInstrument();
  std::deque<std::vector<std::uint8_t>> chunks_;
  sim::Instrument* instrument_ = nullptr;
  std::function<std::int64_t()> nowMs_;
  bool dropWhenDrained_ = false;
  bool open_ = false;
  std::uint64_t connection_ = 0;
};

}  // namespace rod::testing
