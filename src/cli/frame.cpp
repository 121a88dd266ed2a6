// rod-run frame PROGRAM.prg [--command start|stop] [--cycles N] [--raw-period N]: loads a
// program file into the step rows as "Загрузить..." does, runs the step editor as though the
// instrument were connected and idle, prints every slot's description (and the entries that
// failed their checks) and then the CommandFrame that would be sent, 16 bytes a line in hex.

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/messages.h"
#include "base/number_text.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "device_link/command_frame.h"
#include "test_program/program_file.h"
#include "test_program/program_refresh.h"
#include "test_program/step_row_editor.h"
#include "ui/form_step_rows.h"

namespace rod::cli {

namespace {

constexpr const char* kUsage =
    "usage: rod-run frame PROGRAM.prg [--command start|stop] [--cycles N] [--raw-period N]\n"
    "  --command     the run command of the frame (default start)\n"
    "  --cycles      the cycle count, as typed beside the program (default: the file's)\n"
    "  --raw-period  the item index of the RAW recording period, 0..15 (default 0)\n"
    "exit code 0: every row and entry valid; 1: some failed their checks or the file could\n"
    "not be read; 2: bad arguments\n";

// The RAW period combo box holds 16 items, so the valid indices are 0 to 15. Parse rejects any n
// >= 16.
constexpr std::int64_t kRawPeriodItems = 16;

int Usage(const std::string& problem) {
  std::fprintf(stderr, "rod-run frame: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// An unset cycles or rawPeriod leaves the form exactly as the program file's load filled it in.
struct Options {
  std::string program;
  std::uint8_t command = link::kRunStart;
  std::optional<std::string> cycles;
  std::optional<std::uint8_t> rawPeriod;
};

// Parses the arguments; an error text when they are wrong.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& o) {
  // hasValue is taken before any ++i, so it says whether the argument after the option exists.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--command") {
      if (!hasValue) return "--command needs start or stop";
      const std::string& v = args[++i];
      if (v == "start") {
        o.command = link::kRunStart;
      } else if (v == "stop") {
        o.command = link::kRunStop;
      } else {
        return "--command takes start or stop, not " + v;
      }
    } else if (a == "--cycles") {
      if (!hasValue) return "--cycles needs a number";
      o.cycles = args[++i];
      // The cycle count stays as text because it is typed into the form's edit box. ParseInteger
      // only checks that it is a whole number.
      if (!ParseInteger(*o.cycles)) return "--cycles takes a whole number, not " + *o.cycles;
    } else if (a == "--raw-period") {
      if (!hasValue) return "--raw-period needs an item index";
      const auto n = ParseInteger(args[++i]);
      // For example, "15" is accepted, while "16", "-1" and "x" are rejected.
      if (!n || *n < 0 || *n >= kRawPeriodItems)
        return "--raw-period takes an item index from 0 to 15, not " + args[i];
      o.rawPeriod = static_cast<std::uint8_t>(*n);
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else if (o.program.empty()) {
      o.program = a;
    } else {
      return "one program file only";
    }
  }
  if (o.program.empty()) return "no program file given";
  // This is checked after the loop, so "--cycles 5 --command stop" is rejected just as "--command
  // stop --cycles 5" is.
  if (o.command != link::kRunStart && (o.cycles || o.rawPeriod))
    return "--cycles and --raw-period travel with the start command only";
  return std::nullopt;
}

// The names of a row's entries that the step editor turned red.
std::string FailedEntries(std::size_t slot, const ui::StepRowControls& r) {
  // Returns the failed entries' control names, each preceded by a space, or "" when none of the
  // three is red.
  std::string names;
  const std::pair<const ui::Edit*, const char*> edits[] = {
      {&r.EditVl, "Vl"}, {&r.EditPrm1, "Prm1"}, {&r.EditPrm2, "Prm2"}};
  for (const auto& [edit, role] : edits)
    if (edit->font == ui::kRed) names += " " + ui::StepRowControlName(slot, "Edit", role);
  return names;
}

std::string Hex(std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The high nibble comes first, then the low one, so 0x3C prints as "3C".
  return {kDigits[b >> 4], kDigits[b & 0xF]};
}

}  // namespace

int RunFrame(const std::vector<std::string>& args) {
  Options o;
  if (auto problem = Parse(args, o)) return Usage(*problem);

  CliHost host;
  app::MainWindow mw(host);
  // The answer is queued before the load click, so the open dialog that the click raises pops this
  // path instead of cancelling.
  host.openAnswers.push_back(o.program);
  program::B_PrgLoadCh1Click(mw);
  bool failed = false;
  // Every message raised by the load is printed with the program's name and then closed, which
  // lets the next one show. Any message at all counts as a failure.
  while (auto message = app::TakeMessageToShow(mw)) {
    std::fprintf(stderr, "%s: %s\n", o.program.c_str(), message->c_str());
    app::MessageClosed(mw);
    failed = true;
  }
  // The overrides are applied after the load so that they replace the file's values before the
  // step editor checks them.
  if (o.cycles) mw.form.Edit_Ch1ClkSt.text = *o.cycles;
  if (o.rawPeriod) mw.form.ComboB_Ch1RAWPrd.itemIndex = *o.rawPeriod;

  // The refresh runs as if connected and idle, so the rows are checked and described as they would
  // be just before a start.
  program::RefreshTestProgram(mw, program::LinkView{true, program::kModeIdle, 0});
  const program::StepTable& table = mw.program.steps;

  for (std::size_t k = 0; k < table.Slots.size(); ++k) {
    const ui::StepRowPlace place = ui::StepRowPlaceOf(k);
    // The row label is the area followed by a two-digit number; for example, number 7 gives "07"
    // after the area.
    const std::string row =
        std::string(place.area) + (place.number < 10 ? "0" : "") + IntText(place.number);
    const std::string bad = FailedEntries(k, mw.form.StepRows[k]);
    std::string text = table.Slots[k].Description;
    if (!bad.empty()) {
      // A failed row shows the names of its red entries instead of its description.
      text = "FAILED:" + bad;
      failed = true;
    } else if (text.empty()) {
      // An empty description reads "(no mode)" when no mode is chosen, or "Нет" when a mode is set
      // but gives no text.
      text = mw.form.StepRows[k].ComboBMd.Text().empty() ? "(no mode)" : "Нет";
    }
    std::printf("%2zu %s  %s\n", k + 1, row.c_str(), text.c_str());
  }
  if (mw.form.Edit_Ch1ClkSt.font == ui::kRed) {
    std::printf("FAILED: Edit_Ch1ClkSt \"%s\"\n", mw.form.Edit_Ch1ClkSt.text.c_str());
    failed = true;
  }
  if (mw.form.EditdU.font == ui::kRed) {
    std::printf("FAILED: EditdU \"%s\"\n", mw.form.EditdU.text.c_str());
    failed = true;
  }

  const bool start = o.command == link::kRunStart;
  link::CommandArgs frameArgs;
  frameArgs.Channel = 1;
  frameArgs.RunCommand = o.command;
  // A stop frame carries zero cycles and RAW period 0, whatever the form holds.
  frameArgs.CycleCount = start ? table.Cycles : 0;
  frameArgs.RawPeriod = start ? mw.program.RawPeriod : 0;
  const link::CommandFrame frame = link::BuildCommandFrame(table, frameArgs);
  std::printf("CommandFrame (%s):\n", start ? "start" : "stop");
  // The frame is printed 16 bytes a line, as two-digit hex values separated by single spaces.
  for (std::size_t line = 0; line < frame.size() / 16; ++line) {
    std::string text;
    for (std::size_t i = 0; i < 16; ++i)
      text += (i ? " " : "") + Hex(frame[16 * line + i]);
    std::printf("%s\n", text.c_str());
  }
  // Exit code 1 covers load messages as well as red entries and fields.
  return failed ? 1 : 0;
}

}  // namespace rod::cli
