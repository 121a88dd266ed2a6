#pragma once
// The virtual instrument's link side, pure over bytes: no socket and no clock of its own. The
// caller feeds it what the application sent (Receive), moves its time on (AdvanceTo) and
// writes what it gives back (TakeWrites), one chunk per socket write, in order.
//
// While connected it sends a StatusFrame every status period and delivers its memory in
// DataFrames of up to 33 records. A DataFrame keeps its content and acknowledgement word and is
// sent again with a new transmit tag until an AckFrame carries that word; then its records
// leave the memory and the next frame is built. The application takes a frame when it sees it
// the second time, so the second sending follows the first answer at once; later ones wait for
// an answer and the retry gap, or for the resend timeout when no answer comes at all. The
// memory and the frame in flight survive a reconnection.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/faults.h"
#include "sim/frames.h"
#include "sim/inbound.h"
#include "sim/random.h"
#include "sim/record.h"
#include "sim/record_source.h"

namespace rod::sim {

struct InstrumentConfig {
  std::int64_t statusPeriodMs = 200;
  std::uint64_t seed = 1;
  Faults faults;
  std::size_t memoryCapacity = 270336;  // records; when full, new records are lost
  std::int64_t resendTimeoutMs = 500;   // resend when no AckFrame at all has come back
  // After the second sending of a frame, answers that do not release it (the application is
  // not taking data) bring resends no closer together than this, not a resend per answer.
  std::int64_t retryGapMs = 50;
  std::uint64_t clockStartTicks = 0x100000;  // device clock at instrument time 0 (about 1.9 h)
  std::uint32_t operatingHoursStart = 1000;  // counts of 53.6870912 s (about 14.9 h)
};

struct InstrumentCounters {
  std::uint64_t statusFramesSent = 0;
  std::uint64_t dataFramesSent = 0;      // every transmission, first or repeated
  std::uint64_t dataFramesReleased = 0;  // acknowledged with their own word
  std::uint64_t recordsStored = 0;
  std::uint64_t recordsReleased = 0;
  std::uint64_t recordsLost = 0;  // memory full
  std::uint64_t otherAcks = 0;    // AckFrames whose word released nothing
  std::uint64_t framesSplit = 0;
  std::uint64_t garbageRuns = 0;
  std::uint64_t framesCorrupted = 0;
  std::uint64_t drops = 0;
};

using CommandFrame = std::array<std::uint8_t, 512>;

class Instrument {
 public:
  using RecordObserver = std::function<void(std::uint64_t sequence, const Record&)>;
  using Log = std::function<void(const std::string&)>;

  // Without a source the instrument is idle (ModeCode 1) and holds only queued records.
  explicit Instrument(InstrumentConfig config, std::unique_ptr<RecordSource> source = nullptr);

  void OnConnected();
  void OnDisconnected();
  bool Connected() const { return connected_; }
  // True once the drop fault has struck: write what TakeWrites gives, then close the socket
  // and call OnDisconnected.
  bool WantsDisconnect() const { return wantsDisconnect_; }

  // Bytes from the application, in any pieces. Frames are handled as soon as complete.
  void Receive(std::span<const std::uint8_t> bytes);
  // Moves instrument time on to `ms` (a smaller value is ignored): takes records, sends the
  // StatusFrames that fall due, sends or resends the DataFrame.
  void AdvanceTo(std::int64_t ms);
  std::int64_t Now() const { return now_; }
  // The chunks due by now, each to be written in one piece, in order.
  std::vector<std::vector<std::uint8_t>> TakeWrites();

  // Stores a record in the memory as if just taken (tests choose their own records).
  void QueueRecord(const Record& record);
  // Called for every record that enters the memory, with its sequence number from 1.
  void SetRecordObserver(RecordObserver observer) { observer_ = std::move(observer); }
  // Called for every record lost because the memory was full, with the count lost so far.
  void SetLostObserver(RecordObserver observer) { lostObserver_ = std::move(observer); }
  void SetLog(Log log) { log_ = std::move(log); }

  std::size_t StoredRecords() const { return memory_.size(); }
  // The acknowledgement word of the DataFrame in flight; 0 when none is.
  std::uint16_t PendingAckWord() const { return inFlight_ ? frameWord_ : 0; }
  // Every valid CommandFrame received, in order.
  const std::vector<CommandFrame>& Commands() const { return commands_; }
  const InstrumentCounters& Counters() const { return counters_; }
  const InboundCounters& InboundCounts() const { return inbound_.Counters(); }

 private:
  void RunSourceTo(std::int64_t ms);
  void Store(const Record& record);
  void SendStatus();
  void SendData();
  void Drop();
  void OnAck(std::uint16_t word);
  void OnCommand(std::span<const std::uint8_t> frame);
  void Emit(std::span<const std::uint8_t> frame);
  void Queue(std::vector<std::uint8_t> bytes, std::int64_t dueMs);
  void Corrupt(std::vector<std::uint8_t>& frame);
  void Say(const std::string& text) const {
    if (log_) log_(text);
  }

  struct Chunk {
    std::int64_t dueMs;
    std::vector<std::uint8_t> bytes;
  };

  InstrumentConfig config_;
  std::unique_ptr<RecordSource> source_;
  Random random_;
  InboundScanner inbound_;
  RecordObserver observer_;
  RecordObserver lostObserver_;
  Log log_;

  std::int64_t now_ = 0;
  bool connected_ = false;
  bool wantsDisconnect_ = false;
  std::int64_t connectedAtMs_ = 0;
  std::int64_t nextStatusMs_ = 0;
  std::deque<Chunk> outgoing_;
  std::int64_t lastDueMs_ = 0;

  std::deque<Record> memory_;
  std::vector<Record> taken_;
  bool memoryOverflowed_ = false;
  std::uint64_t sequence_ = 0;

  bool inFlight_ = false;
  DataFrame frame_{};
  std::size_t frameRecords_ = 0;
  std::uint16_t frameWord_ = 0;
  std::uint16_t nextWord_ = 1;
  std::uint32_t nextTag_ = 0;
  bool sentSinceConnect_ = false;
  bool ackSinceSend_ = false;
  int sendings_ = 0;  // of the frame in flight, in this connection
  std::int64_t lastSendMs_ = 0;

  std::vector<CommandFrame> commands_;
  InstrumentCounters counters_;
};

}  // namespace rod::sim
