// rod-sim's reading of what the application sends: AckFrames and CommandFrames found in any
// bytes, in any pieces, by the instrument with a Li-ion cell behind it, which obeys the
// commands it finds (programs run a little instrument time between pieces).
//
// The input is a list of pieces, each opened by a control byte c:
//   c % 4 == 0  raw bytes: a length byte, then that many bytes;
//   c % 4 == 1  an AckFrame for the next two bytes as its word (right check bytes);
//   c % 4 == 2  a CommandFrame: its 501 bytes after the kind, closed with right sums;
//   c % 4 == 3  what is gathered goes to the instrument in pieces of (c >> 2) + 1 bytes,
//               then its time moves on by (c >> 2) x 5 ms.

#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "sim/instrument.h"
#include "sim/object.h"
#include "sim/program_runner.h"

namespace {

void WriteCommandSums(std::vector<std::uint8_t>& frame) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < 502; ++i)
    sum += frame[i];
  for (std::size_t n = 1; n <= 5; ++n) {
    const std::size_t at = 500 + 2 * n;
    const auto s = static_cast<std::uint16_t>(n + sum);
    frame[at] = static_cast<std::uint8_t>(s);
    frame[at + 1] = static_cast<std::uint8_t>(s >> 8);
    sum += frame[at] + frame[at + 1];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rod::fuzz::FuzzInput in({data, size});
  rod::sim::InstrumentConfig config;
  auto runner = std::make_unique<rod::sim::ProgramRunner>(
      rod::sim::RunnerConfig{}, std::make_unique<rod::sim::LiIonCell>(rod::sim::LiIonConfig{}));
  rod::sim::Instrument instrument(config, std::move(runner));
  instrument.OnConnected();

  std::int64_t now = 0;
  std::vector<std::uint8_t> gathered;
  int piece = 0;
  while (!in.Empty() && piece++ < 2000) {
    const std::uint8_t c = in.Byte();
    switch (c % 4) {
      case 0: {
        const auto run = in.Bytes(in.Byte());
        gathered.insert(gathered.end(), run.begin(), run.end());
        break;
      }
      case 1: {
        const std::uint16_t word = in.Word();
        std::uint8_t ack[8] = {0x03, static_cast<std::uint8_t>(word),
                               static_cast<std::uint8_t>(word >> 8)};
        int sum = ack[0] + ack[1] + ack[2];
        for (int n = 1; n <= 5; ++n) {
          ack[2 + n] = static_cast<std::uint8_t>(n + sum);
          sum += ack[2 + n];
        }
        gathered.insert(gathered.end(), ack, ack + 8);
        break;
      }
      case 2: {
        std::vector<std::uint8_t> frame(512, 0);
        frame[0] = 0x07;
        const auto body = in.Bytes(501);
        std::copy(body.begin(), body.end(), frame.begin() + 1);
        WriteCommandSums(frame);
        gathered.insert(gathered.end(), frame.begin(), frame.end());
        break;
      }
      default: {
        const std::size_t n = c >> 2;
        for (std::size_t at = 0; at < gathered.size(); at += n + 1)
          instrument.Receive(
              std::span(gathered).subspan(at, std::min(n + 1, gathered.size() - at)));
        gathered.clear();
        now += static_cast<std::int64_t>(n) * 5;
        instrument.AdvanceTo(now);
        static_cast<void>(instrument.TakeWrites());
        break;
      }
    }
  }
  instrument.Receive(gathered);
  instrument.AdvanceTo(now + 5);
  static_cast<void>(instrument.TakeWrites());
  return 0;
}
