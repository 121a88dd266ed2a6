// The receive loop fed arbitrary bytes in arbitrary read sizes, with the frames it takes
// (status, data and their confirming resends) going on through the point intake into the
// results files, the recovery file or nowhere (watching only).
//
// The input is a list of pieces, each opened by a control byte c:
//   c % 4 == 0  raw bytes: a length byte, then that many bytes of the stream;
//   c % 4 == 1  a StatusFrame: its 116 bytes after the kind, closed with right sums;
//   c % 4 == 2  a DataFrame: its 501 bytes after the kind, closed with right sums, and (bit 2)
//               its resend with a new transmit tag, which confirms it;
//   c % 4 == 3  a read boundary: the bytes so far are handed out in reads of (c >> 2) + 1
//               bytes, or whole when c >> 2 is 63.
// The first byte chooses where the records go: 0 results files, 1 no files, 2 watching only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "device_link/frames.h"
#include "device_link/receive_loop.h"
#include "display/status_display.h"
#include "fresh_window.h"
#include "fuzz_input.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "scratch_directory.h"

namespace {

using rod::fuzz::FuzzInput;

void AppendFrame(std::vector<std::uint8_t>& stream, FuzzInput& in, std::size_t length,
                 std::uint8_t kind0, int kinds) {
  std::vector<std::uint8_t> frame(length, 0);
  frame[0] = kind0;
  if (kinds == 2) frame[1] = rod::link::kStatusKind1;
  const auto body = in.Bytes(length - 10 - static_cast<std::size_t>(kinds));
  std::copy(body.begin(), body.end(), frame.begin() + kinds);
  rod::link::WriteFrameSums(frame);
  stream.insert(stream.end(), frame.begin(), frame.end());
}

void QueueReads(rod::fuzz::StreamSocket& socket, std::vector<std::uint8_t>& stream,
                std::size_t size) {
  for (std::size_t at = 0; at < stream.size(); at += size)
    socket.Queue(
        {stream.begin() + static_cast<std::ptrdiff_t>(at),
         stream.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, stream.size()))});
  stream.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = rod::fuzz::ScratchDirectory();
  FuzzInput in({data, size});
  static rod::fuzz::FreshWindow window;
  rod::app::MainWindow& mw = window.Get();
  rod::fuzz::FuzzHost& host = window.host;
  mw.run.settingsDirectory = dir.string();
  mw.form.Edit_ObjName.text = "Cell";
  mw.form.Edit_Ch1ClkSt.text = "10";
  mw.form.ComboB_HdClk.itemIndex = 0;
  mw.program.RefreshDone = true;
  host.socket.Open("127.0.0.1", 5003);

  const std::uint8_t where = in.Byte() % 3;
  if (where == 0) {
    mw.form.CheckB_Ch1ResF.checked = true;
    host.saveAnswers.push_back((dir / "cell.txt").string());
    rod::engine::B_Ch1FileClick(mw);
    rod::engine::B_Ch1StartClick(mw);
  }
  mw.link.observeOnly = where == 2;

  std::vector<std::uint8_t> stream;
  int piece = 0;
  while (!in.Empty() && piece++ < 4000) {
    const std::uint8_t c = in.Byte();
    switch (c % 4) {
      case 0: {
        const auto run = in.Bytes(in.Byte());
        stream.insert(stream.end(), run.begin(), run.end());
        break;
      }
      case 1:
        AppendFrame(stream, in, rod::link::kStatusFrameLength, rod::link::kStatusKind0, 2);
        break;
      case 2: {
        const std::size_t at = stream.size();
        AppendFrame(stream, in, rod::link::kDataFrameLength, rod::link::kDataKind, 1);
        if (c & 4) {
          std::vector<std::uint8_t> resend(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                           stream.end());
          ++resend[497];  // a new transmit tag
          rod::link::WriteFrameSums(resend);
          stream.insert(stream.end(), resend.begin(), resend.end());
        }
        break;
      }
      default: {
        const std::size_t n = c >> 2;
        QueueReads(host.socket, stream, n == 63 ? rod::link::kReadSize : n + 1);
        break;
      }
    }
  }
  QueueReads(host.socket, stream, rod::link::kReadSize);

  int ticks = 0;
  while (!host.socket.Drained() && ticks < 100000) {
    rod::link::ReceiveTick(mw);
    if (++ticks % 40 == 0) rod::display::TimerRdrTimer(mw);
  }
  rod::link::ReceiveTick(mw);
  rod::display::TimerRdrTimer(mw);
  rod::fuzz::ClearScratchDirectory();
  return 0;
}
