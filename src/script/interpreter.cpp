/*
 * Runs parsed script commands against the MainWindow one at a time. Each action command looks up
 * its control by name in the form description. It checks through Reach that an operator could get
 * at the control and checks the control's type. It then hands the front end an Event closure that
 * writes the input into the control and runs that control's change or click handler. Answer
 * commands queue replies in the host for dialogs that come later, wait and until let time pass
 * through WaitUntil, and print commands send a control's printed lines to the print sink. Run
 * stops at the first failing line and reports it through the error sink.
 */
#include "script/interpreter.h"

#include "app/events.h"
#include "base/number_text.h"
#include "script/printed_state.h"
#include "script/reachability.h"
#include "script/typing.h"

namespace rod::script {

namespace {

// Gives the control pointer of type C held in the entry's variant, or null when the entry holds
// another kind of control.
template <class C>
C* As(const ui::FormEntry& entry) {
  auto* const* p = std::get_if<C*>(&entry.control);
  return p ? *p : nullptr;
}

// Runs the handler registered for this control and event kind, if there is one; a control without
// one only keeps the value written into it.
void RunHandler(app::MainWindow& mw, const std::string& control, app::EventKind kind) {
  if (const auto* handler = app::FindEventHandler(control, kind)) (*handler)(mw);
}

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// Why the control of that name cannot take the operator's action, or empty; `entry` is set
// when it exists.
std::string Reach(const app::MainWindow& mw, const std::string& name, const ui::FormEntry*& entry) {
  entry = mw.description.Find(name);
  if (!entry) return "no control " + Quoted(name);
  const std::string why = WhyUnreachable(mw.description, *entry);
  // The reason is prefixed with the quoted name, while an empty reason stays empty so callers can
  // test it directly.
  return why.empty() ? why : Quoted(name) + " " + why;
}

}  // namespace

Interpreter::Interpreter(app::MainWindow& mw, ScriptHost& host, FrontEnd& frontEnd,
                         LinePrinter print, LinePrinter error, std::string scriptName)
    : mw_(mw),
      host_(host),
      frontEnd_(frontEnd),
      print_(std::move(print)),
      error_(std::move(error)),
      scriptName_(std::move(scriptName)) {}

int Interpreter::Run(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    // "close" ends the run with 0 before Stopped is asked, so a script ending in close succeeds
    // even after the window went away.
    if (c.kind == CommandKind::kClose) return 0;
    std::string failure = frontEnd_.Stopped();
    if (failure.empty()) failure = Execute(c);
    // A wait cut short by the end of the window is not a time-out.
    if (std::string stop = frontEnd_.Stopped(); !stop.empty()) failure = std::move(stop);
    if (!failure.empty()) {
      // The failure is reported as script name, line and reason, for example `run.txt:12: no
      // control "X"`, and the remaining lines are not run.
      error_(scriptName_ + ":" + IntText(c.line) + ": " + failure);
      return 1;
    }
  }
  return 0;
}

std::string Interpreter::Execute(const Command& c) {
  switch (c.kind) {
    case CommandKind::kType:
      return Type(c);
    case CommandKind::kSet:
      return Set(c);
    case CommandKind::kSelect:
      return Select(c);
    case CommandKind::kCheck:
      return Check(c);
    case CommandKind::kClick:
      return Click(c);
    case CommandKind::kPage:
      return Page(c);
    case CommandKind::kAnswerOpen:
      host_.openAnswers.push_back(c.text);
      return {};
    case CommandKind::kAnswerSave:
      host_.saveAnswers.push_back(c.text);
      return {};
    case CommandKind::kAnswerColour:
      host_.colourAnswers.push_back(c.colour);
      return {};
    case CommandKind::kConnect:
      return Connect(c);
    case CommandKind::kWait:
      // A condition that never holds makes WaitUntil use up the whole limit of c.number
      // milliseconds; a stop that cuts it short is caught by Run.
      frontEnd_.WaitUntil([] { return false; }, std::chrono::milliseconds(c.number));
      return {};
    case CommandKind::kUntil:
      return Until(c);
    case CommandKind::kPrint:
    case CommandKind::kPrintAll:
      return Print(c);
    case CommandKind::kClose:
      return {};
  }
  return "unknown command";
}

std::string Interpreter::Type(const Command& c) {
  const ui::FormEntry* entry = nullptr;
  if (auto why = Reach(mw_, c.name, entry); !why.empty()) return why;
  ui::Edit* edit = As<ui::Edit>(*entry);
  if (!edit) return Quoted(c.name) + " is not an edit";
  // Each text TypedTexts yields becomes its own event, so the change handler runs once per text,
  // as it would for each keystroke.
  for (std::string& text : TypedTexts(c.text, edit->keyFilter, edit->maxLength))
    frontEnd_.Event([&](app::MainWindow& mw) {
      edit->text = std::move(text);
      RunHandler(mw, c.name, app::EventKind::kChange);
    });
  return {};
}

std::string Interpreter::Set(const Command& c) {
  // Unlike Type, this uses Find rather than Reach and passes no filter or length limit, so the
  // whole text is written at once, even into a hidden or disabled edit.
  const ui::FormEntry* entry = mw_.description.Find(c.name);
  if (!entry) return "no control " + Quoted(c.name);
  ui::Edit* edit = As<ui::Edit>(*entry);
  if (!edit) return Quoted(c.name) + " is not an edit";
  frontEnd_.Event([&](app::MainWindow& mw) {
    edit->text = c.text;
    RunHandler(mw, c.name, app::EventKind::kChange);
  });
  return {};
}

std::string Interpreter::Select(const Command& c) {
  const ui::FormEntry* entry = nullptr;
  if (auto why = Reach(mw_, c.name, entry); !why.empty()) return why;
  ui::ComboBox* list = As<ui::ComboBox>(*entry);
  if (!list) return Quoted(c.name) + " is not a list";
  // The index must be below the item count; with 3 items, index 3 fails with "has no item 3 (it
  // has 3)".
  if (c.number >= static_cast<std::int64_t>(list->items.size()))
    return Quoted(c.name) + " has no item " + IntText(c.number) + " (it has " +
           IntText(static_cast<std::int64_t>(list->items.size())) + ")";
  frontEnd_.Event([&](app::MainWindow& mw) {
    list->itemIndex = static_cast<int>(c.number);
    RunHandler(mw, c.name, app::EventKind::kChange);
  });
  return {};
}

std::string Interpreter::Check(const Command& c) {
  const ui::FormEntry* entry = nullptr;
  if (auto why = Reach(mw_, c.name, entry); !why.empty()) return why;
  // Only 1 ticks; any other number means clear.
  const bool tick = c.number == 1;
  if (ui::CheckBox* box = As<ui::CheckBox>(*entry)) {
    // When the box already shows the wanted state, no event is sent and its click handler does not
    // run.
    if (box->checked == tick) return {};  // nothing to click
    frontEnd_.Event([&](app::MainWindow& mw) {
      box->checked = tick;
      RunHandler(mw, c.name, app::EventKind::kClick);
    });
    return {};
  }
  ui::RadioButton* radio = As<ui::RadioButton>(*entry);
  if (!radio) return Quoted(c.name) + " is neither a check box nor a radio button";
  if (!tick) return Quoted(c.name) + " is a radio button: choose another one to clear it";
  if (radio->checked) return {};
  // In one event, every radio button sharing this one's parent is cleared, this one is set, and
  // then its click handler runs.
  frontEnd_.Event([&](app::MainWindow& mw) {
    // Radio buttons with the same parent exclude each other.
    for (const ui::FormEntry& e : mw.description.Entries())
      if (auto* other = As<ui::RadioButton>(e); other && e.parent == entry->parent)
        other->checked = false;
    radio->checked = true;
    RunHandler(mw, c.name, app::EventKind::kClick);
  });
  return {};
}

std::string Interpreter::Click(const Command& c) {
  const ui::FormEntry* entry = nullptr;
  if (auto why = Reach(mw_, c.name, entry); !why.empty()) return why;
  // Only buttons and colour panels take a click; nothing is written into the control, only its
  // click handler runs.
  if (!As<ui::Button>(*entry) && !As<ui::ColourPanel>(*entry))
    return Quoted(c.name) + " is neither a button nor a colour panel";
  frontEnd_.Event([&](app::MainWindow& mw) { RunHandler(mw, c.name, app::EventKind::kClick); });
  return {};
}

std::string Interpreter::Page(const Command& c) {
  const std::string name = "PageControl";
  const ui::FormEntry* pages = nullptr;
  if (auto why = Reach(mw_, name, pages); !why.empty()) return why;
  for (const ui::FormEntry& e : mw_.description.Entries()) {
    // A sheet is an entry whose parent is the page control and whose page index equals the number;
    // the first such entry decides.
    if (e.parent != name || PageIndexOf(mw_.description, e) != c.number) continue;
    const ui::Control& sheet = ControlOf(e.control);
    if (!sheet.visible || !sheet.enabled)
      return "page " + IntText(c.number) + " " + Quoted(e.name) + " is " +
             (sheet.visible ? "disabled" : "not visible");
    ui::PageControl* control = As<ui::PageControl>(*pages);
    // Choosing the page already shown sends no event, so the change handler does not run again.
    if (control->activePage == c.number) return {};  // already selected: no change
    frontEnd_.Event([&](app::MainWindow& mw) {
      control->activePage = static_cast<int>(c.number);
      RunHandler(mw, name, app::EventKind::kChange);
    });
    return {};
  }
  return "there is no page " + IntText(c.number);
}

std::string Interpreter::Connect(const Command& c) {
  // The port is set before the two events, ahead of the connection that the click below starts.
  frontEnd_.SetInstrumentPort(static_cast<std::uint16_t>(c.number));
  frontEnd_.Event([&](app::MainWindow& mw) {
    mw.form.Edit_Server_IP.text = c.text;
    RunHandler(mw, "Edit_Server_IP", app::EventKind::kChange);
  });
  // There are two separate events, so the address edit's change handler runs and the window
  // updates before BConnect's click handler.
  frontEnd_.Event([](app::MainWindow& mw) { RunHandler(mw, "BConnect", app::EventKind::kClick); });
  return {};
}

std::optional<PrintedControl> Interpreter::Printed(const std::string& name,
                                                   bool withContent) const {
  // The main window is not an entry of the description, so it is printed through PrintWindow
  // instead.
  if (name == kMainWindowName) return PrintWindow(mw_.form.MF);
  const ui::FormEntry* entry = mw_.description.Find(name);
  if (!entry) return std::nullopt;
  return PrintControl(*entry, withContent);
}

std::string Interpreter::Until(const Command& c) {
  // Both the control and the key are checked once before waiting, so an unknown name or property
  // fails at once instead of timing out.
  const auto first = Printed(c.name, false);
  if (!first) return "no control " + Quoted(c.name);
  if (!first->Find(c.key)) return Quoted(c.name) + " has no property " + Quoted(c.key);
  std::string now;
  const bool reached = frontEnd_.WaitUntil(
      [&] {
        // `now` keeps the last value seen, so the timeout message shows what the property held
        // when time ran out.
        now = *Printed(c.name, false)->Find(c.key);
        return now == c.text;
      },
      std::chrono::milliseconds(c.number));
  if (reached) return {};
  return "until timed out after " + IntText(c.number) + " ms: " + c.name + " " + c.key + "=" + now;
}

std::string Interpreter::Print(const Command& c) {
  if (c.kind == CommandKind::kPrintAll) {
    // Print-all prints every entry of the description, using PrintControl's default for content.
    for (const ui::FormEntry& e : mw_.description.Entries())
      for (const std::string& line : PrintControl(e).Lines())
        print_(line);
    return {};
  }
  const auto printed = Printed(c.name, true);
  if (!printed) return "no control " + Quoted(c.name);
  for (const std::string& line : printed->Lines())
    print_(line);
  return {};
}

}  // namespace rod::script
