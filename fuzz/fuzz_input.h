#pragma once
// Reads a fuzzer's input as a sequence of small decisions and byte runs. Past the end every
// read gives zeros, so any input is a whole script.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rod::fuzz {

class FuzzInput {
 public:
  explicit FuzzInput(std::span<const std::uint8_t> data) : data_(data) {}

  bool Empty() const { return at_ >= data_.size(); }
  std::uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
  std::uint16_t Word() {
    const std::uint8_t low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }
  // Up to `n` bytes (fewer at the end of the input).
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    const std::size_t take = std::min(n, data_.size() - std::min(at_, data_.size()));
    const auto run = data_.subspan(std::min(at_, data_.size()), take);
    at_ += take;
    return run;
  }
  std::span<const std::uint8_t> Rest() { return Bytes(data_.size()); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

}  // namespace rod::fuzz
