// Golden files: a short test (preparation, two cycles of a charge and a discharge with ESR
// pulses, END) from the virtual instrument's bytes to the RawFiles and the CycleFile, compared
// line by line with files worked out apart from this program (tests/data/golden/short_test.py
// computes them from the same records).
//
// Two ways in: live, with the virtual instrument at the other end of the fake socket (the
// AckValue hand-shake drains its memory), and from the checked-in byte stream that such a
// run once received. To record the stream again after a change of the scenario:
//   run_engine_golden_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordTheStream'

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "app/main_window.h"
#include "device_link/receive_loop.h"
#include "platform/text_file.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "sim/instrument.h"
#include "support/fake_host.h"

namespace rod::engine {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ROD_GOLDEN_DATA) / "short_test";

std::vector<sim::Record> LoadRecords() {
  std::ifstream in(kData / "records.txt");
  std::vector<sim::Record> records;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    unsigned cycle = 0, mode = 0, ticks = 0, u = 0, du = 0, i = 0, negative = 0, period = 0,
             pulse = 0;
    fields >> std::dec >> cycle >> mode >> ticks >> std::hex >> u >> du >> i >> std::dec >>
        negative >> period >> pulse;
    sim::Record r;
    r.cycle = cycle;
    r.mode = static_cast<std::uint8_t>(mode);
    r.timeMantissa = ticks;  // below 2^24: exponent 0
    r.voltage = static_cast<std::uint16_t>(u);
    r.voltageStep = static_cast<std::uint16_t>(du);
    r.current = static_cast<std::uint16_t>(i);
    r.negativeCurrent = negative != 0;
    r.esrPeriod = static_cast<std::uint8_t>(period);
    r.esrPulse = static_cast<std::uint8_t>(pulse);
    records.push_back(r);
  }
  return records;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The instrument's live values: idle until the test runs.
class ScriptedSource : public sim::RecordSource {
 public:
  void AdvanceTo(std::int64_t, std::vector<sim::Record>&) override {}
  sim::LiveValues Live() const override { return live; }
  sim::LiveValues live;
};

class Golden : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised names
    dir_ = fs::temp_directory_path() / ("rod_golden_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    mw.run.settingsDirectory = dir_.string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The operator's choices of short_test.py, and "Файл..." with <dir>/cell.txt.
  void ChooseFiles() {
    ui::Form& f = mw.form;
    f.Edit_Server_IP.text = "192.168.0.50";
    f.Edit_ObjName.text = "Cell-A";
    f.Edit_Ch1ClkSt.text = "2";
    f.CheckB_Ch1ResF.checked = true;
    program::StepTable& t = mw.program.steps;
    t.Slots[0].Description = "Разряд CC 0.5А до 3.6В или 1ч";
    t.Slots[2].Description = "Заряд CC 0.5А до 4.1В или 1ч Период ESR: 10с. Длительность ESR: 1с.";
    t.Slots[3].Description = "Разряд CC 0.5А до 3.5В или 1ч Период ESR: 10с. Длительность ESR: 1с.";
    t.Cycles = 2;
    mw.program.RefreshDone = true;
    host.saveAnswers.push_back((dir_ / "cell.txt").string());
    B_Ch1FileClick(mw);
  }
  // The receive loop every 5 ms.
  void Run(std::int64_t ms) {
    for (std::int64_t t = 0; t < ms; t += 5) {
      now_ += 5;
      link::ReceiveTick(mw);
    }
  }

  // Runs the short test live against the virtual instrument; the bytes it sent.
  std::vector<std::uint8_t> RunLive() {
    auto source = std::make_unique<ScriptedSource>();
    ScriptedSource& live = *source;
    sim::Instrument instrument(sim::InstrumentConfig{}, std::move(source));
    host.socket.AttachInstrument(instrument, [this] { return now_; });
    ChooseFiles();
    host.socket.Open(mw.form.Edit_Server_IP.text, 5003);
    Run(1000);  // idle before the start: the names are held
    // The start redraws the analysis chart, whose display tick rebuilds the step table from
    // the step rows; this test gives the table directly and leaves the rows empty.
    const program::StepTable program = mw.program.steps;
    B_Ch1StartClick(mw);
    mw.program.steps = program;
    live.live.mode = 0x42;
    const std::vector<sim::Record> records = LoadRecords();
    for (const sim::Record& r : records)
      instrument.QueueRecord(r);
    for (int k = 0; k < 600 && instrument.StoredRecords() > 0; ++k)
      Run(100);
    Run(600);
    live.live.mode = 1;  // idle, memory empty: the end of the test
    Run(1000);
    EXPECT_EQ(instrument.StoredRecords(), 0u);
    EXPECT_EQ(instrument.Counters().recordsReleased, records.size());
    EXPECT_EQ(instrument.Commands().size(), 1u);
    for (const auto& command : instrument.Commands())
      EXPECT_EQ(command[498], 2);  // the start
    EXPECT_EQ(host.socket.received.size(), 1u);
    return host.socket.received.empty() ? std::vector<std::uint8_t>{} : host.socket.received[0];
  }

  void ExpectTheExpectedFiles() {
    std::vector<std::string> expected, written;
    for (const auto& e : fs::directory_iterator(kData / "expected"))
      expected.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(dir_))
      written.push_back(e.path().filename().string());
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written, expected);
    for (const std::string& name : expected) {
      const auto want = platform::ReadTextLines((kData / "expected" / name).string());
      const auto got = platform::ReadTextLines((dir_ / name).string());
      ASSERT_TRUE(want && got) << name;
      ASSERT_EQ(got->size(), want->size()) << name;
      for (std::size_t k = 0; k < want->size(); ++k)
        EXPECT_EQ((*got)[k], (*want)[k]) << name << " line " << k + 1;
      EXPECT_EQ(ReadBytes(dir_ / name), ReadBytes(kData / "expected" / name)) << name;
    }
    // The test ended: names cleared, nothing left waiting.
    EXPECT_TRUE(mw.run.rawFile.name.empty());
    EXPECT_TRUE(mw.run.cycleFile.name.empty());
    EXPECT_EQ(HeldLineCount(mw.run.rawFile) + HeldLineCount(mw.run.cycleFile), 0u);
  }

  fs::path dir_;
  std::int64_t now_ = 0;
  testing::FakeHost host;
  app::MainWindow mw{host};
};

TEST_F(Golden, LiveAgainstTheVirtualInstrument) {
  RunLive();
  ExpectTheExpectedFiles();
}

// The stream in reads of a given size: frames cut across reads, or many frames in one read.
class GoldenStream : public Golden, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GoldenStream, FromTheRecordedByteStream) {
  const std::vector<std::uint8_t> stream = ReadBytes(kData / "stream.bin");
  ASSERT_FALSE(stream.empty());
  ChooseFiles();
  B_Ch1StartClick(mw);
  host.socket.Open(mw.form.Edit_Server_IP.text, 5003);
  host.socket.FeedInChunks(stream, GetParam());
  while (host.socket.Waiting() > 0)
    link::ReceiveTick(mw);
  ExpectTheExpectedFiles();
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, GoldenStream, ::testing::Values(1, 700, 8192));

TEST_F(Golden, DISABLED_RecordTheStream) {
  const std::vector<std::uint8_t> stream = RunLive();
  ASSERT_FALSE(stream.empty());
  std::ofstream out(kData / "stream.bin", std::ios::binary);
  out.write(reinterpret_cast<const char*>(stream.data()),
            static_cast<std::streamsize>(stream.size()));
}

}  // namespace
}  // namespace rod::engine
