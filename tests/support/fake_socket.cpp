/*
 * Queues scripted input as chunks and hands out at most one chunk's worth per read, logging what
 * each connection received; sends are logged while open and only counted as dropped otherwise.
 * With an instrument attached, each open, send and read first advances it to the clock function's
 * time, then reports the connect, passes it the bytes, or moves its writes into the queue. A
 * disconnect it asks for waits until the queue drains.
 */
#include "support/fake_socket.h"

#include <algorithm>

#include "sim/instrument.h"

namespace rod::testing {

void FakeSocket::Feed(std::span<const std::uint8_t> bytes) {
  // Empty spans are skipped, so a queued chunk always holds at least one byte.
  if (!bytes.empty()) chunks_.emplace_back(bytes.begin(), bytes.end());
}

void FakeSocket::FeedInChunks(std::span<const std::uint8_t> bytes, std::size_t chunk) {
  // For example, 10 bytes with chunk 4 arrive as 4, 4 and 2.
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    Feed(bytes.subspan(at, std::min(chunk, bytes.size() - at)));
}

std::size_t FakeSocket::Waiting() const {
  std::size_t n = 0;
  for (const auto& c : chunks_)
    n += c.size();
  return n;
}

void FakeSocket::AttachInstrument(sim::Instrument& instrument,
                                  std::function<std::int64_t()> nowMs) {
  instrument_ = &instrument;
  nowMs_ = std::move(nowMs);
}

void FakeSocket::Drop() {
  chunks_.clear();
  dropWhenDrained_ = false;
  // Only an open connection reports a disconnect, so dropping twice tells the instrument once.
  if (open_ && instrument_ != nullptr) instrument_->OnDisconnected();
  open_ = false;
}

void FakeSocket::Open(const std::string& address, std::uint16_t port) {
  if (open_) return;
  opens.push_back({address, port});
  if (refuseConnects) return;
  open_ = true;
  // Connection numbers start at 1; growing received keeps one log per connection at index
  // connection_ - 1.
  ++connection_;
  received.resize(connection_);
  if (instrument_ != nullptr) {
    instrument_->AdvanceTo(nowMs_());
    instrument_->OnConnected();
  }
}

void FakeSocket::PumpInstrument() {
  instrument_->AdvanceTo(nowMs_());
  for (const std::vector<std::uint8_t>& write : instrument_->TakeWrites())
    Feed(write);
  if (instrument_->WantsDisconnect()) dropWhenDrained_ = true;
}

std::size_t FakeSocket::Read(std::span<std::uint8_t> out) {
  if (!open_ || silent) return 0;
  if (instrument_ != nullptr) PumpInstrument();
  if (chunks_.empty()) {
    if (dropWhenDrained_) Drop();
    return 0;
  }
  auto& front = chunks_.front();
  // A read shorter than the chunk leaves the rest at the front for the next read.
  const std::size_t n = std::min(out.size(), front.size());
  std::copy_n(front.begin(), n, out.begin());
  auto& log = received[connection_ - 1];
  log.insert(log.end(), front.begin(), front.begin() + static_cast<std::ptrdiff_t>(n));
  front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(n));
  if (front.empty()) chunks_.pop_front();
  return n;
}

void FakeSocket::Send(std::span<const std::uint8_t> bytes) {
  if (!open_) {
    dropped += static_cast<int>(bytes.size());
    return;
  }
  sent.emplace_back(bytes.begin(), bytes.end());
  if (instrument_ != nullptr) {
    instrument_->AdvanceTo(nowMs_());
    instrument_->Receive(bytes);
  }
}

void FakeSocket::Close() {
  ++closes;
  if (open_ && instrument_ != nullptr) instrument_->OnDisconnected();
  open_ = false;
  chunks_.clear();
  dropWhenDrained_ = false;
}

}  // namespace rod::testing
