/*
 * Helpers for the end-to-end tests. SaveProgram fills in a test program through the main window in
 * a virtual loop and saves it with the save button's handler. ReadTruth parses the simulator's
 * truth file into records, and StepsOf groups those records into steps. ChargeMah and EnergyMwh
 * integrate the records only over the time the current flowed, using the ESR period and pulse
 * tables. ReadResultsFile, Field, Number and Decimals read the application's fixed-column CP1251
 * files, and RowDiffers compares one row with a truth record to within the precision that was
 * written. RawFiles finds the per-cycle files by number.
 */
#include "run_support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "app/main_window.h"
#include "base/number_text.h"
#include "platform/cp1251.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"
#include "test_program/program_file.h"
#include "test_program/program_refresh.h"

namespace rod::testing {

namespace fs = std::filesystem;

std::optional<std::array<std::string, 40>> SaveProgram(const fs::path& file,
                                                       const std::vector<ProgramStep>& steps,
                                                       const std::string& cycles) {
  FakeHost host;
  app::MainWindow mw(host);
  VirtualLoop loop(mw);
  // The same LinkView is passed to both refreshes.
  const program::LinkView idle{true, 1, 0};
  // Each step's slot is used as an index. It must be below 40, because the descriptions array
  // below has 40 entries.
  for (const ProgramStep& s : steps)
    mw.form.StepRows[static_cast<std::size_t>(s.slot)].ComboBMd.itemIndex = s.mode;
  // The modes are set first, and this refresh fills the unit lists that the unit indexes below
  // choose from.
  loop.Event([&](app::MainWindow& w) { program::RefreshTestProgram(w, idle); });  // unit lists
  for (const ProgramStep& s : steps) {
    ui::StepRowControls& r = mw.form.StepRows[static_cast<std::size_t>(s.slot)];
    r.EditVl.text = s.value.text;
    r.ComboBVl.itemIndex = s.value.unit;
    r.EditPrm1.text = s.prm1.text;
    r.ComboBPrm1.itemIndex = s.prm1.unit;
    r.EditPrm2.text = s.prm2.text;
    r.ComboBPrm2.itemIndex = s.prm2.unit;
    r.ComboBESR.itemIndex = s.esrPeriod;
    r.ComboBESRMd.itemIndex = s.esrPulse;
  }
  mw.form.Edit_Ch1ClkSt.text = cycles;
  // A second refresh builds the slot descriptions and judges the cycle count, marking it red when
  // it is rejected.
  loop.Event([&](app::MainWindow& w) { program::RefreshTestProgram(w, idle); });

  std::array<std::string, 40> descriptions;
  for (std::size_t k = 0; k < descriptions.size(); ++k)
    descriptions[k] = mw.program.steps.Slots[k].Description;
  for (const ProgramStep& s : steps)
    if (descriptions[static_cast<std::size_t>(s.slot)].empty()) return std::nullopt;
  if (mw.form.Edit_Ch1ClkSt.font == ui::kRed) return std::nullopt;

  // The queued answer stands in for the save dialog. A message shown by the save, or a missing
  // file afterwards, counts as failure.
  host.saveAnswers.push_back(file.string());
  loop.Event(&program::B_PrgSaveCh1Click);
  if (!loop.MessagesShown().empty() || !fs::exists(file)) return std::nullopt;
  return descriptions;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string WithoutStartTime(const std::string& bytes) {
  // The prefix is converted to CP1251, because the compared bytes are in that encoding.
  const std::string start = platform::Utf8ToCp1251("Начало тестирования: ");
  std::string kept;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    // Each kept line keeps its newline. A last line without a newline runs to the end of the text.
    end = end == std::string::npos ? bytes.size() : end + 1;
    // Every line that begins with the prefix is dropped.
    if (bytes.compare(at, start.size(), start) != 0) kept.append(bytes, at, end - at);
    at = end;
  }
  return kept;
}

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

}  // namespace

Truth ReadTruth(const fs::path& file) {
  Truth truth;
  std::ifstream in(file);
  std::string line;
  // Without the "# seq" header, the result stays empty and not well formed.
  if (!std::getline(in, line) || !line.starts_with("# seq")) return truth;
  std::uint64_t expected = 1;
  while (std::getline(in, line)) {
    // Each "# lost " line adds one to `lost` and is not checked as a record.
    if (line.starts_with("# lost ")) {
      ++truth.lost;
      continue;
    }
    const std::vector<std::string> w = Words(line);
    // Each row needs exactly 11 words. Only the first 10 are parsed as numbers. A bad row stops
    // reading and leaves wellFormed false, but the records read before it are kept.
    if (w.size() != 11) return truth;
    std::array<double, 10> v{};
    for (std::size_t k = 0; k < v.size(); ++k) {
      const auto n = ParseNumber(w[k]);
      if (!n) return truth;
      v[k] = *n;
    }
    // Sequence numbers count the stored records from 1 without a gap.
    if (v[0] != static_cast<double>(expected++)) return truth;
    if (v[9] != 0) continue;  // flagged: the application must skip it (none are made here)
    TruthRecord r;
    r.cycle = static_cast<std::uint32_t>(v[1]);
    r.mode = static_cast<int>(v[2]);
    r.ticks = static_cast<std::uint32_t>(v[3]);
    r.u = v[4];
    r.du = v[5];
    r.i = v[6];
    r.esrPeriod = static_cast<int>(v[7]);
    r.esrPulse = static_cast<int>(v[8]);
    truth.records.push_back(r);
  }
  // Reached only when every line was read without a break in the sequence.
  truth.wellFormed = true;
  return truth;
}

namespace {

// Seconds between ESR pulses and pulse lengths, by index, as the instrument's manual gives.
constexpr double kPeriodSeconds[16] = {0,   1,   2,    5,    10,   20,    60,    120,
                                       300, 600, 1200, 3600, 7200, 18000, 36000, 86400};
constexpr double kPulseSeconds[16] = {0.1, 0.2, 0.5, 1,   2,    5,    10,   20,
                                      60,  120, 300, 600, 1200, 3600, 7200, 0.5};

// Seconds the current has been on by step time t: on for P, cut for D, over and over.
double OnSeconds(double t, int period, int pulse) {
  // Period index 0 means the current was never cut.
  if (period == 0) return t;
  const double p = kPeriodSeconds[period];
  const double d = kPulseSeconds[pulse];
  // Counts whole on-and-off rounds, then adds the on time of the current round, capped at p. For
  // example, with p = 1 s, d = 0.1 s and t = 2.5 s: there are 2 rounds, and the result is 2 +
  // min(0.3, 1) = 2.3 s.
  const double whole = std::floor(t / (p + d));
  return whole * p + std::min(t - whole * (p + d), p);
}

}  // namespace

double DutyFactor(int esrPeriod, int esrPulse) {
  // Gives the share of time the current was on. For example, period index 1 with pulse index 0
  // gives 1 / (1 + 0.1), about 0.909.
  if (esrPeriod == 0) return 1;
  return kPeriodSeconds[esrPeriod] / (kPeriodSeconds[esrPeriod] + kPulseSeconds[esrPulse]);
}

namespace {

// The trapezoid rule over the time the current was on, of f(record).
template <class F>
double OnTimeIntegral(const std::vector<TruthRecord>& records, F f) {
  double sum = 0;
  for (std::size_t k = 1; k < records.size(); ++k) {
    const TruthRecord& a = records[k - 1];
    const TruthRecord& b = records[k];
    // The interval counts only on time, as each record's own ESR setting gives it.
    const double on = OnSeconds(b.Seconds(), b.esrPeriod, b.esrPulse) -
                      OnSeconds(a.Seconds(), a.esrPeriod, a.esrPulse);
    sum += 0.5 * (f(a) + f(b)) * on;
  }
  return sum;
}

}  // namespace

double TruthStep::ChargeMah() const {
  // The current is in amperes, so ampere-seconds divided by 3.6 give mAh. For example, 0.2 A for
  // 36 s of on time is 7.2 A·s, which is 2 mAh.
  return OnTimeIntegral(records, [](const TruthRecord& r) { return r.i; }) / 3.6;
}

double TruthStep::EnergyMwh() const {
  // The product of volts and amperes, integrated over seconds and divided by 3.6, gives mWh.
  return OnTimeIntegral(records, [](const TruthRecord& r) { return r.u * r.i; }) / 3.6;
}

std::vector<TruthStep> StepsOf(const std::vector<TruthRecord>& records) {
  std::vector<TruthStep> steps;
  for (const TruthRecord& r : records) {
    // A new step starts at the first record, at a tick count of 0, or when the mode changes. Two
    // steps of the same mode in a row therefore stay apart.
    if (steps.empty() || r.ticks == 0 || r.mode != steps.back().mode)
      steps.push_back(TruthStep{r.cycle, r.mode, {}});
    steps.back().records.push_back(r);
  }
  return steps;
}

std::string MnemonicOf(int mode) {
  switch (mode) {
    // Each text is 7 characters wide, to match columns 9 to 15 of a row.
    case 2:
      return "    END";
    case 64:
    case 65:
      return "    RLX";
    case 66:
      return "   CHCC";
    case 70:
      return "   CHCV";
    case 72:
      return "  DCHCC";
    default:
      // A code not listed gives "mode N".
      return "mode " + std::to_string(mode);
  }
}

ResultsFile ReadResultsFile(const fs::path& file) {
  ResultsFile f;
  const std::string bytes = ReadBytes(file);
  // A file counts as CRLF only if it is empty, or ends with CRLF and has no stray CR or LF inside
  // any line.
  f.crlf = bytes.empty() || bytes.ends_with("\r\n");
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    const std::string line =
        bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.find_first_of("\r\n") != std::string::npos) f.crlf = false;
    f.lines.push_back(platform::Cp1251ToUtf8(line));
    // The CRLF at the end does not add an empty last line, because `start` reaches the size and
    // the loop ends.
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return f;
}

// The columns are counted from 1 and include both ends. A line shorter than `first` gives an empty
// field. A line that ends inside the field gives only the part that exists.
std::string Field(const std::string& line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

std::optional<double> Number(const std::string& line, std::size_t first, std::size_t last) {
  const std::string text = Field(line, first, last);
  // The field must be its full width, so a row cut short inside the field gives no number.
  if (text.size() != last - first + 1) return std::nullopt;
  return ParseNumber(text);
}

int Decimals(const std::string& line, std::size_t first, std::size_t last) {
  const std::string text = Field(line, first, last);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return 0;
  // Trailing spaces are ignored when counting decimals. For example, "1.250  " gives 3.
  return static_cast<int>(text.find_last_not_of(' ') - point);
}

std::map<std::uint32_t, fs::path> RawFiles(const fs::path& directory, const std::string& base) {
  std::map<std::uint32_t, fs::path> files;
  // A file matches only when its name is the base followed by a dash and exactly 8 digits. For
  // example, cell-00000004.txt is keyed 4, and cell-CLK.txt is passed over. Subdirectories are not
  // searched.
  const std::regex name(base + "-([0-9]{8})\\.txt");
  for (const fs::directory_entry& e : fs::directory_iterator(directory)) {
    std::smatch m;
    const std::string n = e.path().filename().string();
    if (std::regex_match(n, m, name))
      files[static_cast<std::uint32_t>(std::stoul(m[1]))] = e.path();
  }
  return files;
}

namespace {

// |written - exact| within half a unit of the last written decimal (and a hair for the
// binary products on both sides). `relativeSlack` covers values the application computes in single
// precision (as the instrument's files always were): within a few float steps of a rounding
// midpoint they may be written on either side of it.
bool Agrees(const std::string& row, std::size_t first, std::size_t last, double exact,
            double relativeSlack = 0) {
  const auto written = Number(row, first, last);
  if (!written) return false;
  // For example, a value written with 2 decimals may differ from the exact value by 0.005, plus
  // the relative slack, plus 1e-9.
  const double halfUnit = 0.5 * std::pow(10.0, -Decimals(row, first, last));
  return std::fabs(*written - exact) <= halfUnit + std::fabs(exact) * relativeSlack + 1e-9;
}

}  // namespace

std::string RowDiffers(const std::string& row, const TruthRecord& r) {
  std::string why;
  // A row must be 69 characters wide. Every check that fails adds its own reason, so one row can
  // report several reasons.
  if (row.size() != 69) why += " width " + std::to_string(row.size()) + ";";
  // Column 1 must be a space, so the cycle number cannot fill all 8 columns.
  if (Number(row, 1, 8) != static_cast<double>(r.cycle) || Field(row, 1, 1) != " ")
    why += " cycle;";
  if (Field(row, 9, 15) != MnemonicOf(r.mode)) why += " mnemonic;";
  if (!Agrees(row, 16, 27, r.Seconds())) why += " time;";
  constexpr double kFloatSteps = 1e-6;
  if (!Agrees(row, 28, 34, r.u, kFloatSteps)) why += " U;";
  // The file gives the current in mA, averaged over the ESR cuts. For that reason the truth
  // current is scaled by the duty factor and by 1000 before the comparison.
  if (!Agrees(row, 35, 43, r.i * DutyFactor(r.esrPeriod, r.esrPulse) * 1000, kFloatSteps))
    why += " I;";
  // When the row differs, the truth record and the whole row are appended to the reasons, with
  // bars around the row so that its edge spaces stay visible.
  if (!why.empty()) {
    std::ostringstream o;
    o << why << " truth: cycle " << r.cycle << " mode " << r.mode << " t " << r.Seconds() << " U "
      << r.u << " I " << r.i << " row |" << row << "|";
    return o.str();
  }
  return {};
}

}  // namespace rod::testing
