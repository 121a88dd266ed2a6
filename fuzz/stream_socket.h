#pragma once
// The instrument's socket for the fuzz targets: always connected, it hands out a prepared
// byte stream in reads of prepared sizes and forgets what is sent.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "platform/client_socket.h"

namespace rod::fuzz {

class StreamSocket : public platform::ClientSocket {
 public:
  // The next read hands out at most these bytes (one read each).
  void Queue(std::vector<std::uint8_t> read) { reads_.push_back(std::move(read)); }
  bool Drained() const { return reads_.empty(); }

  void Open(const std::string&, std::uint16_t) override {
    if (!open_) ++connection_;
    open_ = true;
  }
  std::size_t Read(std::span<std::uint8_t> out) override {
    if (!open_ || reads_.empty()) return 0;
    std::vector<std::uint8_t>& next = reads_.front();
    const std::size_t n = std::min(out.size(), next.size());
    std::copy_n(next.begin(), n, out.begin());
    next.erase(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(n));
    if (next.empty()) reads_.pop_front();
    return n;
  }
  void Send(std::span<const std::uint8_t>) override {}
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  std::uint64_t ConnectionNumber() const override { return connection_; }

 private:
  std::deque<std::vector<std::uint8_t>> reads_;
  bool open_ = false;
  std::uint64_t connection_ = 0;
};

}  // namespace rod::fuzz
