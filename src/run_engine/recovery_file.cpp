/*
 * Keeps instrument records in a recovery file while no results files are set: the name comes from
 * the start date and time, the first write carries a header, and each point becomes a RAW row with
 * Q and E integrated per step as in a RawFile. State changes only after the lines reach disk, and
 * a ring of written points keeps repeats out.
 */
#include "run_engine/recovery_file.h"

#include <cctype>
#include <vector>

#include "app/main_window.h"
#include "app/messages.h"
#include "platform/file_open.h"
#include "platform/text_file.h"
#include "run_engine/mode_code.h"
#include "run_engine/raw_layout.h"
#include "run_engine/results_header.h"
#include "run_engine/step_results.h"

namespace rod::engine {

namespace {

// The runs of digits of a date or time text ("15.12.2026" -> 15, 12, 2026).
std::vector<std::string> DigitRuns(const std::string& text) {
  std::vector<std::string> runs;
  std::string run;
  // Any non-digit ends a run, so "2:41:07" gives 2, 41, 07.
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      run += c;
    } else if (!run.empty()) {
      runs.push_back(run);
      run.clear();
    }
  }
  if (!run.empty()) runs.push_back(run);
  return runs;
}

std::string TwoDigits(std::string s) {
  // Pads from the left to two digits; longer runs such as a year stay whole.
  if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return s;
}

// Year first, so that the files sort by date; a date text of another shape keeps its order.
std::string DatePart(const std::string& date) {
  std::vector<std::string> d = DigitRuns(date);
  // Only a three-run shape with a 4-digit last run is reversed: "15.12.2026" gives 2026-12-15,
  // while "2026-12-15" already has its year first and passes through unchanged.
  if (d.size() == 3 && d[2].size() == 4)
    return d[2] + "-" + TwoDigits(d[1]) + "-" + TwoDigits(d[0]);
  std::string out;
  for (const std::string& s : d)
    out += (out.empty() ? "" : "-") + TwoDigits(s);
  return out;
}

std::string TimePart(const std::string& time) {
  std::string out;
  for (const std::string& s : DigitRuns(time))
    out += (out.empty() ? "" : "-") + TwoDigits(s);
  return out;
}

std::vector<std::string> RecoveryHeader(const app::MainWindow& mw,
                                        const platform::DateTimeTexts& now) {
  return {
      "Записи Прибора, полученные, когда файлы результатов не были заданы",
      "Прибор: ЗЕМБА IP" + mw.form.Edit_Server_IP.text,
      "Начало записи: " + now.date + " " + now.time,
      std::string(RawColumnHeader(TimeFormat::kSeconds)),
  };
}

}  // namespace

std::string RecoveryFileName(const platform::DateTimeTexts& started) {
  return "Recovery-" + DatePart(started.date) + "_" + TimePart(started.time) + ".txt";
}

bool KeepInRecovery(app::MainWindow& mw, const MeasurementPoint& point) {
  RecoveryState& r = mw.run.recovery;
  // A repeat returns true without writing, so it is acknowledged again.
  if (PointRingHolds(r.ring, point)) return true;  // on disk already

  // Worked on copies: nothing changes unless the lines reach the disk.
  const bool starting = r.name.empty();
  std::string name = r.name;
  std::vector<std::string> lines;
  if (starting) {
    const platform::DateTimeTexts now = mw.host.Now();
    name = RecoveryFileName(now);
    // Without a settings directory the name stays relative, which the message below reports as the
    // program's working folder.
    if (!mw.run.settingsDirectory.empty())
      name = platform::JoinPath(mw.run.settingsDirectory, name);
    lines = RecoveryHeader(mw, now);
  }
  RunningEsr esr = r.esr;
  UpdateRunningEsr(esr, point.du, point.i);
  const std::string_view mnemonic = ModeMnemonic(point.mode);
  const double seconds = PointSeconds(point);
  const PointForResults p{mnemonic,    seconds,
                          point.u,     PointCurrentMa(point),
                          point.cycle, {point.esrPeriodIndex, point.esrPulseIndex}};

  // Steps as in a RawFile: an empty line before each, Q and E from the step's start.
  StepState step = r.step;
  std::string previousRow = r.lastRow;
  // A new step begins at a file's first point, on a change of mnemonic, or when time goes back:
  // the empty line separates it and Q and E restart from zero.
  if (starting || ColumnText(r.lastRow, kMnemonicColumns) != mnemonic || seconds < r.previousTime) {
    lines.emplace_back();
    previousRow.clear();
    step.q = step.e = 0;
  }
  // Recovery rows feed no cycle results, so the cycle sums are thrown away.
  CycleAccumulators unused;
  const StepTotals totals = IntegratePoint(step, unused, previousRow, p, TimeFormat::kSeconds);
  const RawRow row{point.cycle, mnemonic,  seconds,  point.u,
                   p.currentMa, esr.value, totals.q, totals.e};
  lines.push_back(FormatRawRow(row, TimeFormat::kSeconds));
  // On failure nothing has been committed, so the next point tries again from the start, header
  // included when the file was being started.
  if (!platform::AppendTextLines(name, lines)) return false;

  r.name = name;
  r.esr = esr;
  r.step = step;
  r.lastRow = lines.back();
  r.previousTime = seconds;
  PointRingStore(r.ring, point);
  if (starting) {
    const std::string where =
        mw.run.settingsDirectory.empty() ? name + " в рабочей папке программы" : name;
    app::ShowMessage(mw, app::MessageKind::kInformation,
                     "  Файлы результатов не заданы! Данные, полученные от Прибора, "
                     "сохраняются в файл " +
                         where + ".");
  }
  return true;
}

void EndRecovery(RecoveryState& recovery) {
  recovery = RecoveryState{};
}

}  // namespace rod::engine
