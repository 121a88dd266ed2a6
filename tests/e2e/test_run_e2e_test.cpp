// Whole tests as an operator runs them: rod-run loads a program composed in the step rows,
// chooses the results files and presses "Пуск" against rod-sim running the program on an
// object model; the results files are then checked against the records rod-sim says it
// produced (its truth file), with the test's own parsing and arithmetic.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>

#include "run_support.h"
#include "sim_process.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;

// A Li-ion cell of 200 mAh cycled at 1C: discharged to 3 V and rested to start from the same
// state; each cycle a CC charge to 4.2 V with ESR pulses (10 s period, 0.1 s pulse), a CV
// top-up to 10 mA, rest, a CC discharge to 3 V with ESR pulses, rest; finally a storage charge.
const std::vector<ProgramStep> kCellProgram = {
    {0, 4, {"0.2", 0}, {"3", 0}, {"3", 2}},          // Разряд CC 0.2 А до 3 В или 3 ч
    {1, 8, {"5", 1}, {}, {}},                        // Релаксация 5 мин
    {2, 1, {"0.2", 0}, {"4.2", 0}, {"3", 2}, 4, 0},  // Заряд CC, ESR 10с / 0.1с
    {3, 3, {"4.2", 0}, {"10", 1}, {"1", 2}},  // Дозаряд CV 4.2 В до 10 мА или 1 ч
    {4, 8, {"5", 1}, {}, {}},                 // Релаксация 5 мин
    {5, 4, {"0.2", 0}, {"3", 0}, {"3", 2}, 4, 0},  // Разряд CC, ESR 10с / 0.1с
    {6, 8, {"5", 1}, {}, {}},                      // Релаксация 5 мин
    {37, 1, {"0.1", 0}, {"3.8", 0}, {"2", 2}},     // storage charge to 3.8 V
};
const std::vector<std::string> kCellObject = {"--object", "liion", "--capacity-mah", "200"};
// The modes the instrument reports for the cell program's steps.
const std::vector<int> kPreparationModes = {72, 64};
const std::vector<int> kCycleModes = {66, 70, 64, 72, 64};
const std::vector<int> kCompletionModes = {66};
constexpr double kCellEsr = 0.05;  // rod-sim's default series resistance of the cell

constexpr const char* kObjectName = "Элемент 18650 №1";  // not ASCII: the files are in 1251
constexpr const char* kBase = "cell";

// Half a unit of the last decimal the field was written with (and a hair for binary sums).
double HalfUnit(const std::string& row, std::size_t first, std::size_t last) {
  return 0.5 * std::pow(10.0, -Decimals(row, first, last)) + 1e-9;
}

class WholeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');  // parameterised: "Name/0"
    dir = fs::temp_directory_path() / ("rod-run-e2e-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    sim.Stop();
    // ROD_E2E_KEEP=1 keeps the files of a run that passed as well.
    if (HasFailure() || std::getenv("ROD_E2E_KEEP")) {
      std::printf("rod-sim said:\n%s\nrod-run said:\n%s\nfiles kept in %s\n", sim.Output().c_str(),
                  ReadBytes(dir / "rod-run.log").c_str(), dir.string().c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }

  // Saves the program, starts rod-sim with `simArgs` and its truth file, runs rod-run test
  // with `runArgs` after the address, program, results and object; the exit code of rod-run.
  int Run(const std::vector<ProgramStep>& steps, const std::string& cycles,
          std::vector<std::string> simArgs, const std::vector<std::string>& runArgs) {
    const auto saved = SaveProgram(dir / "program.prg", steps, cycles);
    if (!saved) {
      ADD_FAILURE() << "the program was refused by the step editor";
      return -1;
    }
    descriptions = *saved;
    simArgs.insert(simArgs.end(), {"--truth", (dir / "truth.txt").string()});
    if (!sim.Start(ROD_SIM_PATH, simArgs)) {
      ADD_FAILURE() << "rod-sim did not start";
      return -1;
    }
    std::vector<std::string> args = {"test",      "127.0.0.1:" + std::to_string(sim.Port()),
                                     "--program", (dir / "program.prg").string(),
                                     "--results", (dir / (std::string(kBase) + ".txt")).string(),
                                     "--object",  kObjectName,
                                     "--quiet",   "--timeout",
                                     "60"};
    args.insert(args.end(), runArgs.begin(), runArgs.end());
    started = std::time(nullptr);
    const int code =
        RunProcess(ROD_RUN_PATH, args, dir, dir / "rod-run.log", 120, [&] { sim.DrainOutput(); });
    ended = std::time(nullptr);
    sim.DrainOutput();
    sim.Stop();  // the truth file is complete once rod-sim has ended
    truth = ReadTruth(dir / "truth.txt");
    EXPECT_TRUE(truth.wellFormed);
    EXPECT_EQ(truth.lost, 0) << "the instrument's memory overflowed";
    steps_ = StepsOf(truth.records);
    return code;
  }

  // The header lines every results file begins with, up to the recording period.
  std::vector<std::string> CommonHeader(const std::string& cycles,
                                        const std::string& rawPeriod) const {
    std::vector<std::string> h = {"Прибор: ЗЕМБА IP127.0.0.1",
                                  std::string("Объект: ") + kObjectName};
    auto group = [&](const char* title, std::size_t first, std::size_t end) {
      bool any = false;
      for (std::size_t k = first; k < end; ++k) {
        if (descriptions[k].empty()) continue;
        if (!any) h.emplace_back(title);
        any = true;
        h.push_back(descriptions[k]);
      }
      return any;
    };
    group("Подготовка:", 0, 2);
    if (group("Программа:", 2, 37)) h.push_back("Заданное количество циклов: " + cycles);
    group("Завершение:", 37, 40);
    h.push_back("Период записи данных: " + rawPeriod);
    return h;
  }

  // The modes of the truth's steps of one cycle, the "    END" record left out.
  std::vector<int> ModesOfCycle(std::uint32_t cycle) const {
    std::vector<int> modes;
    for (const TruthStep& s : steps_)
      if (s.cycle == cycle && s.mode != 2) modes.push_back(s.mode);
    return modes;
  }

  // Every record of the saved cycles is in its cycle's RawFile exactly once, in order, each
  // step after an empty line, behind the header; there is a RawFile for each saved cycle and
  // for no other. Gives each truth step's last RAW row (empty for unsaved cycles).
  std::vector<std::string> ExpectRawFilesHoldTruth(const std::set<std::uint32_t>& saved,
                                                   const std::vector<std::string>& header) {
    std::vector<std::string> lastRows(steps_.size());
    const auto files = RawFiles(dir, kBase);
    std::set<std::uint32_t> present;
    for (const auto& [cycle, path] : files)
      present.insert(cycle);
    EXPECT_EQ(present, saved) << "one RawFile per saved cycle";

    for (const auto& [cycle, path] : files) {
      const ResultsFile file = ReadResultsFile(path);
      EXPECT_TRUE(file.crlf) << path;
      const std::vector<std::string>& lines = file.lines;
      if (lines.size() < header.size() ||
          !std::equal(header.begin(), header.end(), lines.begin())) {
        ADD_FAILURE() << path << " does not begin with the header";
        continue;
      }
      std::size_t at = header.size();
      bool whole = true;
      for (std::size_t s = 0; s < steps_.size() && whole; ++s) {
        if (steps_[s].cycle != cycle) continue;
        if (at >= lines.size() || !lines[at].empty()) {
          ADD_FAILURE() << path << " line " << at + 1 << ": no empty line before a step";
          whole = false;
          break;
        }
        ++at;
        for (const TruthRecord& r : steps_[s].records) {
          const std::string why = at < lines.size() ? RowDiffers(lines[at], r) : "missing";
          if (!why.empty()) {
            ADD_FAILURE() << path << " line " << at + 1 << ":" << why;
            whole = false;
            break;
          }
          lastRows[s] = lines[at++];
        }
      }
      if (!whole) continue;
      rawTails[cycle] =
          std::vector<std::string>(lines.begin() + static_cast<long>(at), lines.end());
    }
    return lastRows;
  }

  // The CycleFile: header, then for each saved cycle an empty line, a step row per finished
  // step and, when the cycle finished, its cycle row. Step rows repeat their step's last RAW
  // row and carry a charge within 1 % of the truth's; cycle rows sum their steps. Gives the
  // lines after the body.
  std::vector<std::string> ExpectCycleFile(const std::set<std::uint32_t>& saved,
                                           const std::vector<std::string>& header,
                                           const std::vector<std::string>& lastRows) {
    const ResultsFile file = ReadResultsFile(dir / (std::string(kBase) + "-CLK.txt"));
    EXPECT_TRUE(file.crlf);
    const std::vector<std::string>& lines = file.lines;
    std::size_t at = 0;
    for (std::size_t k = 0; k + 2 < header.size(); ++k, ++at)
      if (at >= lines.size() || lines[at] != header[k]) {
        ADD_FAILURE() << "CycleFile header line " << at + 1 << " differs: expected " << header[k];
        return {};
      }
    EXPECT_TRUE(at < lines.size() &&
                std::regex_match(lines[at], std::regex("Начало тестирования: [0-9]{2}\\.[0-9]{2}"
                                                       "\\.[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2}")))
        << "line " << at + 1;
    ++at;
    if (at >= lines.size() || lines[at] != header.back()) {
      ADD_FAILURE() << "CycleFile column header";
      return {};
    }
    ++at;

    // The "    END" record and the step it ends the run with make no step row (nor does an
    // interrupted last step); a cycle gets its row once a later record closed it.
    std::uint32_t cycle = steps_.front().cycle;
    struct Sums {
      double hours = 0, qCharge = 0, qDischarge = 0, truthCharge = 0, truthDischarge = 0;
      double truthEnergyIn = 0, truthEnergyOut = 0;
      int rows = 0;
      std::string lastStepRow;
    } sums;
    auto expectCycleRow = [&](std::uint32_t c) {
      if (at >= lines.size()) {
        ADD_FAILURE() << "no cycle row for cycle " << c;
        return;
      }
      const std::string row = lines[at++];
      ASSERT_EQ(row.size(), 115u) << "line " << at << ": " << row;
      EXPECT_EQ(Number(row, 1, 8), c);
      EXPECT_EQ(Field(row, 9, 15), "   GNRL");
      // Duration: the sum of the printed step durations.
      EXPECT_NEAR(Number(row, 16, 27).value_or(-1), sums.hours * 3600, 0.005 * sums.rows + 0.005)
          << row;
      EXPECT_EQ(Field(row, 28, 43), Field(sums.lastStepRow, 28, 43)) << row;
      for (auto [first, last] : {std::pair{44, 51},
                                 {52, 60},
                                 {61, 69},
                                 {70, 78},
                                 {79, 86},
                                 {87, 94},
                                 {95, 103},
                                 {104, 109},
                                 {110, 115}})
        EXPECT_TRUE(Number(row, first, last)) << first << ".." << last << " of " << row;
      const double qdch = Number(row, 52, 60).value_or(1);
      EXPECT_NEAR(qdch, sums.qDischarge, 1e-4 * std::fabs(sums.qDischarge) + 1e-5 * sums.rows)
          << row;
      EXPECT_NEAR(qdch, sums.truthDischarge, 0.01 * std::fabs(sums.truthDischarge) + 1e-5) << row;
      const double truthEfq =
          sums.truthCharge != 0 ? -sums.truthDischarge / sums.truthCharge * 100 : 0;
      EXPECT_NEAR(Number(row, 104, 109).value_or(-1), truthEfq, 0.01 * truthEfq + 0.05) << row;
      const double edch = Number(row, 61, 69).value_or(1);
      EXPECT_NEAR(edch, sums.truthEnergyOut, 0.01 * std::fabs(sums.truthEnergyOut) + 1e-5) << row;
      const double truthEfe =
          sums.truthEnergyIn != 0 ? -sums.truthEnergyOut / sums.truthEnergyIn * 100 : 0;
      EXPECT_NEAR(Number(row, 110, 115).value_or(-1), truthEfe, 0.01 * truthEfe + 0.05) << row;
      cycleRows[c] = row;
    };

    const std::size_t lastStep = steps_.size() - 1;
    for (std::size_t s = 0; s < steps_.size(); ++s) {
      const TruthStep& step = steps_[s];
      if (step.cycle != cycle) {
        if (saved.contains(cycle)) expectCycleRow(cycle);
        cycle = step.cycle;
        sums = {};
      }
      if (step.mode == 2) {
        if (saved.contains(cycle)) expectCycleRow(cycle);
        continue;
      }
      if (s == lastStep || !saved.contains(cycle)) continue;
      if (sums.rows == 0) {
        EXPECT_TRUE(at < lines.size() && lines[at].empty())
            << "no empty line before cycle " << cycle << " (line " << at + 1 << ")";
        ++at;
      }
      if (at >= lines.size()) {
        ADD_FAILURE() << "no step row for a step of cycle " << cycle;
        return {};
      }
      const std::string row = lines[at++];
      if (row.size() != 94) {
        ADD_FAILURE() << "line " << at << " is no step row: " << row;
        return {};
      }
      const std::string& raw = lastRows[s];
      EXPECT_EQ(row.substr(0, 43), raw.substr(0, std::min<std::size_t>(43, raw.size())))
          << "line " << at << " does not repeat the step's last RAW row";
      EXPECT_EQ(Field(row, 9, 15), MnemonicOf(step.mode)) << "line " << at;
      EXPECT_EQ(Field(row, 52, 60), Field(raw, 52, 60)) << "Q of the step's last RAW row";
      for (auto [first, last] :
           {std::pair{44, 51}, {52, 60}, {61, 69}, {70, 78}, {79, 86}, {87, 94}})
        EXPECT_TRUE(Number(row, first, last)) << first << ".." << last << " of " << row;
      const double q = Number(row, 52, 60).value_or(0);
      const double truthQ = step.ChargeMah();
      EXPECT_NEAR(q, truthQ, std::max(0.01 * std::fabs(truthQ), HalfUnit(row, 52, 60)))
          << "charge of the step in line " << at << ": " << row;
      const double truthE = step.EnergyMwh();
      EXPECT_NEAR(Number(row, 61, 69).value_or(0), truthE,
                  std::max(0.01 * std::fabs(truthE), HalfUnit(row, 61, 69)))
          << "energy of the step in line " << at << ": " << row;
      if (step.mode != 72) {
        EXPECT_EQ(Number(row, 70, 78), 0.0) << "C of a step not DCHCC: " << row;
      }
      stepRows.push_back({s, row});
      sums.hours += Number(row, 16, 27).value_or(0) / 3600;
      (q >= 0 ? sums.qCharge : sums.qDischarge) += q;
      (truthQ >= 0 ? sums.truthCharge : sums.truthDischarge) += truthQ;
      (truthE >= 0 ? sums.truthEnergyIn : sums.truthEnergyOut) += truthE;
      ++sums.rows;
      sums.lastStepRow = row;
    }
    return std::vector<std::string>(lines.begin() + static_cast<long>(std::min(at, lines.size())),
                                    lines.end());
  }

  fs::path dir;
  SimProcess sim;
  std::array<std::string, 40> descriptions;
  Truth truth;
  std::vector<TruthStep> steps_;
  std::time_t started = 0, ended = 0;
  std::map<std::uint32_t, std::vector<std::string>> rawTails;  // lines after a RawFile's rows
  std::map<std::uint32_t, std::string> cycleRows;
  std::vector<std::pair<std::size_t, std::string>> stepRows;  // truth step index, row
};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr const char* kRawColumns =
    "   Cycle   Step      Time,s    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh";
constexpr const char* kCycleColumns =
    "   Cycle   Step       Drt,s   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F  ESRc,R  "
    "ESRd,R   Ilk,mA EFq,% EFe,%";

TEST_F(WholeTest, CellCyclesGiveARawFilePerSavedCycleAndStepChargesOfTheRecords) {
  // An exact instrument: the efficiencies below are the cell's own, not its sensors'.
  ASSERT_EQ(Run(kCellProgram, "3", Joined(kCellObject, {"--speed", "10000", "--errors", "off"}),
                {"--cycle-file", "--save-every", "5", "--raw-period", "8"}),
            0);
  ASSERT_FALSE(steps_.empty());
  // The instrument ran the program as composed and reported its end.
  EXPECT_EQ(ModesOfCycle(0), kPreparationModes);
  for (std::uint32_t c = 1; c <= 3; ++c)
    EXPECT_EQ(ModesOfCycle(c), kCycleModes) << "cycle " << c;
  EXPECT_EQ(ModesOfCycle(4), kCompletionModes);
  EXPECT_EQ(steps_.back().mode, 2);

  // Every 5th of 3 cycles: the preparation, the first, the last and the completion; not 2.
  const std::set<std::uint32_t> saved = {0, 1, 3, 4};
  const std::vector<std::string> header = CommonHeader("3", "10с.");
  const std::vector<std::string> lastRows =
      ExpectRawFilesHoldTruth(saved, Joined(header, {kRawColumns}));
  EXPECT_EQ(rawTails.size(), saved.size());
  for (const auto& [cycle, tail] : rawTails)
    EXPECT_TRUE(tail.empty()) << "lines after the rows of cycle " << cycle << ": " << tail.front();

  const std::vector<std::string> rest =
      ExpectCycleFile(saved, Joined(header, {"Начало тестирования: ", kCycleColumns}), lastRows);
  EXPECT_TRUE(rest.empty()) << "after the last cycle row: " << rest.front();
  EXPECT_EQ(cycleRows.size(), saved.size());
  // The cell model loses no charge: a whole cycle gives back what it took, no more.
  for (std::uint32_t c : {1u, 3u}) {
    const double efq = Number(cycleRows[c], 104, 109).value_or(-1);
    EXPECT_GE(efq, 90) << cycleRows[c];
    EXPECT_LE(efq, 100) << cycleRows[c];
  }
  // The ESR pulses measure the cell's series resistance.
  int pulsed = 0;
  for (const auto& [s, row] : stepRows) {
    if (steps_[s].records.front().esrPeriod == 0) continue;
    ++pulsed;
    EXPECT_NEAR(Number(row, 44, 51).value_or(0), kCellEsr, 0.1 * kCellEsr) << row;
  }
  EXPECT_EQ(pulsed, 4);  // charge and discharge of cycles 1 and 3
}

// "Прервано пользователем: " with the date and time of the stop, between the run's start
// and end.
void ExpectTerminationLine(const std::string& line, std::time_t from, std::time_t to) {
  std::smatch m;
  ASSERT_TRUE(std::regex_match(line, m,
                               std::regex("Прервано пользователем: ([0-9]{2})\\.([0-9]{2})\\."
                                          "([0-9]{4}) ([0-9]{1,2}):([0-9]{2}):([0-9]{2})")))
      << line;
  std::tm t{};
  t.tm_mday = std::stoi(m[1]);
  t.tm_mon = std::stoi(m[2]) - 1;
  t.tm_year = std::stoi(m[3]) - 1900;
  t.tm_hour = std::stoi(m[4]);
  t.tm_min = std::stoi(m[5]);
  t.tm_sec = std::stoi(m[6]);
  t.tm_isdst = -1;
  const std::time_t at = std::mktime(&t);
  EXPECT_GE(at, from) << line;
  EXPECT_LE(at, to) << line;
}

TEST_F(WholeTest, AStoppedTestEndsBothFilesWithTheTerminationLine) {
  ASSERT_EQ(Run(kCellProgram, "50", Joined(kCellObject, {"--speed", "2000"}),
                {"--cycle-file", "--save-every", "1", "--raw-period", "8", "--stop-after", "2"}),
            0);
  ASSERT_FALSE(steps_.empty());
  EXPECT_NE(steps_.back().mode, 2) << "a stopped run reports no end";
  EXPECT_LT(steps_.back().cycle, 50u) << "the stop came after the run had ended";

  std::set<std::uint32_t> saved = {1};  // the first RawFile is made at the start
  for (const TruthStep& s : steps_)
    saved.insert(s.cycle);
  const std::vector<std::string> header = CommonHeader("50", "10с.");
  // Every record up to the stop's sample arrived before the files were closed.
  const std::vector<std::string> lastRows =
      ExpectRawFilesHoldTruth(saved, Joined(header, {kRawColumns}));
  const std::vector<std::string> rest =
      ExpectCycleFile(saved, Joined(header, {"Начало тестирования: ", kCycleColumns}), lastRows);

  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0], "");
  ExpectTerminationLine(rest[1], started, ended);
  const std::uint32_t lastCycle = steps_.back().cycle;
  for (const auto& [cycle, tail] : rawTails) {
    if (cycle == lastCycle) {
      EXPECT_EQ(tail, rest) << "the RawFile in use ends as the CycleFile";
    } else {
      EXPECT_TRUE(tail.empty()) << "cycle " << cycle;
    }
  }
  EXPECT_TRUE(rawTails.contains(lastCycle));
}

struct SupercapCase {
  const char* name;
  const char* capacitanceOption;  // nullptr: rod-sim's default
  double farads;
  const char* amperes;
};

void PrintTo(const SupercapCase& c, std::ostream* out) {
  *out << c.name;
}

class SupercapTest : public WholeTest, public ::testing::WithParamInterface<SupercapCase> {};

TEST_P(SupercapTest, ConstantCurrentDischargeGivesTheCapacitance) {
  const SupercapCase& c = GetParam();
  // Charged to 4 V, rested, discharged to 0.5 V, one record a second.
  const std::vector<ProgramStep> program = {
      {2, 1, {c.amperes, 0}, {"4", 0}, {"1", 2}},
      {3, 8, {"1", 1}, {}, {}},
      {4, 4, {c.amperes, 0}, {"0.5", 0}, {"1", 2}},
  };
  std::vector<std::string> simArgs = {"--object", "supercap", "--speed", "1000"};
  if (c.capacitanceOption) simArgs.insert(simArgs.end(), {"--capacitance", c.capacitanceOption});
  ASSERT_EQ(Run(program, "1", simArgs, {"--cycle-file", "--raw-period", "5"}), 0);
  ASSERT_FALSE(steps_.empty());
  EXPECT_EQ(ModesOfCycle(1), (std::vector<int>{66, 64, 72}));

  const std::set<std::uint32_t> saved = {1};
  const std::vector<std::string> header = CommonHeader("1", "1с.");
  const std::vector<std::string> lastRows =
      ExpectRawFilesHoldTruth(saved, Joined(header, {kRawColumns}));
  const std::vector<std::string> rest =
      ExpectCycleFile(saved, Joined(header, {"Начало тестирования: ", kCycleColumns}), lastRows);
  EXPECT_TRUE(rest.empty());

  ASSERT_EQ(stepRows.size(), 3u);
  const std::string& discharge = stepRows[2].second;
  ASSERT_EQ(Field(discharge, 9, 15), "  DCHCC");
  const double farads = Number(discharge, 70, 78).value_or(0);
  EXPECT_NEAR(farads, c.farads, 0.02 * c.farads) << discharge;
  // The one step with a capacitance is the cycle's mean.
  EXPECT_EQ(Number(cycleRows[1], 70, 78), farads) << cycleRows[1];
}

INSTANTIATE_TEST_SUITE_P(Capacitances, SupercapTest,
                         ::testing::Values(SupercapCase{"Default10F", nullptr, 10, "0.1"},
                                           SupercapCase{"Given47F", "47", 47, "0.5"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WholeTest, AFaultyLinkLosesAndRepeatsNoRecord) {
  ASSERT_EQ(Run(kCellProgram, "3",
                Joined(kCellObject, {"--speed", "10000", "--faults", "split,garbage,sums,drop=3",
                                     "--seed", "7"}),
                {"--cycle-file", "--save-every", "1", "--raw-period", "9"}),  // 20 s: fewer frames
            0);
  ASSERT_FALSE(steps_.empty());
  EXPECT_EQ(steps_.back().mode, 2);
  // The link was dropped and came back.
  std::size_t drops = 0;
  for (std::size_t at = 0;
       (at = sim.Output().find("dropping the connection", at)) != std::string::npos; ++at)
    ++drops;
  EXPECT_GE(drops, 1u);

  const std::set<std::uint32_t> saved = {0, 1, 2, 3, 4};
  const std::vector<std::string> header = CommonHeader("3", "20с.");
  const std::vector<std::string> lastRows =
      ExpectRawFilesHoldTruth(saved, Joined(header, {kRawColumns}));
  EXPECT_EQ(rawTails.size(), saved.size());
  for (const auto& [cycle, tail] : rawTails)
    EXPECT_TRUE(tail.empty()) << "lines after the rows of cycle " << cycle << ": " << tail.front();
  const std::vector<std::string> rest =
      ExpectCycleFile(saved, Joined(header, {"Начало тестирования: ", kCycleColumns}), lastRows);
  EXPECT_TRUE(rest.empty());
}

}  // namespace
}  // namespace rod::testing
