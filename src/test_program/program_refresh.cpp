#include "test_program/program_refresh.h"

#include <algorithm>
#include <initializer_list>

#include "app/main_window.h"
#include "base/number_text.h"
#include "test_program/fit_file_name.h"
#include "test_program/step_lists.h"
#include "test_program/step_row_editor.h"

namespace rod::program {

namespace {

constexpr double kMinDu = 0.00199999;  // V
constexpr double kMaxDu = 1;

// The cycle count as typed, 0 when it is not a count the instrument can take.
std::uint32_t ValidCycles(const std::string& text) {
  const std::int64_t n = ParseInteger(text).value_or(0);
  return n >= 1 && n <= kMaxCycles ? static_cast<std::uint32_t>(n) : 0;
}

// The "-dU" criterion in volts, 0 when not valid.
float ValidDu(const std::string& text, const std::string& unit) {
  const float typed = static_cast<float>(ParseNumber(text).value_or(kNotANumber));
  const float v = unit == "мВ" ? static_cast<float>(double{typed} * 0.001) : typed;
  return v >= kMinDu && v <= kMaxDu ? v : 0.0f;
}

// The RAW recording period's item index for the start command. A list left without a
// selection (a damaged settings file) sends the first period rather than an unknown code.
std::uint8_t RawPeriodOf(const ui::ComboBox& c) {
  const bool selected = c.itemIndex >= 0 && c.itemIndex < static_cast<int>(c.items.size());
  return selected ? static_cast<std::uint8_t>(c.itemIndex) : 0;
}

}  // namespace

void RefreshTestProgram(app::MainWindow& mw) {
  const link::DeviceLink& l = mw.link;
  RefreshTestProgram(mw,
                     LinkView{l.connection.connected, l.status.modeCode, l.status.storedRecords});
}

void RefreshTestProgram(app::MainWindow& mw, const LinkView& link) {
  ui::Form& f = mw.form;
  ProgramState& p = mw.program;
  StepTable& t = p.steps;

  bool ready = true;
  const StepRowContext ctx{link.connected, link.modeCode, f.EditdU.text, f.ComboBdU.Text()};
  for (std::size_t k = 0; k < kSlotCount; ++k)
    if (!EditStepRow(ctx, f.StepRows[k], t.Slots[k])) ready = false;
  if (std::all_of(t.Slots.begin(), t.Slots.end(), [](const StepSlot& s) { return s.Md == 0; }))
    ready = false;  // an empty program cannot be started
  // The rows are read only while the instrument is connected; until then the table is not
  // rebuilt, and after a restart records must wait for it (the RawFile headers carry the
  // step descriptions).
  if (link.connected) p.RefreshDone = true;

  const std::string& rawName = mw.run.rawFile.name;
  const std::string& cycleName = mw.run.cycleFile.name;
  const TextWidth width = [&mw](std::string_view text) { return mw.host.TextWidth(text); };
  f.Label_Ch1PrgFName.caption =
      FitFileName(width, p.ProgramFileName, kProgramFileLabelWidth, false);
  f.Label_Ch1RAWFName.caption = FitFileName(width, rawName, ui::kRawFileLabelWidth, true);
  f.Label_Ch1ClkFName.caption = FitFileName(width, cycleName, ui::kCycleFileLabelWidth, true);

  const bool idle = link.connected && link.modeCode == kModeIdle;
  if (idle) {
    f.Edit_Ch1ClkSt.enabled = f.Edit_ObjName.enabled = true;
    f.ComboB_HdClk.enabled = f.ComboB_Ch1RAWPrd.enabled = true;
    p.RawPeriod = RawPeriodOf(f.ComboB_Ch1RAWPrd);
    // The cycle file goes with the RAW files chosen after it is ticked.
    f.CheckB_Ch1ResF.enabled = rawName.empty();
    f.ComboBCLK.enabled = f.CheckB_Ch1ResF.checked;
    f.B_PrgLoadCh1.enabled = f.B_PrgSaveCh1.enabled = true;
    f.B_Ch1File.enabled = link.storedRecords == 0;
    f.B_Ch1Stop.enabled = false;

    t.Cycles = ValidCycles(f.Edit_Ch1ClkSt.text);
    f.Edit_Ch1ClkSt.font = t.Cycles != 0 ? ui::kBlack : ui::kRed;
    if (t.Cycles == 0) ready = false;

    f.EditdU.enabled = f.ComboBdU.enabled = true;
    t.DuCriterion = ValidDu(f.EditdU.text, f.ComboBdU.Text());
    f.EditdU.font = t.DuCriterion != 0 ? ui::kBlack : ui::kRed;
    if (t.DuCriterion == 0) ready = false;

    if (f.Edit_ObjName.text.empty() || rawName.empty()) ready = false;

    f.B_Ch1Start.enabled = ready && link.storedRecords == 0;
  } else {
    // Cycles, DuCriterion and RawPeriod keep their last values.
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &f.Edit_Ch1ClkSt, &f.Edit_ObjName, &f.ComboBCLK, &f.ComboB_HdClk, &f.ComboB_Ch1RAWPrd,
             &f.CheckB_Ch1ResF, &f.B_PrgLoadCh1, &f.B_PrgSaveCh1, &f.EditdU, &f.ComboBdU,
             &f.B_Ch1File, &f.B_Ch1Start})
      c->enabled = false;
  }
  if (!link.connected) f.B_Ch1Stop.enabled = false;
  if (link.connected && link.modeCode != kModeIdle) f.B_Ch1Stop.enabled = true;
  f.ComboB_TmFrmt.enabled = f.CheckB_RSvLg.enabled = idle;
}

}  // namespace rod::program
