/*
 * Turns the run engine's state into a line-based journal and reads it back at start-up.
 * JournalLines builds twelve head lines, then one line per PointRing entry, then the held batches
 * of both results files, and closes with an end line; WriteRunJournal replaces the file with those
 * lines. JournalRingCache keeps the formatted ring lines between writes, so only changed entries
 * are formatted again. ParseJournal checks the same layout field by field into a Journal.
 * RestoreRunJournal applies it only when it names the same results files, then truncates those
 * files and each held batch's file to the recorded sizes.
 */
#include "settings/run_journal.h"

#include <array>
#include <bit>
#include <charconv>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/messages.h"
#include "base/number_text.h"
#include "platform/text_file.h"
#include "settings/settings_file.h"

namespace rod::settings {

namespace {

constexpr std::string_view kFirstLine = "Dodurivova ROD run journal 1";
constexpr std::string_view kLastLine = "end";

// Shortest text that reads back as the same double (a negative zero included).
std::string Exact(double v) {
  std::array<char, 32> buf{};
  // No error is checked: the 32-character buffer is longer than the longest shortest-form double,
  // so r.ptr marks the end of the text.
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), r.ptr);
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& f : fields)
    out += (out.empty() ? "" : " ") + f;
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // The condition is <=, so an empty line gives one empty field and a trailing blank adds one: "a
  // " gives "a" and "". FieldReader's exact count then sees one field too many.
  while (start <= line.size()) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    out.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Reads the fields of a line in order; any failure spoils the whole reading.
class FieldReader {
 public:
  // The field count must match exactly; on a mismatch every later read returns 0 and ok() stays
  // false.
  FieldReader(std::string_view line, std::size_t count) : fields_(Fields(line)) {
    ok_ = fields_.size() == count;
  }
  bool ok() const { return ok_; }
  // Once a read fails, Next stops advancing and every later read returns 0. A caller can therefore
  // read all fields and check ok() once.
  double Real() {
    const auto v = Next() ? ParseNumber(fields_[n_++]) : std::nullopt;
    ok_ = ok_ && v.has_value();
    return v.value_or(0);
  }
  template <class T>
  T Integer() {
    const auto v = Next() ? ParseInteger(fields_[n_++]) : std::nullopt;
    ok_ = ok_ && v.has_value();
    return static_cast<T>(v.value_or(0));
  }

 private:
  bool Next() {
    ok_ = ok_ && n_ < fields_.size();
    return ok_;
  }
  std::vector<std::string_view> fields_;
  std::size_t n_ = 0;
  bool ok_ = false;
};

// The parsed journal, held apart until RestoreRunJournal copies it into the run. A negative size
// cuts nothing in CutBack.
struct Journal {
  std::string rawName, cycleName;
  std::deque<engine::HeldBatch> rawHeld, cycleHeld;
  std::vector<long long> rawHeldSizes, cycleHeldSizes;  // each batch's file at the checkpoint
  long long rawSize = -1, cycleSize = -1;
  bool save = true;
  engine::StepState step;
  engine::CycleAccumulators cycle;
  engine::IntakeState intake;
};

// One PointRing entry: mode, time, cycle, U, dU, I and the ESR period index, as IntText and
// Exact write them, separated by blanks. Written straight into one buffer: the journal is
// written after every DataFrame, and its 528 entry lines were most of its cost.
std::string RingLine(const engine::PointRingEntry& e) {
  std::string line;
  line.reserve(128);
  std::array<char, 32> buf;  // the longest shortest double is 24 characters
  // The generic lambda picks to_chars' integer or double overload from the argument type. Doubles
  // come out in Exact's shortest round-trip form, so ParseJournal reads ring lines and head lines
  // alike.
  const auto put = [&](auto value) {
    if (!line.empty()) line += ' ';
    line.append(buf.data(), std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr);
  };
  put(static_cast<unsigned>(e.mode));
  put(e.timeTicks);
  put(e.cycle);
  put(e.u);
  put(e.du);
  put(e.i);
  put(static_cast<unsigned>(e.esrPeriodIndex));
  return line;
}

// Equal to the last bit, as the lines show them (0 and -0 are written differently).
bool SameBits(const engine::PointRingEntry& a, const engine::PointRingEntry& b) {
  // Doubles are compared by bit pattern. 0 and -0, which are written differently, count as a
  // change, and a NaN matches itself, which == would not allow.
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return a.mode == b.mode && a.timeTicks == b.timeTicks && a.cycle == b.cycle &&
         bits(a.u) == bits(b.u) && bits(a.du) == bits(b.du) && bits(a.i) == bits(b.i) &&
         a.esrPeriodIndex == b.esrPeriodIndex;
}

// The ring's lines, formatted again only for the entries that changed since the last write.
const std::vector<std::string>& RingLines(const engine::PointRing& ring, JournalRingCache& cache) {
  // A cache of the wrong size (for example still empty) is rebuilt from every entry. After that,
  // only entries whose bits differ get a new line.
  if (cache.lines.size() != engine::kPointRingSize) {
    cache.entries.assign(ring.entries.begin(), ring.entries.end());
    cache.lines.clear();
    for (const engine::PointRingEntry& e : ring.entries)
      cache.lines.push_back(RingLine(e));
    return cache.lines;
  }
  for (std::size_t k = 0; k < engine::kPointRingSize; ++k) {
    if (SameBits(cache.entries[k], ring.entries[k])) continue;
    cache.entries[k] = ring.entries[k];
    cache.lines[k] = RingLine(ring.entries[k]);
  }
  return cache.lines;
}

// Builds the lines in the order ParseJournal reads them. File sizes are measured now, so they
// record what each results file and batch file held at this checkpoint.
std::vector<std::string> JournalLines(const app::MainWindow& mw, JournalRingCache& ringCache) {
  const engine::RunEngine& run = mw.run;
  const engine::StepState& s = run.step;
  const engine::CycleAccumulators& c = run.cycle;
  const engine::IntakeState& in = run.intake;
  // i writes integers and Exact writes doubles at full precision, so every value reads back
  // unchanged.
  auto i = [](std::int64_t v) { return IntText(v); };
  std::vector<std::string> lines = {
      std::string(kFirstLine),
      run.rawFile.name,
      i(platform::FileSize(run.rawFile.name)),
      run.cycleFile.name,
      i(platform::FileSize(run.cycleFile.name)),
      run.save ? "1" : "0",
      Joined({i(s.dutyA.period), i(s.dutyA.pulse), i(s.dutyB.period), i(s.dutyB.pulse)}),
      Joined({Exact(s.uPrev), Exact(s.iPrev), Exact(s.q), Exact(s.e)}),
      s.lastStepMnemonic,
      Joined({Exact(c.hours), Exact(c.esraSum), i(c.esraCount), Exact(c.cSum), i(c.cCount),
              Exact(c.esrcSum), i(c.esrcCount), Exact(c.esrdSum), i(c.esrdCount), Exact(c.qCharge),
              Exact(c.qDischarge), Exact(c.eCharge), Exact(c.eDischarge)}),
      Joined(
          {i(in.previousCycle), Exact(in.previousTime), Exact(in.esr.value), Exact(in.esr.lastDu)}),
      i(in.ring.writePosition),
  };
  // Ring lines follow in index order from entry 0; writePosition, on the line before them, says
  // where writing goes on.
  const std::vector<std::string>& ringLines = RingLines(in.ring, ringCache);
  lines.insert(lines.end(), ringLines.begin(), ringLines.end());
  // Lines a results file would not take yet: they were acknowledged, so they live here too.
  for (const engine::ResultsFile* file : {&run.rawFile, &run.cycleFile}) {
    // Each file's section is its batch count, then for each batch a line with createFirst, the
    // line count and the batch file's current size, then the path, then the batch's lines.
    // ParseHeld reads exactly this.
    lines.push_back(i(static_cast<std::int64_t>(file->held.size())));
    for (const engine::HeldBatch& b : file->held) {
      lines.push_back(
          Joined({b.createFirst ? "1" : "0", i(static_cast<std::int64_t>(b.lines.size())),
                  i(platform::FileSize(b.path))}));
      lines.push_back(b.path);
      lines.insert(lines.end(), b.lines.begin(), b.lines.end());
    }
  }
  lines.emplace_back(kLastLine);
  return lines;
}

// Indices 0 to 11 of the lines, everything before the first ring line.
constexpr std::size_t kHeadLines = 12;

// Held batches from line `n` on; false when they do not fit the lines.
bool ParseHeld(const std::vector<std::string>& lines, std::size_t& n,
               std::deque<engine::HeldBatch>& held, std::vector<long long>& sizes) {
  // n moves past everything read, so the second call starts where the first stopped. On false, the
  // partly filled held and sizes are left behind and the caller drops the whole journal.
  const auto batches = n < lines.size() ? ParseInteger(lines[n++]) : std::nullopt;
  if (!batches || *batches < 0) return false;
  for (std::int64_t k = 0; k < *batches; ++k) {
    // The head line and the path must both remain before the head is read; the check below adds
    // room for the batch's own lines.
    if (n + 2 > lines.size()) return false;
    FieldReader head(lines[n++], 3);
    engine::HeldBatch b;
    b.createFirst = head.Integer<int>() != 0;
    const auto count = head.Integer<std::int64_t>();
    sizes.push_back(head.Integer<long long>());
    // A negative count is refused, and the count must fit the lines left: with n at 600 and 700
    // lines, count may be at most 99.
    if (!head.ok() || count < 0 || n + 1 + static_cast<std::size_t>(count) > lines.size())
      return false;
    b.path = lines[n++];
    b.lines.assign(
        lines.begin() + static_cast<std::ptrdiff_t>(n),
        lines.begin() + static_cast<std::ptrdiff_t>(n + static_cast<std::size_t>(count)));
    n += static_cast<std::size_t>(count);
    held.push_back(std::move(b));
  }
  return true;
}

std::optional<Journal> ParseJournal(const std::vector<std::string>& lines) {
  // The shortest possible journal is the head, the ring, two batch counts and the end line. The
  // first and last lines must match exactly.
  if (lines.size() < kHeadLines + engine::kPointRingSize + 3 || lines.front() != kFirstLine ||
      lines.back() != kLastLine)
    return std::nullopt;
  Journal j;
  j.rawName = lines[1];
  j.cycleName = lines[3];
  const auto rawSize = ParseInteger(lines[2]);
  const auto cycleSize = ParseInteger(lines[4]);
  // The save line must be exactly "0" or "1"; any other text rejects the journal.
  if (!rawSize || !cycleSize || (lines[5] != "0" && lines[5] != "1")) return std::nullopt;
  j.rawSize = *rawSize;
  j.cycleSize = *cycleSize;
  j.save = lines[5] == "1";

  // Each reader's result is gathered into ok and checked once, before the ring is read.
  bool ok = true;
  FieldReader duty(lines[6], 4);
  j.step.dutyA.period = duty.Integer<std::uint8_t>();
  j.step.dutyA.pulse = duty.Integer<std::uint8_t>();
  j.step.dutyB.period = duty.Integer<std::uint8_t>();
  j.step.dutyB.pulse = duty.Integer<std::uint8_t>();
  ok = ok && duty.ok();
  FieldReader step(lines[7], 4);
  j.step.uPrev = step.Real();
  j.step.iPrev = step.Real();
  j.step.q = step.Real();
  j.step.e = step.Real();
  ok = ok && step.ok();
  j.step.lastStepMnemonic = lines[8];
  FieldReader cycle(lines[9], 13);
  engine::CycleAccumulators& c = j.cycle;
  c.hours = cycle.Real();
  c.esraSum = cycle.Real();
  c.esraCount = cycle.Integer<std::int64_t>();
  c.cSum = cycle.Real();
  c.cCount = cycle.Integer<std::int64_t>();
  c.esrcSum = cycle.Real();
  c.esrcCount = cycle.Integer<std::int64_t>();
  c.esrdSum = cycle.Real();
  c.esrdCount = cycle.Integer<std::int64_t>();
  c.qCharge = cycle.Real();
  c.qDischarge = cycle.Real();
  c.eCharge = cycle.Real();
  c.eDischarge = cycle.Real();
  ok = ok && cycle.ok();
  FieldReader intake(lines[10], 4);
  j.intake.previousCycle = intake.Integer<std::uint32_t>();
  j.intake.previousTime = intake.Real();
  j.intake.esr.value = intake.Real();
  // lastDu was written as its float widened to double. Narrowing the double read back therefore
  // gives the same float.
  j.intake.esr.lastDu = static_cast<float>(intake.Real());
  ok = ok && intake.ok();
  const auto position = ParseInteger(lines[11]);
  // writePosition must index the ring, from 0 to kPointRingSize - 1.
  ok = ok && position && *position >= 0 &&
       *position < static_cast<std::int64_t>(engine::kPointRingSize);
  if (!ok) return std::nullopt;
  j.intake.ring.writePosition = static_cast<std::uint16_t>(*position);
  for (std::size_t k = 0; k < engine::kPointRingSize; ++k) {
    FieldReader r(lines[kHeadLines + k], 7);
    engine::PointRingEntry& e = j.intake.ring.entries[k];
    e.mode = r.Integer<std::uint8_t>();
    e.timeTicks = r.Integer<std::uint32_t>();
    e.cycle = r.Integer<std::uint32_t>();
    e.u = r.Real();
    e.du = r.Real();
    e.i = r.Real();
    e.esrPeriodIndex = r.Integer<std::uint8_t>();
    if (!r.ok()) return std::nullopt;
  }
  std::size_t n = kHeadLines + engine::kPointRingSize;
  // Both held sections must follow, raw first, and exactly the end line must remain after them.
  if (!ParseHeld(lines, n, j.rawHeld, j.rawHeldSizes) ||
      !ParseHeld(lines, n, j.cycleHeld, j.cycleHeldSizes) || n + 1 != lines.size())
    return std::nullopt;
  return j;
}

// Rows beyond the size the journal saw belong to records that were never acknowledged.
void CutBack(const std::string& path, long long size) {
  // An empty path or negative size cuts nothing. Only a file longer than the size is truncated, so
  // a shorter file stays as it is.
  if (path.empty() || size < 0) return;
  if (platform::FileSize(path) > size) platform::TruncateFile(path, size);
}

}  // namespace

void WriteRunJournal(app::MainWindow& mw) {
  SettingsState& state = mw.settings;
  if (!state.loaded) return;
  const std::string path = SettingsPath(mw, kRunJournalFileName);
  // journalWrites counts attempts, including those that fail.
  ++state.journalWrites;
  if (platform::ReplaceTextLines(path, JournalLines(mw, state.journalRing),
                                 platform::Durability::kHandedToSystem)) {
    state.journalFailed = false;
    return;
  }
  // The old journal goes so it cannot be restored later. The message is skipped while
  // journalFailed is set, which includes the moment SaveSettings has just reported its own write
  // failure.
  platform::RemoveFile(path);
  if (!state.journalFailed)
    app::ShowMessage(mw, app::MessageKind::kFailure, kRunJournalWriteFailed);
  state.journalFailed = true;
}

bool RestoreRunJournal(app::MainWindow& mw) {
  engine::RunEngine& run = mw.run;
  // Without a raw results file name in the settings there is no run to continue.
  if (run.rawFile.name.empty()) return false;
  const auto lines = platform::ReadTextLines(SettingsPath(mw, kRunJournalFileName));
  if (!lines) return false;
  const std::optional<Journal> j = ParseJournal(*lines);
  // A journal that names other results files belongs to another test and is ignored.
  if (!j || j->rawName != run.rawFile.name || j->cycleName != run.cycleFile.name) return false;

  run.save = j->save;
  run.step = j->step;
  run.cycle = j->cycle;
  run.intake = j->intake;
  run.rawFile.held = j->rawHeld;
  run.cycleFile.held = j->cycleHeld;
  // Each file goes back to the size it had at the checkpoint. rawHeldSizes[k] belongs to
  // rawHeld[k], because ParseHeld pushes one of each per batch.
  CutBack(j->rawName, j->rawSize);
  CutBack(j->cycleName, j->cycleSize);
  // Held lines that reached their files after the checkpoint are held again: cut them off.
  for (std::size_t k = 0; k < j->rawHeld.size(); ++k)
    CutBack(j->rawHeld[k].path, j->rawHeldSizes[k]);
  for (std::size_t k = 0; k < j->cycleHeld.size(); ++k)
    CutBack(j->cycleHeld[k].path, j->cycleHeldSizes[k]);
  return true;
}

}  // namespace rod::settings
