// The link side of the instrument: status timing, the DataFrame hand-over with its
// acknowledgement words, what survives a reconnection, and the checks on what it receives.

#include <gtest/gtest.h>

#include <vector>

#include "reader.h"
#include "sim/instrument.h"

namespace rod::sim {
namespace {

using testing::AckFrameFor;
using testing::Reader;
using testing::SumsValid;
using Chunks = std::vector<std::vector<std::uint8_t>>;

// Rebuilds the status frame's running clock from five bytes in this order: byte 4 is the highest,
// then bytes 3 and 2, then bytes 6 and 5 as the lowest. The status test compares this 40-bit
// number with the expected tick count.
std::uint64_t Clock(const std::vector<std::uint8_t>& status) {
  return (std::uint64_t{status[4]} << 32) | (std::uint64_t{status[3]} << 24) |
         (std::uint64_t{status[2]} << 16) | (std::uint64_t{status[6]} << 8) | status[5];
}

// Reads a little-endian 24-bit field starting at at. The tests use it for operating hours at 115,
// stored records at 112, the source's cycle at 26 of a status frame, and the tag at 497 of a
// DataFrame.
std::uint32_t Le24(const std::vector<std::uint8_t>& frame, std::size_t at) {
  return frame[at] | (frame[at + 1] << 8) | (frame[at + 2] << 16);
}

// Reads the acknowledgement word a DataFrame carries at bytes 500 and 501, low byte first. Only an
// acknowledgement carrying this same word releases the frame's records.
std::uint16_t Word(const std::vector<std::uint8_t>& data) {
  return static_cast<std::uint16_t>(data[500] | (data[501] << 8));
}

// Record n gets step time n and a voltage of 3.0 V plus n mV, so every record differs. A later
// record, such as 34, can then be rebuilt and compared byte for byte with what was sent.
Record Numbered(std::uint32_t n) {
  Record record;
  record.mode = 0x42;
  record.cycle = 1;
  SetStepTime(record, n);
  SetVoltage(record, 3.0 + n * 0.001);
  SetCurrent(record, 0.1);
  return record;
}

class InstrumentTest : public ::testing::Test {
 protected:
  // Advances the instrument and feeds everything it writes to the reader, without answering.
  std::vector<std::uint8_t> Run(std::int64_t to_ms) {
    instrument.AdvanceTo(to_ms);
    std::vector<std::uint8_t> acks;
    for (const auto& chunk : instrument.TakeWrites()) {
      // Feed returns the reader's acknowledgement bytes. Run collects them for the caller but
      // never passes them to the instrument, so any frame in flight stays unacknowledged.
      const auto more = reader.Feed(chunk);
      acks.insert(acks.end(), more.begin(), more.end());
    }
    return acks;
  }
  void Ack(std::uint16_t word) {
    // Builds a whole acknowledgement frame for word and delivers it in one Receive call.
    const auto ack = AckFrameFor(word);
    instrument.Receive(ack);
  }
  InstrumentConfig Config() {
    InstrumentConfig config;
    config.statusPeriodMs = 200;
    return config;
  }
  // Each test gets an instrument with a 200 ms status period and every other setting at its
  // default.
  Instrument instrument{Config()};
  Reader reader;
};

TEST_F(InstrumentTest, SendsStatusAtItsPeriodWithARunningClock) {
  instrument.AdvanceTo(1000);
  EXPECT_TRUE(instrument.TakeWrites().empty()) << "nothing is sent without a connection";
  instrument.OnConnected();
  Run(2000);
  // At 1000, 1200, ..., 2000 ms.
  ASSERT_EQ(reader.status_frames.size(), 6u);
  // A default config supplies the clock and operating-hour starting values, which the fixture's
  // config leaves unchanged.
  const InstrumentConfig config;
  for (std::size_t i = 0; i < reader.status_frames.size(); ++i) {
    const auto& status = reader.status_frames[i];
    const std::uint64_t ms = 1000 + 200 * i;
    // Integer division truncates. At 1000 ms, 10000000 / 65536 adds 152 ticks to clockStartTicks.
    EXPECT_EQ(Clock(status), config.clockStartTicks + ms * 10000 / 65536) << i;
    EXPECT_EQ(status[18], 1) << "idle without a source";
    EXPECT_EQ(Le24(status, 115), config.operatingHoursStart);
  }
  instrument.AdvanceTo(60 * 60 * 1000);  // an hour: 67 counts of 53.69 s
  const auto last = instrument.TakeWrites().back();
  EXPECT_EQ(Le24(last, 115), config.operatingHoursStart + 67);
  // Six frames were taken at 1000 to 2000 ms. After that, frames go out at 2200 ms and every 200
  // ms up to 3600000 ms: (3600000 - 2200) / 200 = 17989 gaps plus the frame at 2200, so 17996 in
  // all.
  EXPECT_EQ(instrument.Counters().statusFramesSent, 6u + (3600000 - 2200) / 200 + 1);
}

TEST_F(InstrumentTest, ResendsADataFrameWithNewTagsUntilItsOwnWordComesBack) {
  for (std::uint32_t n = 1; n <= 40; ++n)
    instrument.QueueRecord(Numbered(n));
  instrument.OnConnected();
  Run(0);
  ASSERT_EQ(reader.data_frames.size(), 1u);
  const auto first = reader.data_frames[0];
  const std::uint16_t word = Word(first);
  EXPECT_NE(word, 0) << "0 is what the application acknowledges before it takes anything";
  // Byte 1 is the frame's record count. Only 33 of the 40 fit, while the status frame still
  // reports all 40 stored.
  EXPECT_EQ(first[1], 33);
  EXPECT_EQ(Le24(reader.status_frames.at(0), 112), 40u);

  // Not taken yet (the application still acknowledges 0): sent again at once, same content
  // and word, another tag. Then a wrong word: sent again, after the retry gap.
  const std::uint16_t others[] = {0, static_cast<std::uint16_t>(word + 1)};
  const std::int64_t waits[] = {0, 50};
  // The first pass acknowledges 0 and expects a resend at once. The second pass acknowledges a
  // wrong word and expects nothing for 45 ms, then a resend by 50 ms.
  for (int i = 0; i < 2; ++i) {
    const std::size_t before = reader.data_frames.size();
    Ack(others[i]);
    if (waits[i] > 0) {
      Run(instrument.Now() + waits[i] - 5);
      EXPECT_EQ(reader.data_frames.size(), before) << "not before the retry gap";
    }
    Run(instrument.Now() + 5);
    ASSERT_EQ(reader.data_frames.size(), before + 1);
    const auto again = reader.data_frames.back();
    // The count and records in the first 497 bytes stay the same, and the word is kept. Only the
    // 24-bit tag at 497 must differ from the sending just before.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 497, again.begin()));
    EXPECT_EQ(Word(again), word);
    EXPECT_NE(Le24(again, 497), Le24(reader.data_frames[before - 1], 497));
  }
  EXPECT_EQ(reader.data_frames.size(), 3u);
  // Without its own word nothing is released, so all 40 records are still stored.
  EXPECT_EQ(instrument.StoredRecords(), 40u);
  ASSERT_EQ(reader.taken.size(), 2u);  // the reader took it at the second sending
  EXPECT_EQ(reader.taken[0].records.size(), 33u);

  Ack(word);
  // The matching word releases the 33 records of the frame, leaving 40 - 33 = 7.
  EXPECT_EQ(instrument.StoredRecords(), 7u);
  Run(instrument.Now() + 5);
  const auto next = reader.data_frames.back();
  EXPECT_EQ(next[1], 7);
  EXPECT_NE(Word(next), word);
  EXPECT_NE(Word(next), 0);
  // The first record of the next frame is record 34.
  const RecordBytes record34 = EncodeRecord(Numbered(34));
  // Records start at byte 2, so the first unreleased record, 34, must lead the next frame.
  EXPECT_TRUE(std::equal(record34.begin(), record34.end(), next.begin() + 2));
  Ack(Word(next));
  EXPECT_EQ(instrument.StoredRecords(), 0u);
  EXPECT_EQ(instrument.Counters().recordsReleased, 40u);
  EXPECT_EQ(instrument.Counters().dataFramesReleased, 2u);
}

TEST_F(InstrumentTest, ResendsAfterTheTimeoutWhenNoAcknowledgementComes) {
  instrument.QueueRecord(Numbered(1));
  instrument.OnConnected();
  // With no acknowledgement the frame is resent 500 ms after each sending: once at 0, again at 500
  // and again at 1000. At 499 ms there is still only one.
  Run(499);
  EXPECT_EQ(reader.data_frames.size(), 1u);
  Run(500);
  EXPECT_EQ(reader.data_frames.size(), 2u);
  Run(1000);
  EXPECT_EQ(reader.data_frames.size(), 3u);
}

TEST_F(InstrumentTest, KeepsMemoryAndTheFrameInFlightAcrossAReconnection) {
  for (std::uint32_t n = 1; n <= 3; ++n)
    instrument.QueueRecord(Numbered(n));
  instrument.OnConnected();
  Run(0);
  const auto sent = reader.data_frames.back();
  instrument.OnDisconnected();
  Ack(Word(sent));  // nothing is heard while disconnected
  // While disconnected, advancing time produces no writes and drops no records.
  instrument.AdvanceTo(5000);
  EXPECT_TRUE(instrument.TakeWrites().empty());
  EXPECT_EQ(instrument.StoredRecords(), 3u);

  instrument.OnConnected();
  Run(5000);
  const auto again = reader.data_frames.back();
  EXPECT_EQ(reader.data_frames.size(), 2u);
  // After reconnecting, the same records go out under the same word. An acknowledgement of that
  // word then releases them.
  EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 497, again.begin()));
  EXPECT_EQ(Word(again), Word(sent));
  Ack(Word(sent));
  EXPECT_EQ(instrument.StoredRecords(), 0u);
}

TEST_F(InstrumentTest, ChecksWhatItReceives) {
  for (std::uint32_t n = 1; n <= 2; ++n)
    instrument.QueueRecord(Numbered(n));
  instrument.OnConnected();
  Run(0);
  const std::uint16_t word = Word(reader.data_frames.back());

  auto ack = AckFrameFor(word);
  ack[7] ^= 0x40;  // last check byte wrong: ignored, counted
  const std::uint8_t noise[] = {0x00, 0x03, 0x07, 0xFF};
  instrument.Receive(noise);
  instrument.Receive(ack);
  EXPECT_EQ(instrument.StoredRecords(), 2u);
  // The noise may add to badFrames as well, hence at least one.
  EXPECT_GE(instrument.InboundCounts().badFrames, 1u);

  // The 0x07 in the noise waits for a whole CommandFrame; it is given up after a while so the
  // acknowledgements behind it still count.
  const auto good = AckFrameFor(word);
  instrument.Receive(std::span(good).first(3));
  instrument.Receive(std::span(good).subspan(3));
  EXPECT_EQ(instrument.StoredRecords(), 2u);
  instrument.AdvanceTo(instrument.Now() + 100);
  EXPECT_EQ(instrument.StoredRecords(), 0u);
  // Only the intact acknowledgement is counted. The one with the spoiled check byte is not.
  EXPECT_EQ(instrument.InboundCounts().acks, 1u);

  // A CommandFrame (stop, empty program) with its sums, cut in two, then the same one spoiled.
  std::vector<std::uint8_t> command(512, 0);
  command[0] = 0x07;
  command[1] = 0x01;
  command[2] = 0xA0;
  command[498] = 0x01;
  const std::uint8_t sums[] = {0xAA, 0x00, 0x55, 0x01, 0xAC, 0x01, 0x5A, 0x02, 0xB7, 0x02};
  std::copy(std::begin(sums), std::end(sums), command.begin() + 502);
  // The two halves are joined before the sums are checked, and Commands holds the 512 bytes
  // exactly as received.
  instrument.Receive(std::span(command).first(200));
  instrument.Receive(std::span(command).subspan(200));
  ASSERT_EQ(instrument.Commands().size(), 1u);
  EXPECT_TRUE(std::equal(command.begin(), command.end(), instrument.Commands()[0].begin()));
  const auto bad_before = instrument.InboundCounts().badFrames;
  // Byte 510 is the low byte of the last of the five chained sums, which CloseSums places at 502
  // to 510. Flipping one bit there is enough to reject the frame.
  command[510] ^= 0x01;
  instrument.Receive(command);
  EXPECT_EQ(instrument.Commands().size(), 1u);
  EXPECT_EQ(instrument.InboundCounts().badFrames, bad_before + 1);
}

TEST_F(InstrumentTest, FullMemoryLosesNewRecordsAndSaysSo) {
  InstrumentConfig config = Config();
  config.memoryCapacity = 4;
  Instrument small(config);
  std::vector<std::uint64_t> observed;
  small.SetRecordObserver(
      [&](std::uint64_t sequence, const Record&) { observed.push_back(sequence); });
  for (std::uint32_t n = 1; n <= 6; ++n)
    small.QueueRecord(Numbered(n));
  // With room for 4 records, records 5 and 6 are dropped and counted as lost. The observer hears
  // only of stored records, numbered from 1.
  EXPECT_EQ(small.StoredRecords(), 4u);
  EXPECT_EQ(small.Counters().recordsLost, 2u);
  EXPECT_EQ(observed, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  small.OnConnected();
  small.AdvanceTo(0);
  const auto writes = small.TakeWrites();
  ASSERT_FALSE(writes.empty());
  // The first write after connecting at 0 is the 128-byte status frame.
  const auto& status = writes.front();
  ASSERT_EQ(status.size(), 128u);
  EXPECT_EQ(status[7], 0xC0) << "over half full and overflowed";
}

// A source that takes one record at each whole second, so status frames can be checked
// against what was taken by their time.
class Ticker : public RecordSource {
 public:
  // For each whole second up to ms, this adds one record numbered by that second and sets the live
  // cycle to it. next_ starts at 1000, so nothing is taken at 0.
  void AdvanceTo(std::int64_t ms, std::vector<Record>& taken) override {
    while (next_ <= ms) {
      Record record = Numbered(static_cast<std::uint32_t>(next_ / 1000));
      taken.push_back(record);
      live_.cycle = static_cast<std::uint32_t>(next_ / 1000);
      live_.mode = 0x42;
      next_ += 1000;
    }
  }
  LiveValues Live() const override { return live_; }

 private:
  std::int64_t next_ = 1000;
  LiveValues live_;
};

TEST(InstrumentSource, StatusShowsTheSourceAsItWasAtEachFrameTime) {
  InstrumentConfig config;
  config.statusPeriodMs = 500;
  Instrument instrument(config, std::make_unique<Ticker>());
  instrument.OnConnected();
  instrument.AdvanceTo(3000);  // one jump: frames at 0, 500, ..., 3000
  Reader reader;
  for (const auto& chunk : instrument.TakeWrites())
    reader.Feed(chunk);
  ASSERT_EQ(reader.status_frames.size(), 7u);
  // The frame at 1000 already shows cycle 1. So even within one AdvanceTo jump, the source is
  // brought to each frame's time before that frame is built.
  const std::uint32_t cycles[] = {0, 0, 1, 1, 2, 2, 3};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(Le24(reader.status_frames[i], 26), cycles[i]) << i;
  }
}

TEST(InstrumentFlow, DeliversEveryRecordInOrderThroughAnAnsweringReader) {
  InstrumentConfig config;
  Instrument instrument(config, std::make_unique<Ticker>());
  std::vector<RecordBytes> truth;
  instrument.SetRecordObserver(
      [&](std::uint64_t, const Record& r) { truth.push_back(EncodeRecord(r)); });
  for (std::uint32_t n = 0; n < 100; ++n)
    instrument.QueueRecord(Numbered(50000 + n));
  instrument.OnConnected();
  Reader reader;
  testing::Exchange(instrument, reader, 20500);
  std::vector<RecordBytes> delivered;
  for (const auto& took : reader.taken)
    delivered.insert(delivered.end(), took.records.begin(), took.records.end());
  // The 100 queued records plus 20 taken by the Ticker at 1000 to 20000 ms make 120. The observer
  // gives the order they were stored in, and delivery must match it.
  EXPECT_EQ(truth.size(), 120u);
  EXPECT_TRUE(delivered == truth) << delivered.size() << " delivered";
  EXPECT_EQ(instrument.StoredRecords(), 0u);
}

}  // namespace
}  // namespace rod::sim
