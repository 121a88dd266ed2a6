#include "device_link/frame_scanner.h"

#include <gtest/gtest.h>

#include "test_frames.h"

namespace rod::link {
namespace {

using test::Bytes;
using test::Join;
using test::Slice;

const Bytes kStatus = test::StatusAt(5000);
const Bytes kData = test::DataFrame(3, 0x010203, 0x0102);

Bytes BadSums(Bytes f) {
  f[f.size() - 1] ^= 0x01;
  return f;
}

// A DataFrame of zeros with one record byte changed after its sums were closed; none of its
// bytes after the first can start a frame.
Bytes CorruptedZeroData() {
  Bytes f(kDataFrameLength, 0);
  f[0] = 0x05;
  WriteFrameSums(f);
  f[300] = 0x77;
  return f;
}

struct Found {
  FrameKind kind;
  std::size_t offset;
  friend bool operator==(const Found&, const Found&) = default;
};

struct ScanCase {
  const char* name;
  Bytes bytes;
  std::vector<Found> frames;
  std::size_t consumed;
  std::size_t rejects;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr auto S = FrameKind::kStatus;
constexpr auto D = FrameKind::kData;

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, FindsFramesInOrder) {
  const ScanCase& c = GetParam();
  const ScanResult r = ScanFrames(c.bytes);
  std::vector<Found> found;
  for (const ScannedFrame& f : r.frames) {
    found.push_back({f.kind, f.offset});
    EXPECT_EQ(f.length, f.kind == S ? 128u : 512u);
  }
  EXPECT_EQ(found, c.frames);
  EXPECT_EQ(r.consumed, c.consumed);
  EXPECT_EQ(r.rejects, c.rejects);
  std::size_t inFrames = 0;
  for (const ScannedFrame& f : r.frames)
    inFrames += f.length;
  EXPECT_EQ(r.skipped + inFrames, r.consumed);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ScanTable,
    ::testing::Values(
        ScanCase{"Empty", {}, {}, 0, 0}, ScanCase{"OneStatus", kStatus, {{S, 0}}, 128, 0},
        ScanCase{"OneData", kData, {{D, 0}}, 512, 0},
        ScanCase{
            "BackToBack", Join({kStatus, kData, kStatus}), {{S, 0}, {D, 128}, {S, 640}}, 768, 0},
        ScanCase{"GarbageAround",
                 Join({Bytes{0xAA, 0xBB}, kStatus, Bytes{0x00, 0x07, 0x03}, kData, Bytes{0x42}}),
                 {{S, 2}, {D, 133}},
                 646,
                 0},
        ScanCase{"CorruptedSumsSkipped", Join({BadSums(kStatus), kStatus}), {{S, 128}}, 256, 1},
        ScanCase{
            "CorruptedDataThenStatus", Join({CorruptedZeroData(), kStatus}), {{S, 512}}, 640, 1},
        // A frame inside a valid DataFrame's records is part of that frame, not a frame.
        ScanCase{"FrameInsideFrameIsNotTaken",
                 [] {
                   Bytes d = kData;
                   std::copy(kStatus.begin(), kStatus.end(), d.begin() + 2);
                   test::Put24(d, 497, 7);
                   WriteFrameSums(d);
                   return d;
                 }(),
                 {{D, 0}},
                 512,
                 0},
        // The end of the bytes may begin a frame: it stays for the next read.
        ScanCase{"StatusCut", Join({kStatus, Slice(kStatus, 0, 100)}), {{S, 0}}, 128, 0},
        ScanCase{"DataCut", Join({kStatus, Slice(kData, 0, 511)}), {{S, 0}}, 128, 0},
        ScanCase{"LoneFirstKindByte", Join({kStatus, Bytes{0x01}}), {{S, 0}}, 128, 0},
        ScanCase{
            "TrailingGarbageConsumed", Join({kStatus, Bytes{0x01, 0x07, 0xAA}}), {{S, 0}}, 131, 0},
        // An unfinished DataFrame start holds back the frames behind it: the stream is
        // decided in order.
        ScanCase{"UndecidedDataStartWaits", Join({Bytes{0x05, 0x00}, kStatus}), {}, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// 0x01 0x06 starts a StatusFrame candidate that fails on the bytes that follow; 0x05 starts a
// DataFrame candidate that stays undecided until 512 bytes are there.
TEST(ScanFrames, FalseStartsBeforeAStatusFrame) {
  const Bytes b = Join({Bytes{0x01, 0x06, 0x05}, kStatus});
  const ScanResult r = ScanFrames(b);
  // The 0x05 at offset 2 has 129 bytes after it: undecided until 512 bytes are there.
  EXPECT_TRUE(r.frames.empty());
  EXPECT_EQ(r.consumed, 2u);
  EXPECT_EQ(r.rejects, 1u);  // the 0x01 0x06 candidate failed its sums

  Bytes more = Slice(b, r.consumed, b.size() - r.consumed);
  const Bytes filler(400, 0x00);
  more.insert(more.end(), filler.begin(), filler.end());
  const ScanResult r2 = ScanFrames(more);
  ASSERT_EQ(r2.frames.size(), 1u);
  EXPECT_EQ(r2.frames[0].offset, 1u);  // the StatusFrame, once the 0x05 start failed
  EXPECT_EQ(r2.rejects, 1u);
}

TEST(ScanFrames, KeptTailIsAtMostOneFrameShortOfALength) {
  // Whatever the bytes, what is left unscanned is shorter than a DataFrame.
  Bytes b;
  for (int i = 0; i < 3000; ++i)
    b.push_back(static_cast<std::uint8_t>((i * 131) % 7));
  for (std::size_t cut = 0; cut <= b.size(); cut += 97) {
    const ScanResult r = ScanFrames(Slice(b, 0, cut));
    EXPECT_LT(cut - r.consumed, kDataFrameLength) << cut;
  }
}

}  // namespace
}  // namespace rod::link
