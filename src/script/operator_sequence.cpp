#include "script/operator_sequence.h"

#include <algorithm>
#include <optional>

#include "app/events.h"

namespace rod::script {

namespace {

void Click(app::MainWindow& mw, const char* control) {
  if (const auto* handler = app::FindEventHandler(control, app::EventKind::kClick)) (*handler)(mw);
}

int IndexOf(const std::vector<std::string>& items, const std::string& text) {
  const auto it = std::find(items.begin(), items.end(), text);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Whether a failure message was queued after message number `since`.
bool FailedSince(const app::MainWindow& mw, std::uint64_t since) {
  return std::any_of(mw.messages.recent.begin(), mw.messages.recent.end(),
                     [&](const app::Message& m) {
                       return m.number > since && m.kind == app::MessageKind::kFailure;
                     });
}

// The saving controls in the order the operator sets them; false at an unknown --save-every,
// with the controls before it already set.
bool SetSavingControls(ui::Form& f, const OperatorOptions& o) {
  if (!o.object.empty()) f.Edit_ObjName.text = o.object;
  if (o.cycleFile) f.CheckB_Ch1ResF.checked = *o.cycleFile;
  if (o.clkRows) f.ComboBCLK.itemIndex = *o.clkRows;
  if (o.timeFormat) f.ComboB_TmFrmt.itemIndex = *o.timeFormat;
  if (o.logSave) f.CheckB_RSvLg.checked = *o.logSave;
  if (!o.saveEvery.empty()) {
    const int index = IndexOf(f.ComboB_HdClk.items, o.saveEvery);
    if (index < 0) return false;
    f.ComboB_HdClk.itemIndex = index;
  }
  if (o.rawPeriod >= 0) f.ComboB_Ch1RAWPrd.itemIndex = o.rawPeriod;
  if (!o.cycles.empty()) f.Edit_Ch1ClkSt.text = o.cycles;
  return true;
}

}  // namespace

SequenceOutcome RunOperatorSequence(app::MainWindow& mw, FrontEnd& frontEnd,
                                    const OperatorOptions& o, const SequenceParts& parts) {
  const ui::Form& f = mw.form;
  // Whatever fails from here on fails the sequence: the link, the settings, the program.
  const std::uint64_t before = mw.messages.queuedCount;
  // Nothing once `done` holds; else why it did not: stopped, or `late`.
  auto wait = [&](const std::function<bool()>& done,
                  SequenceOutcome late) -> std::optional<SequenceOutcome> {
    if (frontEnd.WaitUntil(done, parts.waitLimit)) return std::nullopt;
    return frontEnd.Stopped().empty() ? late : SequenceOutcome::kStopped;
  };

  // Automatic reconnection on, so a dropped link comes back by itself.
  frontEnd.SetInstrumentPort(o.port);
  frontEnd.Event([&](app::MainWindow& w) {
    w.form.Edit_Server_IP.text = o.address;
    w.form.CheckBoxAutoConnect.checked = true;
    Click(w, "CheckBoxAutoConnect");
  });
  if (parts.connecting) parts.connecting();
  if (const auto missed = wait([&] { return f.B_PrgLoadCh1.enabled && f.B_Ch1File.enabled; },
                               SequenceOutcome::kNotIdle))
    return *missed;

  if (!o.program.empty()) {
    parts.openAnswers.push_back(o.program);
    frontEnd.Event([](app::MainWindow& w) { Click(w, "B_PrgLoadCh1"); });
    if (FailedSince(mw, before)) return SequenceOutcome::kFailed;
  }
  bool saveEveryKnown = true;
  frontEnd.Event([&](app::MainWindow& w) { saveEveryKnown = SetSavingControls(w.form, o); });
  if (!saveEveryKnown) return SequenceOutcome::kUnknownSaveEvery;
  if (!o.results.empty()) {
    parts.saveAnswers.push_back(o.results);
    frontEnd.Event([](app::MainWindow& w) { Click(w, "B_Ch1File"); });
  }
  if (!parts.start) return SequenceOutcome::kPrepared;

  if (const auto missed =
          wait([&] { return f.B_Ch1Start.enabled; }, SequenceOutcome::kStartNotEnabled))
    return *missed;
  frontEnd.Event([](app::MainWindow& w) { Click(w, "B_Ch1Start"); });
  if (parts.started) parts.started();
  return SequenceOutcome::kStarted;
}

}  // namespace rod::script
