#include "sim/instrument.h"

#include <algorithm>

#include "base/number_text.h"

namespace rod::sim {

Instrument::Instrument(InstrumentConfig config, std::unique_ptr<RecordSource> source)
    : config_(config), source_(std::move(source)), random_(config.seed) {
  config_.status_period_ms = std::max<std::int64_t>(config_.status_period_ms, 1);
  config_.resend_timeout_ms = std::max<std::int64_t>(config_.resend_timeout_ms, 1);
  config_.memory_capacity = std::max<std::size_t>(config_.memory_capacity, 1);
  // Words and tags start at a seeded place, so that nothing comes to rely on a fixed sequence.
  // A word is never 0: that is what the application acknowledges before it has taken anything.
  next_word_ = static_cast<std::uint16_t>(random_.Between(1, 0xFFFF));
  next_tag_ = static_cast<std::uint32_t>(random_.Between(0, 0xFFFFFF));
  inbound_.on_ack = [this](std::uint16_t word) { OnAck(word); };
  inbound_.on_command = [this](std::span<const std::uint8_t> frame) { OnCommand(frame); };
}

void Instrument::OnConnected() {
  connected_ = true;
  wants_disconnect_ = false;
  connected_at_ms_ = now_;
  next_status_ms_ = now_;
  last_due_ms_ = now_;
  sent_since_connect_ = false;
  ack_since_send_ = false;
  sendings_ = 0;
  inbound_.Clear();
  outgoing_.clear();
}

void Instrument::OnDisconnected() {
  connected_ = false;
  wants_disconnect_ = false;
  inbound_.Clear();
  outgoing_.clear();
}

void Instrument::Receive(std::span<const std::uint8_t> bytes) {
  if (!connected_) return;
  inbound_.Receive(bytes, now_);
}

void Instrument::AdvanceTo(std::int64_t ms) {
  ms = std::max(ms, now_);
  // Step from event to event (StatusFrame due, drop due), so each frame shows the instrument
  // as it was at its own time, however far the caller jumps.
  while (true) {
    const bool live = connected_ && !wants_disconnect_;
    const bool dropping = live && config_.faults.drop_every_ms > 0;
    const std::int64_t drop_at = connected_at_ms_ + config_.faults.drop_every_ms;
    std::int64_t next = ms;
    if (live) next = std::min(next, next_status_ms_);
    if (dropping) next = std::min(next, drop_at);
    next = std::max(next, now_);
    RunSourceTo(next);
    now_ = next;
    bool acted = true;
    if (dropping && now_ >= drop_at) {
      Drop();
    } else if (live && now_ >= next_status_ms_) {
      SendStatus();
      next_status_ms_ += config_.status_period_ms;
    } else {
      acted = false;
    }
    SendData();
    if (!acted && now_ >= ms) break;
  }
  inbound_.Expire(now_);
}

std::vector<std::vector<std::uint8_t>> Instrument::TakeWrites() {
  std::vector<std::vector<std::uint8_t>> writes;
  while (!outgoing_.empty() && outgoing_.front().due_ms <= now_) {
    writes.push_back(std::move(outgoing_.front().bytes));
    outgoing_.pop_front();
  }
  return writes;
}

void Instrument::QueueRecord(const Record& record) {
  Store(record);
}

void Instrument::RunSourceTo(std::int64_t ms) {
  if (!source_) return;
  taken_.clear();
  source_->AdvanceTo(ms, taken_);
  for (const Record& record : taken_)
    Store(record);
}

void Instrument::Store(const Record& record) {
  if (memory_.size() >= config_.memory_capacity) {
    memory_overflowed_ = true;
    ++counters_.records_lost;
    if (lost_observer_) lost_observer_(counters_.records_lost, record);
    return;
  }
  memory_.push_back(record);
  ++counters_.records_stored;
  ++sequence_;
  if (observer_) observer_(sequence_, record);
}

void Instrument::SendStatus() {
  StatusContent content;
  const std::uint64_t units = static_cast<std::uint64_t>(now_) * kUnitsPerMs;
  content.clock_ticks = config_.clock_start_ticks + (units >> kClockShift);
  content.operating_hours =
      config_.operating_hours_start + static_cast<std::uint32_t>(units >> kOperatingHoursShift);
  content.memory_over_half = memory_.size() > config_.memory_capacity / 2;
  content.memory_overflowed = memory_overflowed_;
  content.live = source_ ? source_->Live() : LiveValues{};
  content.stored_records = static_cast<std::uint32_t>(memory_.size());
  const StatusFrame frame = BuildStatusFrame(content);
  Emit(frame);
  ++counters_.status_frames_sent;
  if (source_) source_->OnStatusSent(memory_.size());
}

void Instrument::SendData() {
  if (!connected_ || wants_disconnect_) return;
  if (!in_flight_) {
    if (memory_.empty()) return;
    frame_records_ = std::min(memory_.size(), kRecordsPerDataFrame);
    const std::vector<Record> records(
        memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(frame_records_));
    frame_word_ = next_word_;
    next_word_ = static_cast<std::uint16_t>(next_word_ == 0xFFFF ? 1 : next_word_ + 1);
    frame_ = BuildDataFrame(records, next_tag_, frame_word_);
    in_flight_ = true;
    sendings_ = 0;
  } else {
    const std::int64_t since = now_ - last_send_ms_;
    const bool answered = ack_since_send_ && (sendings_ < 2 || since >= config_.retry_gap_ms);
    const bool due = !sent_since_connect_ || answered || since >= config_.resend_timeout_ms;
    if (!due) return;
    SetTransmitTag(frame_, next_tag_);
  }
  next_tag_ = (next_tag_ + 1) & 0xFFFFFF;
  Emit(frame_);
  ++counters_.data_frames_sent;
  sent_since_connect_ = true;
  ack_since_send_ = false;
  ++sendings_;
  last_send_ms_ = now_;
}

void Instrument::Drop() {
  // The link goes down in the middle of a frame: a piece of one is the last thing written.
  StatusContent content;
  const StatusFrame frame = BuildStatusFrame(content);
  const auto length = static_cast<std::size_t>(random_.Between(1, kStatusFrameSize - 1));
  Queue(
      std::vector<std::uint8_t>(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length)),
      now_);
  wants_disconnect_ = true;
  ++counters_.drops;
  Say("dropping the connection");
}

void Instrument::OnAck(std::uint16_t word) {
  if (in_flight_ && sent_since_connect_ && word == frame_word_) {
    memory_.erase(memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(frame_records_));
    counters_.records_released += frame_records_;
    ++counters_.data_frames_released;
    in_flight_ = false;
    frame_records_ = 0;
    return;
  }
  ++counters_.other_acks;
  ack_since_send_ = true;
}

void Instrument::OnCommand(std::span<const std::uint8_t> frame) {
  CommandFrame copy{};
  std::copy(frame.begin(), frame.end(), copy.begin());
  commands_.push_back(copy);
  Say("command frame: run command " + IntText(frame[498]) + ", cycles " +
      IntText(GetLe24(frame.subspan(484, 3))) + ", RAW period " + IntText(frame[487]) +
      ", calibration step " + IntText(frame[499]) + " value " +
      IntText(GetLe16(frame.subspan(500, 2))));
  if (source_) source_->OnCommand(frame);
}

void Instrument::Emit(std::span<const std::uint8_t> frame) {
  const Faults& faults = config_.faults;
  if (faults.garbage && random_.OneIn(kGarbageOneIn)) {
    std::vector<std::uint8_t> garbage(static_cast<std::size_t>(random_.Between(1, 48)));
    static constexpr std::uint8_t kLookalikes[] = {kStatusKind0, kStatusKind1, kDataKind};
    for (std::uint8_t& byte : garbage) {
      // Frame kind bytes among the noise make the application look twice.
      byte = random_.OneIn(6) ? kLookalikes[random_.Between(0, 2)] : random_.Byte();
    }
    Queue(std::move(garbage), now_);
    ++counters_.garbage_runs;
  }
  std::vector<std::uint8_t> bytes(frame.begin(), frame.end());
  if (faults.sums && random_.OneIn(faults.corrupt_one_in)) {
    Corrupt(bytes);
    ++counters_.frames_corrupted;
  }
  if (faults.split && random_.OneIn(kSplitOneIn)) {
    const auto pieces = static_cast<std::size_t>(random_.Between(2, 4));
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < pieces; ++i) {
      cuts.push_back(static_cast<std::size_t>(
          random_.Between(1, static_cast<std::int64_t>(bytes.size()) - 1)));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.push_back(bytes.size());
    std::size_t from = 0;
    std::int64_t due = now_;
    for (std::size_t cut : cuts) {
      Queue(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
            due);
      from = cut;
      // The rest follows a little later, so the pieces reach the reader in separate reads.
      due += random_.Between(0, 12);
    }
    ++counters_.frames_split;
    return;
  }
  Queue(std::move(bytes), now_);
}

void Instrument::Queue(std::vector<std::uint8_t> bytes, std::int64_t due_ms) {
  last_due_ms_ = std::max(last_due_ms_, due_ms);
  outgoing_.push_back(Chunk{last_due_ms_, std::move(bytes)});
}

void Instrument::Corrupt(std::vector<std::uint8_t>& frame) {
  const std::size_t sums_at = frame.size() - 10;
  switch (random_.Between(0, 2)) {
    case 0: {  // one sum bit wrong
      const auto at = sums_at + static_cast<std::size_t>(random_.Between(0, 9));
      frame[at] ^= static_cast<std::uint8_t>(1u << random_.Between(0, 7));
      break;
    }
    case 1: {  // one sum stored high byte first
      const auto at = sums_at + 2 * static_cast<std::size_t>(random_.Between(0, 4));
      if (frame[at] != frame[at + 1]) {
        std::swap(frame[at], frame[at + 1]);
      } else {
        frame[at] ^= 0x01;
      }
      break;
    }
    default: {  // a byte of the content changed on the way, sums left as they were
      const auto at =
          static_cast<std::size_t>(random_.Between(2, static_cast<std::int64_t>(sums_at) - 1));
      frame[at] = static_cast<std::uint8_t>(frame[at] + random_.Between(1, 255));
      break;
    }
  }
}

}  // namespace rod::sim
