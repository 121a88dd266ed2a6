/*
 * Reads the instrument's byte stream as the application does. Feed buffers bytes, finds
 * StatusFrames (0x01 0x06, 128 bytes) and DataFrames (0x05, 512 bytes), checks their sums with
 * SumsValid and answers each valid one with an AckFrameFor ack_value. Exchange steps an Instrument
 * and a Reader together, passing writes in and acks back.
 */
#include "reader.h"

#include <algorithm>

namespace rod::sim::testing {

namespace {

constexpr std::size_t kStatus = 128;
constexpr std::size_t kData = 512;

}  // namespace

bool SumsValid(std::span<const std::uint8_t> frame) {
  const std::size_t length = frame.size();
  // Sum k starts at 1, adds every byte before its own two (earlier sums included) and sits
  // little-endian after them; in a 128-byte frame sum 1 covers bytes 0..117 and lies at 118..119.
  for (std::size_t k = 1; k <= 5; ++k) {
    unsigned sum = 1;
    for (std::size_t i = 0; i < length - 12 + 2 * k; ++i)
      sum += frame[i];
    const std::size_t at = length - 10 + 2 * (k - 1);
    if (frame[at] != (sum & 0xFF) || frame[at + 1] != ((sum >> 8) & 0xFF)) return false;
  }
  return true;
}

std::array<std::uint8_t, 8> AckFrameFor(std::uint16_t word) {
  std::array<std::uint8_t, 8> ack{0x03, static_cast<std::uint8_t>(word & 0xFF),
                                  static_cast<std::uint8_t>(word >> 8)};
  // Sum n starts at n and adds the 2 + n bytes before it, kept to 8 bits: sum 1 at byte 3 covers
  // bytes 0..2.
  for (std::size_t n = 1; n <= 5; ++n) {
    unsigned sum = static_cast<unsigned>(n);
    for (std::size_t i = 0; i < 2 + n; ++i)
      sum += ack[i];
    ack[2 + n] = static_cast<std::uint8_t>(sum);
  }
  return ack;
}

std::vector<std::uint8_t> Reader::Feed(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> acks;
  auto ack = [&] {
    const auto frame = AckFrameFor(ack_value);
    acks.insert(acks.end(), frame.begin(), frame.end());
  };
  stream_.insert(stream_.end(), bytes.begin(), bytes.end());
  std::size_t at = 0;
  while (at < stream_.size()) {
    const std::size_t left = stream_.size() - at;
    const std::uint8_t kind = stream_[at];
    // A lone trailing 0x01 may begin a StatusFrame, so it is kept for the next Feed.
    if (kind == 0x01 && left == 1) break;
    if (kind == 0x01 && stream_[at + 1] == 0x06) {
      if (left < kStatus) break;
      std::span<const std::uint8_t> frame(stream_.data() + at, kStatus);
      if (SumsValid(frame)) {
        status_frames.emplace_back(frame.begin(), frame.end());
        ack();
        at += kStatus;
        continue;
      }
      ++bad_candidates;
    } else if (kind == 0x05) {
      if (left < kData) break;
      std::span<const std::uint8_t> frame(stream_.data() + at, kData);
      if (SumsValid(frame)) {
        data_frames.emplace_back(frame.begin(), frame.end());
        // Taken only when it repeats the previous valid DataFrame in bytes 0..496 and 500..501
        // with bytes 497..499 changed; this must be checked before last_data_ is overwritten.
        const bool confirmed =
            last_data_.size() == kData &&
            std::equal(frame.begin(), frame.begin() + 497, last_data_.begin()) &&
            frame[500] == last_data_[500] && frame[501] == last_data_[501] &&
            !std::equal(frame.begin() + 497, frame.begin() + 500, last_data_.begin() + 497);
        last_data_.assign(frame.begin(), frame.end());
        if (confirmed) {
          Taken took{static_cast<std::uint16_t>(frame[500] | (frame[501] << 8)), {}};
          // At most 33 records of 15 bytes from byte 2, ending at byte 497.
          for (std::size_t k = 0; k < std::min<std::size_t>(frame[1], 33); ++k) {
            std::array<std::uint8_t, 15> record{};
            std::copy_n(frame.begin() + 2 + 15 * static_cast<std::ptrdiff_t>(k), 15,
                        record.begin());
            took.records.push_back(record);
          }
          ack_value = took.word;
          taken.push_back(std::move(took));
        }
        // Every valid DataFrame is acknowledged; an unconfirmed one repeats the previous
        // ack_value.
        ack();
        at += kData;
        continue;
      }
      ++bad_candidates;
    }
    // No valid frame starts here: move one byte on to re-synchronise.
    ++at;
  }
  stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(at));
  if (!reassemble) stream_.clear();
  return acks;
}

void Reader::Reset() {
  // Collected frames and last_data_ are kept.
  ack_value = 0;
  stream_.clear();
}

void Exchange(Instrument& instrument, Reader& reader, std::int64_t ms, std::int64_t stepMs,
              std::vector<std::vector<std::uint8_t>>* chunks) {
  const std::int64_t end = instrument.Now() + ms;
  // ms 20 with stepMs 5 advances four times; a remainder shorter than a step is not run.
  for (std::int64_t t = instrument.Now() + stepMs; t <= end; t += stepMs) {
    instrument.AdvanceTo(t);
    for (const std::vector<std::uint8_t>& chunk : instrument.TakeWrites()) {
      if (chunks) chunks->push_back(chunk);
      const std::vector<std::uint8_t> acks = reader.Feed(chunk);
      if (!acks.empty()) instrument.Receive(acks);
    }
    if (instrument.WantsDisconnect()) {
      instrument.OnDisconnected();
      reader.Reset();
      instrument.OnConnected();
    }
  }
}

}  // namespace rod::sim::testing
