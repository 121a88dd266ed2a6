// The fault switches: each really spoils what it should, the data still gets through whole, and
// a run is repeatable from its seed.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "reader.h"
#include "sim/instrument.h"
#include "sim/recorder.h"

namespace rod::sim {
namespace {

using testing::Reader;
using testing::SumsValid;
using Chunks = std::vector<std::vector<std::uint8_t>>;

struct Outcome {
  std::vector<RecordBytes> truth;
  std::vector<RecordBytes> delivered;  // repeats of a frame taken twice in a row left out
  Chunks chunks;
  InstrumentCounters counters;
  Reader reader;
  std::size_t stored_at_end = 0;
};

Outcome Exercise(Faults faults, std::uint64_t seed, bool reassemble, std::int64_t ms) {
  InstrumentConfig config;
  config.faults = faults;
  config.seed = seed;
  RecorderConfig recorder;
  recorder.recordsPerSecond = 50;
  recorder.stepMs = 3000;
  Instrument instrument(config, std::make_unique<Recorder>(recorder));
  Outcome run;
  instrument.SetRecordObserver(
      [&run](std::uint64_t, const Record& r) { run.truth.push_back(EncodeRecord(r)); });
  run.reader.reassemble = reassemble;
  instrument.OnConnected();
  testing::Exchange(instrument, run.reader, ms, 5, &run.chunks);
  const std::size_t answered = run.reader.taken.size();
  // Let the last pieces of split frames out (no answers now, so nothing new is sent), and
  // end the stream so that no candidate frame is left waiting for bytes.
  instrument.AdvanceTo(instrument.Now() + 100);
  for (auto& chunk : instrument.TakeWrites()) {
    run.reader.Feed(chunk);
    run.chunks.push_back(std::move(chunk));
  }
  run.reader.Feed(std::vector<std::uint8_t>(512, 0));
  std::uint16_t previous = 0;
  for (std::size_t i = 0; i < answered; ++i) {
    const testing::Taken& took = run.reader.taken[i];
    if (took.word != previous) {
      run.delivered.insert(run.delivered.end(), took.records.begin(), took.records.end());
    }
    previous = took.word;
  }
  run.counters = instrument.Counters();
  run.stored_at_end = instrument.StoredRecords();
  return run;
}

// Everything released has been delivered, in the order it was taken, and the backlog at the
// end is only what the last moments produced.
void ExpectDelivered(const Outcome& run) {
  ASSERT_GT(run.truth.size(), 1000u);
  ASSERT_EQ(run.delivered.size() + run.stored_at_end, run.truth.size());
  EXPECT_TRUE(std::equal(run.delivered.begin(), run.delivered.end(), run.truth.begin()));
  EXPECT_LT(run.stored_at_end, 200u);
}

TEST(Faults, CorruptedFramesFailTheirSumsAndTheDataStillGetsThrough) {
  Faults faults;
  faults.sums = true;
  const Outcome run = Exercise(faults, 7, true, 30000);
  const std::uint64_t sent = run.counters.statusFramesSent + run.counters.dataFramesSent;
  ASSERT_GT(run.counters.framesCorrupted, sent / 10);
  // Every corrupted frame fails its sums; every other one arrives valid.
  EXPECT_EQ(run.reader.status_frames.size() + run.reader.data_frames.size(),
            sent - run.counters.framesCorrupted);
  EXPECT_GE(run.reader.bad_candidates, run.counters.framesCorrupted);
  ExpectDelivered(run);
}

TEST(Faults, SplitFramesArriveInPiecesAndWholeFramesStillCome) {
  Faults faults;
  faults.split = true;
  // Read chunk by chunk, as a reader that does not reassemble: only whole sendings count.
  const Outcome run = Exercise(faults, 3, false, 30000);
  ASSERT_GT(run.counters.framesSplit, 100u);
  std::size_t pieces = 0;
  for (const auto& chunk : run.chunks) {
    if (chunk.size() != 128 && chunk.size() != 512) ++pieces;
  }
  EXPECT_GE(pieces, 2 * run.counters.framesSplit - 10);  // a cut may fall twice in one place
  // Pieces joined again are the frames: the reassembling reader sees every one valid.
  Reader joined;
  for (const auto& chunk : run.chunks)
    joined.Feed(chunk);
  joined.Feed(std::vector<std::uint8_t>(512, 0));
  EXPECT_EQ(joined.status_frames.size() + joined.data_frames.size(),
            run.counters.statusFramesSent + run.counters.dataFramesSent);
  ExpectDelivered(run);
}

TEST(Faults, GarbageBetweenFramesIsNotTakenForFrames) {
  Faults faults;
  faults.garbage = true;
  const Outcome run = Exercise(faults, 11, true, 30000);
  ASSERT_GT(run.counters.garbageRuns, 100u);
  std::size_t garbage_chunks = 0;
  for (const auto& chunk : run.chunks) {
    const bool status = chunk.size() == 128 && chunk[0] == 0x01 && SumsValid(chunk);
    const bool data = chunk.size() == 512 && chunk[0] == 0x05 && SumsValid(chunk);
    if (!status && !data) {
      ++garbage_chunks;
      EXPECT_LE(chunk.size(), 48u);
    }
  }
  EXPECT_EQ(garbage_chunks, run.counters.garbageRuns);
  EXPECT_EQ(run.reader.status_frames.size() + run.reader.data_frames.size(),
            run.counters.statusFramesSent + run.counters.dataFramesSent);
  EXPECT_GT(run.reader.bad_candidates, 0u) << "lookalike kind bytes among the garbage";
  ExpectDelivered(run);
}

TEST(Faults, AllTogetherWithDropsStillDeliverEveryRecordOnce) {
  std::string error;
  const auto faults = ParseFaults("split,garbage,sums,drop=4", error);
  ASSERT_TRUE(faults) << error;
  const Outcome run = Exercise(*faults, 5, false, 40000);
  EXPECT_EQ(run.counters.drops, 10u);  // at 4, 8, ..., 40 s after each connection
  // The last thing before each drop is part of a frame.
  std::size_t cut_short = 0;
  for (const auto& chunk : run.chunks) {
    if (chunk.size() < 128 && chunk.size() >= 2 && chunk[0] == 0x01 && chunk[1] == 0x06)
      ++cut_short;
  }
  EXPECT_GE(cut_short, 1u);
  ExpectDelivered(run);
}

TEST(Faults, SameSeedSameBytesOtherSeedOtherBytes) {
  Faults faults;
  faults.split = faults.garbage = faults.sums = true;
  faults.dropEveryMs = 3000;
  const Outcome a = Exercise(faults, 42, true, 10000);
  const Outcome b = Exercise(faults, 42, true, 10000);
  const Outcome c = Exercise(faults, 43, true, 10000);
  EXPECT_EQ(a.chunks, b.chunks);
  EXPECT_NE(a.chunks, c.chunks);
}

TEST(Faults, ParseList) {
  struct Case {
    const char* text;
    bool ok;
    Faults faults;
  };
  const Case cases[] = {
      {"", true, {}},
      {"split", true, {true, false, false, 0}},
      {"garbage,sums", true, {false, true, true, 0}},
      {"drop=15,split", true, {true, false, false, 15000}},
      {"sums=40,split", true, {true, false, true, 0, 40}},
      {"sums=1", false, {}},
      {"sums=", false, {}},
      {"drop=0", false, {}},
      {"drop=-3", false, {}},
      {"drop=", false, {}},
      {"drop=1.5", false, {}},
      {"split,", false, {}},
      {"Split", false, {}},
      {"noise", false, {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto parsed = ParseFaults(c.text, error);
    EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
    if (parsed && c.ok) {
      EXPECT_EQ(*parsed, c.faults) << c.text;
    }
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

}  // namespace
}  // namespace rod::sim
