#include "device_link/receive_loop.h"

#include <algorithm>
#include <cmath>

#include "alerts/alert_events.h"
#include "app/main_window.h"
#include "base/number_text.h"
#include "device_link/connection.h"
#include "device_link/frame_scanner.h"

namespace rod::link {

namespace {

constexpr std::size_t kTagOffset = 497;
constexpr std::size_t kAckWordOffset = 500;

void StoreStatusPeriod(ReceiveState& rx, DeviceStatus& st, std::uint64_t clock) {
  if (rx.previousClock != 0) {
    const std::int64_t ticks = static_cast<std::int64_t>(clock) - rx.previousClock;
    rx.lastPeriod = static_cast<float>(static_cast<double>(ticks) * kClockTickSeconds);
  }
  rx.previousClock = static_cast<std::int64_t>(clock);
  // After start-up or a loss of link the ring takes the last period known (0 at first), so
  // the average climbs over the first 32 frames.
  rx.periodIndex = static_cast<std::uint8_t>((rx.periodIndex + 1) % rx.periodRing.size());
  rx.periodRing[rx.periodIndex] = rx.lastPeriod;
  // Summed in double, the 32 singles add without loss; the mean is rounded once to single.
  double sum = 0;
  for (float p : rx.periodRing)
    sum += p;
  st.averagePeriod = static_cast<float>(sum * 0.03125);
}

}  // namespace

void ClearPending(ReceiveState& receive) {
  receive.pending.clear();
}

void SendAck(app::MainWindow& mw, std::uint16_t word) {
  const AckFrame frame = MakeAckFrame(word);
  mw.host.Socket().Send(frame);
}

void ReceiveTick(app::MainWindow& mw) {
  ReceiveState& rx = mw.link.receive;
  platform::ClientSocket& socket = mw.host.Socket();

  // The bytes are worked on outside the state, so a handler below that closes the link
  // cannot pull them away under the scan.
  std::vector<std::uint8_t> bytes;
  bytes.swap(rx.pending);
  const std::size_t kept = bytes.size();
  bytes.resize(kept + kReadSize);
  const std::size_t got = socket.Read(std::span(bytes).subspan(kept, kReadSize));
  bytes.resize(kept + got);
  // Read first: the read may finish a connect and so start a new connection.
  const std::uint64_t connection = socket.ConnectionNumber();
  if (connection != rx.pendingConnection) {
    // A partial frame of an earlier connection is never completed by this one's bytes.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    rx.pendingConnection = connection;
  }

  std::size_t consumed = 0;
  if (got > 0) {  // otherwise the kept bytes were scanned already
    const ScanResult scan = ScanFrames(bytes);
    for (const ScannedFrame& f : scan.frames) {
      const auto frame = std::span<const std::uint8_t>(bytes).subspan(f.offset, f.length);
      alerts::LinkAlive(mw);  // before the frame's news (the end of a test) is told
      if (f.kind == FrameKind::kStatus)
        HandleStatusFrame(mw, frame);
      else
        HandleDataFrame(mw, frame);
      MarkLinkAlive(mw);
      SendAck(mw, rx.ackValue);
    }
    consumed = scan.consumed;
  }
  // The start of an unfinished frame waits for the next read of the same connection.
  if (socket.ConnectionNumber() != connection || !socket.IsOpen()) return;
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(consumed));
  rx.pending.swap(bytes);
}

void HandleStatusFrame(app::MainWindow& mw, std::span<const std::uint8_t> frame) {
  ReceiveState& rx = mw.link.receive;
  DeviceStatus& st = mw.link.status;

  const std::uint64_t clock = DecodeClock(frame);
  if (static_cast<std::int64_t>(clock) <= rx.previousClock) return;  // stale or repeated
  st.clock = clock;
  mw.form.Label_DTime.caption = IntText(static_cast<std::int64_t>(clock));
  StoreStatusPeriod(rx, st, clock);

  const std::uint8_t flags = frame[7];
  st.fillOverHalf = (flags & 0x80) != 0;
  st.memoryOverflow = (flags & 0x40) != 0;
  st.bufferOverflow = (flags & 0x20) != 0;
  st.memoryFailure = (flags & 0x10) != 0;
  alerts::MemoryFlagsRead(mw);
  st.calibrationStatus = frame[9];
  st.modeCode = frame[18];
  st.cycle = Word24(frame, 26);
  st.voltage = DecodeVoltage(Word16(frame, 50), true);
  st.esrVoltageStep = DecodeVoltage(Word16(frame, 66), false);
  const std::uint16_t currentWord = Word16(frame, 82);
  st.current = DecodeStatusCurrent(currentWord);
  st.currentRange = StatusCurrentRange(currentWord);
  st.esr = st.current != 0 ? static_cast<double>(st.esrVoltageStep) / std::fabs(st.current) : 0;

  st.storedRecords = Word24(frame, 112);
  if (st.storedRecords == 0) st.peakRecords = 0;
  st.peakRecords = std::max(st.peakRecords, st.storedRecords);

  st.operatingHours = Word24(frame, 115) * kOperatingHoursPerCount;
  mw.form.Label_OPERTime.caption = Fixed(st.operatingHours, 1);

  constexpr std::uint8_t kIdle = 1;
  if (st.modeCode != kIdle) rx.endHoldOff = false;
  if (st.storedRecords == 0 && st.modeCode == kIdle && !rx.endHoldOff)
    EndOfTest(mw);
  else
    rx.objectNamePending = true;
}

bool IsConfirmedRetransmission(std::span<const std::uint8_t> frame,
                               std::span<const std::uint8_t> last) {
  const bool sameContent = std::equal(frame.begin(), frame.begin() + kTagOffset, last.begin());
  const bool sameAckWord = Word16(frame, kAckWordOffset) == Word16(last, kAckWordOffset);
  const bool newTag = !std::equal(frame.begin() + kTagOffset, frame.begin() + kAckWordOffset,
                                  last.begin() + kTagOffset);
  return sameContent && sameAckWord && newTag;
}

void HandleDataFrame(app::MainWindow& mw, std::span<const std::uint8_t> frame) {
  ReceiveState& rx = mw.link.receive;
  const bool confirmed = IsConfirmedRetransmission(frame, rx.lastDataFrame);
  std::copy_n(frame.begin(), kDataFrameLength, rx.lastDataFrame.begin());
  if (!confirmed) return;
  ++rx.confirmedFrames;
  if (mw.link.observeOnly) return;
  if (const auto ack = OnDataFrameConfirmed(mw, rx.lastDataFrame)) rx.ackValue = *ack;
}

void EndOfTest(app::MainWindow& mw) {
  ReceiveState& rx = mw.link.receive;
  const bool filesSet = !mw.run.rawFile.name.empty() || !mw.run.cycleFile.name.empty();
  if (filesSet && mw.run.terminationLine.empty()) alerts::TestEnded(mw);
  EndOfTestFiles(mw);
  if (rx.objectNamePending) {
    mw.form.Edit_ObjName.text.clear();
    mw.shell.chartObjectName.clear();
    mw.shell.analysisObjectName.clear();
  }
  rx.objectNamePending = false;
  if (filesSet) SaveSettings(mw);
}

}  // namespace rod::link
