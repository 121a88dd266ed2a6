/*
 * Exercises the receive loop through the LinkTest fixture. Each test connects, feeds bytes into
 * the fake socket and runs ReceiveTick, either once or until the socket is drained. It then checks
 * the decoded DeviceStatus, the receive state in rx and the AckFrames sent back. The tests cover
 * status decoding and clock ordering, the 32-slot period ring, data-frame confirmation by
 * retransmission under a new TransmitTag, frame assembly across reads, the 8192-byte read limit,
 * and dropping a partial frame when a connection ends. EndOfTestTest adds the end-of-test handling
 * of the object names.
 */
#include "device_link/receive_loop.h"

#include <gtest/gtest.h>

#include "link_fixture.h"

namespace rod::link {
namespace {

using test::Bytes;
using test::Join;
using test::Slice;
using test::StatusAt;
using test::StatusFields;
using test::StatusFrame;

class ReceiveLoop : public test::LinkTest {
 protected:
  // Every test starts connected, so the frames it delivers are decoded and acknowledged.
  void SetUp() override { Connect(); }
};

TEST_F(ReceiveLoop, StatusFrameFillsTheDeviceStatus) {
  StatusFields s;
  // The clock is 3 × 2^32 + 0x02010504 = 12884901888 + 33621252 = 12918523140, the decimal text
  // expected in Label_DTime below.
  s.clock = 0x0302010504;
  s.memoryFlags = 0xA0;  // filled over half, buffer overflow
  s.calibration = 0x01;
  s.mode = 0x42;
  s.cycle = 0x123456;
  // Bit 15 is the sign and the low bits count 6400 per volt here: 3200 / 6400 = 0.5, and the step
  // word below gives 640 / 6400 = 0.1.
  s.voltageWord = 0x8000 | 3200;  // -0.5 V
  s.esrStepWord = 640;            // 0.1 V
  // After the sign bit, 0x9FFF leaves 0x1FFF, which splits into range 1 and 4095 counts; at
  // 0.000125 A a count, 4095 × 0.000125 = 0.511875.
  s.currentWord = 0x9FFF;         // -4095 counts of range 1
  s.stored = 5;
  s.hours = 100;
  Deliver(StatusFrame(s));

  EXPECT_EQ(status.clock, 0x0302010504u);
  EXPECT_TRUE(status.fillOverHalf);
  EXPECT_FALSE(status.memoryOverflow);
  EXPECT_TRUE(status.bufferOverflow);
  EXPECT_FALSE(status.memoryFailure);
  EXPECT_EQ(status.calibrationStatus, 1);
  EXPECT_EQ(status.modeCode, 0x42);
  EXPECT_EQ(status.cycle, 0x123456u);
  EXPECT_EQ(status.voltage, -0.5f);
  EXPECT_EQ(status.esrVoltageStep, 0.1f);
  EXPECT_DOUBLE_EQ(status.current, -0.511875);
  EXPECT_EQ(status.currentRange, 1);
  // The single-precision step, widened, over |I|.
  EXPECT_DOUBLE_EQ(status.esr, static_cast<double>(0.1f) / 0.511875);
  EXPECT_EQ(status.storedRecords, 5u);
  // On the first frame the peak starts at the stored count.
  EXPECT_EQ(status.peakRecords, 5u);
  // Each hour unit is 0.014913080889 here, so 100 gives 1.4913080889, shown to one decimal as
  // "1.5".
  EXPECT_DOUBLE_EQ(status.operatingHours, 1.4913080889);
  EXPECT_EQ(mw.form.Label_DTime.caption, "12918523140");
  EXPECT_EQ(mw.form.Label_OPERTime.caption, "1.5");
  EXPECT_TRUE(connection.connected);
  // One frame gives one AckFrame, carrying the AckValue still at its start value of 0.
  EXPECT_EQ(AckWords(), (std::vector<std::uint16_t>{0}));
}

TEST_F(ReceiveLoop, ZeroCurrentGivesZeroEsr) {
  StatusFields s;
  s.esrStepWord = 640;
  // The magnitude is zero, so the ESR comes out as 0 rather than a quotient by zero current.
  s.currentWord = 0x8000;  // minus zero
  Deliver(StatusFrame(s));
  EXPECT_EQ(status.esr, 0.0);
}

// A frame whose clock is not above rx.previousClock is still acknowledged, giving three acks for
// three frames, but leaves the status and the clock caption unchanged; only clock 2001 brings in
// the new mode.
TEST_F(ReceiveLoop, StatusWithAClockNotNewerIsAcknowledgedButNotDecoded) {
  StatusFields s;
  s.clock = 2000;
  s.mode = 0x42;
  Deliver(StatusFrame(s));
  s.mode = 0x48;
  Deliver(StatusFrame(s));  // same clock
  EXPECT_EQ(status.modeCode, 0x42);
  s.clock = 1999;
  Deliver(StatusFrame(s));  // older
  EXPECT_EQ(status.modeCode, 0x42);
  EXPECT_EQ(mw.form.Label_DTime.caption, "2000");
  EXPECT_EQ(Acks(), 3u);
  s.clock = 2001;
  Deliver(StatusFrame(s));
  EXPECT_EQ(status.modeCode, 0x48);
}

// The average is the sum of a 32-slot ring that starts at zero, divided by 32. With k periods
// recorded it is k × period / 32: at k = 16 it is 0.098304, and from k = 32 on it equals the
// period.
TEST_F(ReceiveLoop, AverageStatusPeriodClimbsOverThe32FrameRing) {
  // 30 ticks of 6.5536 ms between frames; the first frame after start-up has no period.
  const float period = 0.196608f;
  for (int k = 0; k < 40; ++k) {
    Deliver(StatusAt(1000 + 30 * static_cast<std::uint64_t>(k)));
    // Frame k carries the k-th period because frame 0 gives none; min caps the count at the ring
    // size.
    const int entries = std::min(k, 32);
    EXPECT_EQ(rx.lastPeriod, k == 0 ? 0.0f : period) << k;
    EXPECT_EQ(status.averagePeriod, static_cast<float>(entries * static_cast<double>(period) / 32))
        << k;
  }
}

// The peak rises with the backlog and holds while it shrinks (5 then 3 gives 5). It resets when
// the backlog reaches 0 and then follows the new count.
TEST_F(ReceiveLoop, PeakRecordCountFollowsTheBacklog) {
  const std::uint32_t stored[] = {5, 3, 7, 0, 2};
  const std::uint32_t peak[] = {5, 5, 7, 0, 2};
  for (std::size_t i = 0; i < 5; ++i) {
    StatusFields s;
    s.clock = 100 + i;
    s.mode = 0x42;
    s.stored = stored[i];
    Deliver(StatusFrame(s));
    EXPECT_EQ(status.peakRecords, peak[i]) << i;
  }
}

TEST_F(ReceiveLoop, EveryValidFrameIsAnsweredWithTheCurrentAckValue) {
  rx.ackValue = 0x1234;
  // The lone 0xEE byte matches no frame and is skipped unanswered, so three frames give three
  // AckFrames, each with rx.ackValue as set above.
  Deliver(Join({StatusAt(10), test::DataFrame(1, 1, 0x0777), Bytes{0xEE}, StatusAt(11)}));
  EXPECT_EQ(AckWords(), (std::vector<std::uint16_t>{0x1234, 0x1234, 0x1234}));
  // After the kind byte 0x03 the word goes low byte first: 0x1234 is sent as 0x34, 0x12.
  EXPECT_EQ(socket.sent[0], (Bytes{0x03, 0x34, 0x12, 0x4A, 0x95, 0x2B, 0x57, 0xAF}));
}

// IsConfirmedRetransmission(next, previous) holds only when the frames match outside the
// TransmitTag and differ in the tag. The tag takes bytes 497..499, low byte first, so 0x1A0B0C
// against 0x0A0B0C differs only at byte 499.
TEST(ConfirmedRetransmission, SameContentAndWordWithANewTag) {
  const Bytes first = test::DataFrame(9, 0x0A0B0C, 0x4321);
  struct Case {
    const char* name;
    Bytes next;
    bool confirmed;
  };
  // Changes one byte and the tag, then rewrites the sums, so the frame stays valid and differs
  // from first only at that byte and in the tag.
  auto changed = [&](std::size_t at, std::uint8_t value, std::uint32_t tag) {
    Bytes f = first;
    f[at] = value;
    test::Put24(f, 497, tag);
    WriteFrameSums(f);
    return f;
  };
  const Case cases[] = {
      {"new tag", test::DataFrame(9, 0x0A0B0D, 0x4321), true},
      {"only the tag's last byte differs", test::DataFrame(9, 0x1A0B0C, 0x4321), true},
      {"identical in all 512 bytes", first, false},
      {"other acknowledgement word", test::DataFrame(9, 0x0A0B0D, 0x4322), false},
      {"other record count", changed(1, 1, 0x0A0B0D), false},
      {"other last record byte", changed(496, 0, 0x0A0B0D), false},
      {"other records", test::DataFrame(8, 0x0A0B0D, 0x4321), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsConfirmedRetransmission(c.next, first), c.confirmed) << c.name;
}

// Every DataFrame, repeats included, replaces the remembered one. a2 and a3 each confirm their
// predecessor, the second a3 has the same tag and adds nothing, b4 differs in content, and b5
// confirms b4.
TEST_F(ReceiveLoop, DataFrameIsTakenOnlyWhenSentAgainWithANewTag) {
  const Bytes a1 = test::DataFrame(1, 1, 0x0100);
  const Bytes a2 = test::DataFrame(1, 2, 0x0100);
  const Bytes a3 = test::DataFrame(1, 3, 0x0100);
  const Bytes b4 = test::DataFrame(2, 4, 0x0101);
  const Bytes b5 = test::DataFrame(2, 5, 0x0101);
  const struct {
    const Bytes* frame;
    std::uint64_t confirmedAfter;
  } steps[] = {{&a1, 0}, {&a2, 1}, {&a3, 2}, {&a3, 2}, {&b4, 2}, {&b5, 3}};
  for (const auto& step : steps) {
    Deliver(*step.frame);
    EXPECT_EQ(rx.confirmedFrames, step.confirmedAfter);
    EXPECT_EQ(rx.lastDataFrame[499], (*step.frame)[499]);  // always remembered
  }
  // No record was taken, so every acknowledgement still carries the AckValue as it was.
  EXPECT_EQ(AckWords(), std::vector<std::uint16_t>(6, 0));
}

TEST_F(ReceiveLoop, FirstDataFrameAfterStartUpIsComparedWithZeros) {
  // The remembered frame starts as 512 zero bytes, never equal to a valid DataFrame.
  Deliver(test::DataFrame(0, 1, 0));
  EXPECT_EQ(rx.confirmedFrames, 0u);
}

TEST_F(ReceiveLoop, FramesSplitAcrossReadsAreAssembled) {
  // The stray bytes 0x05 0x01 begin like a DataFrame but form none. Only the two StatusFrames and
  // the two DataFrames are taken, and the second DataFrame confirms the first.
  const Bytes stream = Join({StatusAt(500), test::DataFrame(4, 1, 9), Bytes{0x05, 0x01},
                             test::DataFrame(4, 2, 9), StatusAt(501)});
  // The chunk sizes straddle the 128-byte StatusFrame and 512-byte DataFrame lengths, so frames
  // break at every kind of boundary.
  for (std::size_t chunk : {1u, 2u, 7u, 100u, 127u, 128u, 129u, 511u, 513u, 1000u}) {
    socket.sent.clear();
    // Without this reset the second pass would find its clocks not newer, and the remembered (4,
    // 2, 9) frame would make the first DataFrame count as confirmed.
    rx.previousClock = 0;
    rx.lastDataFrame.fill(0);
    rx.confirmedFrames = 0;
    socket.FeedInChunks(stream, chunk);
    Drain();
    EXPECT_EQ(Acks(), 4u) << chunk;
    EXPECT_EQ(rx.confirmedFrames, 1u) << chunk;
    EXPECT_EQ(status.clock, 501u) << chunk;
    // No leftover bytes are held once the stream ends on a whole frame.
    EXPECT_TRUE(rx.pending.empty()) << chunk;
  }
}

TEST_F(ReceiveLoop, ReadsShorterThanAStatusFrameAreKept) {
  const Bytes s = StatusAt(77);
  // The first 100 bytes wait in rx.pending until the last 28 complete the 128-byte frame.
  Deliver(Slice(s, 0, 100));
  EXPECT_EQ(Acks(), 0u);
  Deliver(Slice(s, 100, 28));
  EXPECT_EQ(Acks(), 1u);
  EXPECT_EQ(status.clock, 77u);
}

TEST_F(ReceiveLoop, FrameNearTheEndOfAFullReadIsTaken) {
  // One read of 8192 bytes whose last frame starts at byte 8064.
  const Bytes garbage(8064, 0x00);
  // 8064 zero bytes plus the 128-byte frame fill the 8192-byte read exactly; zero bytes begin no
  // frame and are passed over one at a time.
  Deliver(Join({garbage, StatusAt(42)}));
  EXPECT_EQ(Acks(), 1u);
  EXPECT_EQ(status.clock, 42u);
}

TEST_F(ReceiveLoop, OneReadTakesAtMost8192Bytes) {
  Bytes stream;
  for (std::uint64_t k = 0; k < 65; ++k)
    stream = Join({stream, StatusAt(100 + k)});
  // 65 frames of 128 bytes: the first read takes 8192 bytes, which is 64 frames, and the last
  // frame waits for the next tick.
  socket.Feed(stream);  // 8320 bytes in one chunk
  ReceiveTick(mw);
  EXPECT_EQ(Acks(), 64u);
  ReceiveTick(mw);
  EXPECT_EQ(Acks(), 65u);
}

TEST_F(ReceiveLoop, BytesAlreadyTakenAreNeverCheckedAgain) {
  // A whole DataFrame, then a read with only the start of the same frame sent again: the
  // start waits for its own remaining bytes instead of being completed by the earlier ones.
  const Bytes a1 = test::DataFrame(6, 1, 5);
  Deliver(a1);
  // These 20 bytes are held as the start of a new frame and are not completed from a1's
  // already-taken bytes, so no AckFrame follows yet.
  Deliver(Slice(a1, 0, 20));
  EXPECT_EQ(Acks(), 1u);
  Deliver(Slice(a1, 20, 492));
  EXPECT_EQ(Acks(), 2u);  // the resent frame, now whole; same tag, so not confirmed
  EXPECT_EQ(rx.confirmedFrames, 0u);
}

// The reconnect drops the 300 pending bytes, so the remaining 212 make no frame on their own. The
// remembered a1 outlives the reconnect, so the whole a2 then confirms it.
TEST_F(ReceiveLoop, PartialFrameOfAClosedConnectionIsNotCompletedByTheNextOne) {
  const Bytes a1 = test::DataFrame(6, 1, 5);
  const Bytes a2 = test::DataFrame(6, 2, 5);
  Deliver(a1);
  Deliver(Slice(a2, 0, 300));
  socket.Drop();  // the instrument closed the connection
  loop.Event(BConnectClick);
  Deliver(Slice(a2, 300, 212));
  EXPECT_EQ(Acks(), 1u);
  EXPECT_EQ(rx.confirmedFrames, 0u);
  Deliver(a2);  // the instrument sends the whole frame again
  EXPECT_EQ(Acks(), 2u);
  EXPECT_EQ(rx.confirmedFrames, 1u);
}

TEST_F(ReceiveLoop, OperatorDisconnectForgetsThePartialFrame) {
  Deliver(Slice(StatusAt(5), 0, 64));
  EXPECT_FALSE(rx.pending.empty());
  // The operator's disconnect empties rx.pending.
  loop.Event(BDisconnectClick);
  EXPECT_TRUE(rx.pending.empty());
}

// Losing the link to silence clears rx.pending just as a disconnect does, so the rest of a2 later
// gives no AckFrame.
TEST_F(ReceiveLoop, LossOfLinkForgetsThePartialFrame) {
  const Bytes a1 = test::DataFrame(6, 1, 5);
  const Bytes a2 = test::DataFrame(6, 2, 5);
  Deliver(a1);
  Deliver(Slice(a2, 0, 300));
  loop.Advance(3000);  // silence: the link is declared lost
  ASSERT_FALSE(connection.connected);
  EXPECT_TRUE(rx.pending.empty());
  Deliver(Slice(a2, 300, 212));
  EXPECT_EQ(Acks(), 1u);
}

// Each Status call raises the clock by one, so every frame is newer and gets decoded.
class EndOfTestTest : public ReceiveLoop {
 protected:
  void Status(std::uint8_t mode, std::uint32_t stored) {
    StatusFields s;
    s.clock = ++clock_;
    s.mode = mode;
    s.stored = stored;
    Deliver(StatusFrame(s));
  }
  void Name(const std::string& name) {
    mw.shell.chartObjectName = name;
    mw.shell.analysisObjectName = name;
  }
  std::uint64_t clock_ = 100;
};

// A running mode sets rx.objectNamePending. An idle frame with stored 0 while the flag is set
// clears both object names and the flag, so later idle-empty frames leave a newly typed name
// alone.
TEST_F(EndOfTestTest, IdleWithEmptyMemoryClearsTheObjectNameOnce) {
  Name("Cell 7");
  Status(0x42, 12);  // running
  EXPECT_TRUE(rx.objectNamePending);
  Status(0x01, 3);  // idle, records still to come
  EXPECT_EQ(mw.shell.chartObjectName, "Cell 7");
  Status(0x01, 0);  // idle and empty: the end of the test
  EXPECT_EQ(mw.shell.chartObjectName, "");
  EXPECT_EQ(mw.shell.analysisObjectName, "");
  EXPECT_FALSE(rx.objectNamePending);
  Name("Next cell");  // typed after the end: the repeated end-of-test leaves it
  Status(0x01, 0);
  EXPECT_EQ(mw.shell.chartObjectName, "Next cell");
}

// While rx.endHoldOff is set, an idle-empty frame does not end the test. A frame in a running mode
// clears the hold-off, and the next idle-empty frame then ends the test.
TEST_F(EndOfTestTest, EndHoldOffWaitsForTheInstrumentToLeaveIdle) {
  Name("Cell 8");
  Status(0x42, 1);
  rx.endHoldOff = true;  // results files just chosen
  Status(0x01, 0);
  EXPECT_TRUE(rx.endHoldOff);
  EXPECT_EQ(mw.shell.chartObjectName, "Cell 8");
  EXPECT_TRUE(rx.objectNamePending);
  Status(0x42, 0);
  EXPECT_FALSE(rx.endHoldOff);
  Status(0x01, 0);
  EXPECT_EQ(mw.shell.chartObjectName, "");
}

}  // namespace
}  // namespace rod::link
