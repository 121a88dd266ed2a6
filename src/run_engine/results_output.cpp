#include "run_engine/results_output.h"

#include <string_view>

#include "app/main_window.h"
#include "app/messages.h"
#include "base/number_text.h"
#include "run_engine/mode_code.h"
#include "run_engine/raw_layout.h"
#include "run_engine/results_names.h"

namespace rod::engine {

namespace {

constexpr std::string_view kRawPrepareFailed = "  Файл первичных данных подготовить не удалось!";
constexpr std::string_view kCyclePrepareFailed =
    "  Файл поцикловых результатов измерений подготовить не удалось!";
constexpr std::string_view kRawRowFailed =
    "  Не удалось добавить результаты измерений в файл первичных данных!";
constexpr std::string_view kCycleGapFailed =
    "  Не удалось добавить данные в файл пошаговых результатов измерений1!";
constexpr std::string_view kStepRowFailed =
    "  Не удалось добавить данные в файл пошаговых результатов измерений!";
constexpr std::string_view kCycleRowFailed =
    "  Не удалось добавить данные в файл поцикловых результатов измерений!";

// A file that will not open is retried silently at the next line (its lines are held); a
// write that fails is the operator's business.
void TellIfFailed(app::MainWindow& mw, LineOutcome outcome, std::string_view message) {
  if (outcome == LineOutcome::kHeldFailed)
    app::ShowMessage(mw, app::MessageKind::kFailure, std::string(message));
}

std::string_view LastLine(const ui::Memo& memo) {
  return memo.Lines().empty() ? std::string_view{} : std::string_view(memo.Lines().back());
}

void AddLines(ui::Memo& memo, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    memo.Append(line);
}

}  // namespace

TimeFormat CurrentTimeFormat(const app::MainWindow& mw) {
  return TimeFormatFromText(mw.form.ComboB_TmFrmt.Text()).value_or(TimeFormat::kSeconds);
}

SaveParams CurrentSaveParams(app::MainWindow& mw) {
  SaveParams p;
  std::uint32_t& cycles = mw.program.steps.Cycles;
  const auto typed = ParseInteger(mw.form.Edit_Ch1ClkSt.text);
  if (typed && *typed >= 0 && *typed <= 0xFFFFFFFFLL) cycles = static_cast<std::uint32_t>(*typed);
  p.cycles = typed.value_or(cycles);
  p.every = ParseInteger(mw.form.ComboB_HdClk.Text()).value_or(1);
  p.logarithmic = mw.form.CheckB_RSvLg.checked;
  return p;
}

ResultsOptions CurrentResultsOptions(app::MainWindow& mw) {
  ResultsOptions o;
  o.cycleResults = mw.form.CheckB_Ch1ResF.checked;
  o.everyStep = mw.form.ComboBCLK.itemIndex == 0;
  o.timeFormat = CurrentTimeFormat(mw);
  o.save = CurrentSaveParams(mw);
  return o;
}

HeaderInputs CurrentHeaderInputs(const app::MainWindow& mw) {
  HeaderInputs in;
  in.serverIp = mw.form.Edit_Server_IP.text;
  in.objectName = mw.form.Edit_ObjName.text;
  for (std::size_t k = 0; k < kStepSlotCount; ++k)
    in.descriptions[k] = mw.program.steps.Slots[k].Description;
  in.cyclesText = mw.form.Edit_Ch1ClkSt.text;
  in.rawPeriodText = mw.form.ComboB_Ch1RAWPrd.Text();
  in.timeFormat = CurrentTimeFormat(mw);
  return in;
}

bool SaveDecision(app::MainWindow& mw, std::uint32_t cycle) {
  return SaveDecision(cycle, CurrentSaveParams(mw));
}

void NewRawFile(app::MainWindow& mw) {
  RunEngine& run = mw.run;
  ui::Memo& memo = mw.form.Memo_Ch1RAWRz;
  memo.Clear();
  CloseResultsFile(run.rawFile);
  const std::vector<std::string> header = RawHeaderLines(CurrentHeaderInputs(mw));
  // The header reaches the memo even when the file does not take it at once: its lines are
  // held for the file, and the next point must see the header as the last step.
  AddLines(memo, header);
  if (run.save) TellIfFailed(mw, CreateResultsFile(run.rawFile, header), kRawPrepareFailed);
}

void WriteCycleHeader(app::MainWindow& mw) {
  RunEngine& run = mw.run;
  ui::Memo& memo = mw.form.Memo_Ch1ClkRz;
  memo.Clear();
  if (!mw.form.CheckB_Ch1ResF.checked) return;
  CloseResultsFile(run.cycleFile);
  const platform::DateTimeTexts now = mw.host.Now();
  const std::vector<std::string> header =
      CycleHeaderLines(CurrentHeaderInputs(mw), now.date, now.time);
  AddLines(memo, header);
  TellIfFailed(mw, CreateResultsFile(run.cycleFile, header), kCyclePrepareFailed);
}

void RotateRawFile(app::MainWindow& mw, std::uint32_t cycle) {
  RunEngine& run = mw.run;
  run.save = SaveDecision(mw, cycle);
  if (LeadingText(LastLine(mw.form.Memo_Ch1RAWRz), 8) == CycleField(cycle)) return;
  CloseResultsFile(run.rawFile);
  if (run.save) run.rawFile.name = RawFileNameForCycle(run.rawFile.name, cycle);
  NewRawFile(mw);
}

void AppendRawLine(app::MainWindow& mw, const std::string& line) {
  mw.form.Memo_Ch1RAWRz.Append(line);
  if (mw.run.save) TellIfFailed(mw, WriteResultsLine(mw.run.rawFile, line), kRawRowFailed);
}

void HoldRawLines(app::MainWindow& mw) {
  mw.run.rawFile.deferred = true;
}

void WriteHeldRawLines(app::MainWindow& mw) {
  ResultsFile& file = mw.run.rawFile;
  if (!file.deferred) return;
  file.deferred = false;
  if (!file.held.empty()) TellIfFailed(mw, FlushHeldLines(file), kRawRowFailed);
}

void AppendCycleLine(app::MainWindow& mw, const std::string& line) {
  mw.form.Memo_Ch1ClkRz.Append(line);
  std::string_view message = kStepRowFailed;
  if (line.empty())
    message = kCycleGapFailed;
  else if (ColumnText(line, kMnemonicColumns) == kCycleSummary)
    message = kCycleRowFailed;
  TellIfFailed(mw, WriteResultsLine(mw.run.cycleFile, line), message);
}

void EndOfTestResults(app::MainWindow& mw) {
  RunEngine& run = mw.run;
  ui::Form& f = mw.form;
  if (!run.terminationLine.empty()) {
    // Written whether or not a handle happens to be open (after a restart none is): the
    // RawFile only while its cycle is saved, the CycleFile whenever there is one. A line
    // that cannot be written is held like any other.
    const bool toRaw = run.save && !run.rawFile.name.empty();
    for (const std::string& line : {std::string(), run.terminationLine}) {
      f.Memo_Ch1RAWRz.Append(line);
      if (toRaw) WriteResultsLine(run.rawFile, line);
      f.Memo_Ch1ClkRz.Append(line);
      WriteResultsLine(run.cycleFile, line);
    }
    run.terminationLine.clear();
  }
  run.rawFile.name.clear();
  run.cycleFile.name.clear();
  CloseResultsFile(run.rawFile);
  CloseResultsFile(run.cycleFile);
  // The periodic retry of lines still held for files that would not open during the test.
  FlushHeldLines(run.rawFile);
  FlushHeldLines(run.cycleFile);
}

void KeepPendingResultsLines(app::MainWindow& mw) {
  SaveHeldLinesBeside(mw.run.rawFile, mw.run.settingsDirectory);
  SaveHeldLinesBeside(mw.run.cycleFile, mw.run.settingsDirectory);
}

}  // namespace rod::engine
