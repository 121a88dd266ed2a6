// The same program on the same object gives the same records, however fast the simulation runs,
// however its clock is stepped, and whatever the link does to the frames that carry them.

#include <gtest/gtest.h>

#include <vector>

#include "program_frames.h"
#include "reader.h"
#include "sim/instrument.h"

namespace rod::sim {
namespace {

using testing::Program;

// ESR pulses, "-dU", CV, constant power, a current sweep through zero and a self-discharge on
// a Li-ion cell, over two cycles: about 8.5 minutes.
Program MixedProgram() {
  Program program;
  program.Preparation(1) = testing::DischargeCC(1.0, 0, 3.3, 120, 3, 2);
  program.Step(1) = testing::ChargeCC(2.0, 0, 4.1, 60, true);
  program.Step(2) = testing::ChargeCV(4.1, 0, 0.5, 30);
  program.Step(3) = testing::Relaxation(20);
  program.Step(4) = testing::DischargeCP(2.0, 0, 3.5, 60);
  program.Step(5) = testing::SweepI(10, -0.5, 0.5, 1);
  program.Completion(1) = testing::SelfDischarge(3.0, 30);
  program.cycles = 2;
  program.rawPeriod = 0;
  return program;
}

std::unique_ptr<Object> Cell() {
  return std::make_unique<LiIonCell>(LiIonConfig{});
}

std::vector<RecordBytes> Produced(double speed, std::vector<std::int64_t> slices_ms) {
  RunnerConfig config;
  config.speed = speed;
  config.maxTicksPerCall = 5000;
  ProgramRunner runner(config, Cell());
  std::vector<Record> records;
  std::int64_t ms = 12345;  // whenever the start comes
  runner.AdvanceTo(ms, records);
  runner.OnCommand(testing::StartFrame(MixedProgram()));
  for (std::size_t i = 0; runner.Phase() == RunPhase::kRunning; ++i) {
    ms += slices_ms[i % slices_ms.size()];
    runner.AdvanceTo(ms, records);
  }
  std::vector<RecordBytes> bytes;
  for (const Record& r : records)
    bytes.push_back(EncodeRecord(r));
  return bytes;
}

TEST(Determinism, SameRecordsAtEverySpeedAndClockStep) {
  const std::vector<RecordBytes> reference = Produced(1, {5});
  ASSERT_GT(reference.size(), 300u);
  EXPECT_EQ(EncodeRecord(Record{}).size(), reference.back().size());
  EXPECT_TRUE(Produced(10000, {3, 1, 250, 17}) == reference);
  EXPECT_TRUE(Produced(37.5, {1, 1, 2, 1000}) == reference);
  EXPECT_TRUE(Produced(1000, {200}) == reference) << "with the tick budget holding it back";
}

TEST(Determinism, SameRecordsThroughAFaultyLinkAndAllDelivered) {
  const std::vector<RecordBytes> reference = Produced(10000, {100});
  InstrumentConfig config;
  config.faults = Faults{true, true, true, 1500};
  config.seed = 5;
  RunnerConfig runner_config;
  runner_config.speed = 100;
  auto owned = std::make_unique<ProgramRunner>(runner_config, Cell());
  const ProgramRunner& runner = *owned;
  Instrument instrument(config, std::move(owned));
  std::vector<RecordBytes> produced;
  instrument.SetRecordObserver(
      [&](std::uint64_t, const Record& r) { produced.push_back(EncodeRecord(r)); });
  testing::Reader reader;
  instrument.OnConnected();
  testing::Exchange(instrument, reader, 700);
  const auto start = testing::StartFrame(MixedProgram());
  instrument.Receive(std::span(start).first(100));  // in two pieces, a few ms apart
  testing::Exchange(instrument, reader, 10);
  instrument.Receive(std::span(start).subspan(100));
  for (int i = 0; i < 200 && (runner.Phase() != RunPhase::kIdle || instrument.StoredRecords() > 0);
       ++i) {
    testing::Exchange(instrument, reader, 100);
  }
  EXPECT_EQ(runner.Phase(), RunPhase::kIdle);
  EXPECT_GT(instrument.Counters().drops, 2u);
  EXPECT_GT(instrument.Counters().framesCorrupted, 10u);
  EXPECT_TRUE(produced == reference);

  // What the application took, a frame taken twice in a row counted once, is all of it.
  std::vector<RecordBytes> delivered;
  std::uint16_t previous = 0;
  for (const testing::Taken& took : reader.taken) {
    if (took.word != previous)
      delivered.insert(delivered.end(), took.records.begin(), took.records.end());
    previous = took.word;
  }
  EXPECT_TRUE(delivered == reference) << delivered.size() << " of " << reference.size();
}

}  // namespace
}  // namespace rod::sim
