/*
 * Drives the instrument's link in steps. AdvanceTo moves time from event to event: it pulls
 * records from the source into memory_, sends StatusFrames on schedule, strikes the drop fault and
 * sends or resends the one DataFrame in flight. Incoming bytes pass through InboundScanner, whose
 * callbacks OnAck and OnCommand release that frame or hand commands to the source. Every outgoing
 * frame goes through Emit, where the garbage, sums and split faults act, and then Queue, which
 * gives each chunk a due time that TakeWrites honours. OnConnected resets only the per-connection
 * send state.
 */
#include "sim/instrument.h"

#include <algorithm>

#include "base/number_text.h"

namespace rod::sim {

Instrument::Instrument(InstrumentConfig config, std::unique_ptr<RecordSource> source)
    : config_(config), source_(std::move(source)), random_(config.seed) {
  // A zero status period would leave nextStatusMs_ unchanged after each StatusFrame, so AdvanceTo
  // would send without end at one instant; a capacity of zero would lose every record.
  config_.statusPeriodMs = std::max<std::int64_t>(config_.statusPeriodMs, 1);
  config_.resendTimeoutMs = std::max<std::int64_t>(config_.resendTimeoutMs, 1);
  config_.memoryCapacity = std::max<std::size_t>(config_.memoryCapacity, 1);
  // Words and tags start at a seeded place, so that nothing comes to rely on a fixed sequence.
  // A word is never 0: that is what the application acknowledges before it has taken anything.
  nextWord_ = static_cast<std::uint16_t>(random_.Between(1, 0xFFFF));
  nextTag_ = static_cast<std::uint32_t>(random_.Between(0, 0xFFFFFF));
  // The callbacks capture this, so the Instrument must stay where it was built; a copy or move
  // would leave them calling the old object.
  inbound_.onAck = [this](std::uint16_t word) { OnAck(word); };
  inbound_.onCommand = [this](std::span<const std::uint8_t> frame) { OnCommand(frame); };
}

void Instrument::OnConnected() {
  connected_ = true;
  wantsDisconnect_ = false;
  connectedAtMs_ = now_;
  // The first StatusFrame goes out at the moment of connection. lastDueMs_ is reset so that new
  // chunks are not held behind the due times of pieces from the last connection, which were
  // cleared.
  nextStatusMs_ = now_;
  lastDueMs_ = now_;
  // With sentSinceConnect_ false, a frame still in flight is sent again at once on the new
  // connection, whatever it went through before.
  sentSinceConnect_ = false;
  ackSinceSend_ = false;
  sendings_ = 0;
  inbound_.Clear();
  outgoing_.clear();
}

void Instrument::OnDisconnected() {
  connected_ = false;
  wantsDisconnect_ = false;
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
    // Each pass picks the earliest of the target, the next StatusFrame and the drop time, and acts
    // on at most one event. For example, with period 200 and a StatusFrame due at 200, moving from
    // 100 to 450 stops at 200, 400 and 450 and sends two StatusFrames.
    const bool live = connected_ && !wantsDisconnect_;
    const bool dropping = live && config_.faults.dropEveryMs > 0;
    const std::int64_t dropAt = connectedAtMs_ + config_.faults.dropEveryMs;
    std::int64_t next = ms;
    if (live) next = std::min(next, nextStatusMs_);
    if (dropping) next = std::min(next, dropAt);
    // Event times already in the past never move the clock backward.
    next = std::max(next, now_);
    RunSourceTo(next);
    now_ = next;
    bool acted = true;
    // A drop wins over a StatusFrame due at the same time. After it, live is false, so nothing
    // more is sent until the caller reconnects.
    if (dropping && now_ >= dropAt) {
      Drop();
    } else if (live && now_ >= nextStatusMs_) {
      SendStatus();
      nextStatusMs_ += config_.statusPeriodMs;
    } else {
      acted = false;
    }
    // SendData is checked on every pass, so a resend happens at the first event point at or after
    // its due time, not at its exact time.
    SendData();
    // The loop ends only on a pass that did nothing and had reached the target, so several events
    // at the same time are all handled.
    if (!acted && now_ >= ms) break;
  }
  inbound_.Expire(now_);
}

std::vector<std::vector<std::uint8_t>> Instrument::TakeWrites() {
  std::vector<std::vector<std::uint8_t>> writes;
  // Due times never decrease along the queue, so stopping at the first chunk not yet due keeps the
  // write order.
  while (!outgoing_.empty() && outgoing_.front().dueMs <= now_) {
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
  // taken_ is reused across calls only as a buffer for the source to fill.
  taken_.clear();
  source_->AdvanceTo(ms, taken_);
  for (const Record& record : taken_)
    Store(record);
}

void Instrument::Store(const Record& record) {
  // When memory is full, the newest record is the one lost, not an old one; memoryOverflowed_ then
  // stays set and is reported in every later StatusFrame.
  if (memory_.size() >= config_.memoryCapacity) {
    memoryOverflowed_ = true;
    ++counters_.recordsLost;
    if (lostObserver_) lostObserver_(counters_.recordsLost, record);
    return;
  }
  memory_.push_back(record);
  ++counters_.recordsStored;
  // Only stored records get a sequence number, so lost ones leave no gap.
  ++sequence_;
  if (observer_) observer_(sequence_, record);
}

void Instrument::SendStatus() {
  StatusContent content;
  // The clock and the operating hours both come from one scaled time, shifted by different
  // amounts, plus their configured start values.
  const std::uint64_t units = static_cast<std::uint64_t>(now_) * kUnitsPerMs;
  content.clockTicks = config_.clockStartTicks + (units >> kClockShift);
  content.operatingHours =
      config_.operatingHoursStart + static_cast<std::uint32_t>(units >> kOperatingHoursShift);
  // Over half means strictly more than capacity / 2 under integer division; with capacity 5, that
  // takes 3 records.
  content.memoryOverHalf = memory_.size() > config_.memoryCapacity / 2;
  content.memoryOverflowed = memoryOverflowed_;
  content.live = source_ ? source_->Live() : LiveValues{};
  content.storedRecords = static_cast<std::uint32_t>(memory_.size());
  const StatusFrame frame = BuildStatusFrame(content);
  Emit(frame);
  ++counters_.statusFramesSent;
  if (source_) source_->OnStatusSent(memory_.size());
}

void Instrument::SendData() {
  if (!connected_ || wantsDisconnect_) return;
  if (!inFlight_) {
    if (memory_.empty()) return;
    // A new frame copies up to kRecordsPerDataFrame of the oldest records but leaves them in
    // memory; only OnAck erases them.
    frameRecords_ = std::min(memory_.size(), kRecordsPerDataFrame);
    const std::vector<Record> records(memory_.begin(),
                                      memory_.begin() + static_cast<std::ptrdiff_t>(frameRecords_));
    frameWord_ = nextWord_;
    // Words wrap from 0xFFFF back to 1, never giving 0.
    nextWord_ = static_cast<std::uint16_t>(nextWord_ == 0xFFFF ? 1 : nextWord_ + 1);
    frame_ = BuildDataFrame(records, nextTag_, frameWord_);
    inFlight_ = true;
    sendings_ = 0;
  } else {
    const std::int64_t since = now_ - lastSendMs_;
    // The second sending follows any answer at once. From the third on, an answer must also wait
    // retryGapMs, and with no answer resendTimeoutMs forces one. With the defaults, a frame
    // answered 10 ms after its second sending goes again at the first pass at least 50 ms after
    // that sending.
    const bool answered = ackSinceSend_ && (sendings_ < 2 || since >= config_.retryGapMs);
    const bool due = !sentSinceConnect_ || answered || since >= config_.resendTimeoutMs;
    if (!due) return;
    // A repeat keeps its content and word and gets only a fresh tag and fresh sums.
    SetTransmitTag(frame_, nextTag_);
  }
  // The tag advances with every sending, first or repeated, and wraps within 24 bits.
  nextTag_ = (nextTag_ + 1) & 0xFFFFFF;
  Emit(frame_);
  ++counters_.dataFramesSent;
  sentSinceConnect_ = true;
  ackSinceSend_ = false;
  ++sendings_;
  lastSendMs_ = now_;
}

void Instrument::Drop() {
  // The link goes down in the middle of a frame: a piece of one is the last thing written.
  StatusContent content;
  const StatusFrame frame = BuildStatusFrame(content);
  // A length of 1 to size-1 makes the piece never empty and never a whole frame. It is queued
  // directly, so Emit's faults do not act on it.
  const auto length = static_cast<std::size_t>(random_.Between(1, kStatusFrameSize - 1));
  Queue(
      std::vector<std::uint8_t>(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length)),
      now_);
  // From here AdvanceTo treats the link as down until the caller calls OnDisconnected and then
  // OnConnected.
  wantsDisconnect_ = true;
  ++counters_.drops;
  Say("dropping the connection");
}

void Instrument::OnAck(std::uint16_t word) {
  // Only the word of the frame in flight, sent on this connection, releases it. Any other word,
  // such as a repeat for a frame already released or the word 0, counts as an answer that can
  // bring the next resend forward.
  if (inFlight_ && sentSinceConnect_ && word == frameWord_) {
    // The frame's records are the oldest frameRecords_ in memory, because Store only ever appends
    // at the back.
    memory_.erase(memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(frameRecords_));
    counters_.recordsReleased += frameRecords_;
    ++counters_.dataFramesReleased;
    inFlight_ = false;
    frameRecords_ = 0;
    return;
  }
  ++counters_.otherAcks;
  ackSinceSend_ = true;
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
  // A run of 1 to 48 bytes is queued ahead of the frame, with frame kind bytes mixed among the
  // random ones.
  if (faults.garbage && random_.OneIn(kGarbageOneIn)) {
    std::vector<std::uint8_t> garbage(static_cast<std::size_t>(random_.Between(1, 48)));
    static constexpr std::uint8_t kLookalikes[] = {kStatusKind0, kStatusKind1, kDataKind};
    for (std::uint8_t& byte : garbage) {
      // Frame kind bytes among the noise make the application look twice.
      byte = random_.OneIn(6) ? kLookalikes[random_.Between(0, 2)] : random_.Byte();
    }
    Queue(std::move(garbage), now_);
    ++counters_.garbageRuns;
  }
  std::vector<std::uint8_t> bytes(frame.begin(), frame.end());
  // The frame is corrupted before it is split, so the pieces carry the changed bytes.
  if (faults.sums && random_.OneIn(faults.corruptOneIn)) {
    Corrupt(bytes);
    ++counters_.framesCorrupted;
  }
  if (faults.split && random_.OneIn(kSplitOneIn)) {
    const auto pieces = static_cast<std::size_t>(random_.Between(2, 4));
    std::vector<std::size_t> cuts;
    // Up to three cut points are drawn in 1 to size-1, and equal ones merge, so there are at least
    // two pieces. For example, cuts at 100 and 300 on a 500-byte frame give bytes 0-99, 100-299
    // and 300-499.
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
    ++counters_.framesSplit;
    return;
  }
  Queue(std::move(bytes), now_);
}

void Instrument::Queue(std::vector<std::uint8_t> bytes, std::int64_t dueMs) {
  // A chunk's due time never falls below that of an earlier chunk, so a whole frame emitted after
  // a split one waits behind its last piece.
  lastDueMs_ = std::max(lastDueMs_, dueMs);
  outgoing_.push_back(Chunk{lastDueMs_, std::move(bytes)});
}

void Instrument::Corrupt(std::vector<std::uint8_t>& frame) {
  // The last 10 bytes hold the sums, which are treated here as five 16-bit values.
  const std::size_t sumsAt = frame.size() - 10;
  switch (random_.Between(0, 2)) {
    case 0: {  // one sum bit wrong
      const auto at = sumsAt + static_cast<std::size_t>(random_.Between(0, 9));
      frame[at] ^= static_cast<std::uint8_t>(1u << random_.Between(0, 7));
      break;
    }
    case 1: {  // one sum stored high byte first
      const auto at = sumsAt + 2 * static_cast<std::size_t>(random_.Between(0, 4));
      // Swapping two equal bytes changes nothing, so one bit is flipped instead to make sure the
      // sum is wrong.
      if (frame[at] != frame[at + 1]) {
        std::swap(frame[at], frame[at + 1]);
      } else {
        frame[at] ^= 0x01;
      }
      break;
    }
    default: {  // a byte of the content changed on the way, sums left as they were
      // The first two bytes are left alone so the frame still starts as its kind; adding 1 to 255
      // modulo 256 always changes the byte.
      const auto at =
          static_cast<std::size_t>(random_.Between(2, static_cast<std::int64_t>(sumsAt) - 1));
      frame[at] = static_cast<std::uint8_t>(frame[at] + random_.Between(1, 255));
      break;
    }
  }
}

}  // namespace rod::sim
