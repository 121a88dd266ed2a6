/*
 * Maps the form's program controls to and from the 443 lines of a program file. ForEachLine fixes
 * the line order once, and saving and loading each pass it a visitor with one overload per control
 * type, so both agree on which line is which. The click handlers run the file dialog and move the
 * lines through the MemoPrgCh1 buffer and the platform's text-file calls, reporting any failure.
 */
#include "test_program/program_file.h"

#include <optional>

#include "app/main_window.h"
#include "base/number_text.h"
#include "platform/text_file.h"
#include "test_program/step_table.h"

namespace rod::program {

namespace {

using ui::StepRowControls;

// Builds one visitor from several lambdas; each call resolves to the lambda whose parameter
// matches the control's type. The guide below deduces the bases from the arguments.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Visits the controls of the 443 lines in file order: an edit's text, a list's position or a
// check box per line. Stops when `visit` returns false.
template <class FormT, class Visit>
void ForEachLine(FormT& f, Visit&& visit) {
  if (!visit(f.EditdU) || !visit(f.ComboBdU)) return;
  // For one member, visits that control in every row before the next member, so the file holds one
  // field for all rows, then the next field.
  auto slots = [&](auto member) {
    for (auto& row : f.StepRows)
      if (!visit(row.*member)) return false;
    return true;
  };
  using R = StepRowControls;
  if (!slots(&R::ComboBMd) || !slots(&R::EditVl) || !slots(&R::ComboBVl) || !slots(&R::EditPrm1) ||
      !slots(&R::ComboBPrm1) || !slots(&R::EditPrm2) || !slots(&R::ComboBPrm2) ||
      !slots(&R::CheckBdU) || !slots(&R::ComboBIRng) || !slots(&R::ComboBESR) ||
      !slots(&R::ComboBESRMd))
    return;
  // With the 40 rows the header names this gives 2 + 11 × 40 + 1 = 443 lines, with the cycle count
  // last.
  visit(f.Edit_Ch1ClkSt);
}

// Lines as the file holds them: a lone CR ends a line as well as CR LF and LF.
std::vector<std::string> SplitAtCarriageReturns(std::vector<std::string> lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    std::size_t start = 0;
    // Each CR ends the text before it, and the check below adds what follows the last CR. For
    // example, "a\rb" gives "a" and "b", a final line "a\r" gives only "a", and an empty line
    // stays one empty line.
    for (std::size_t cr; (cr = line.find('\r', start)) != std::string::npos; start = cr + 1)
      out.push_back(line.substr(start, cr - start));
    // A CR at the very end of the file ends its last line; it starts no new one.
    if (start < line.size() || start == 0 || i + 1 < lines.size())
      out.push_back(line.substr(start));
  }
  return out;
}

}  // namespace

std::vector<std::string> ProgramFileLines(const ui::Form& f) {
  std::vector<std::string> lines;
  lines.reserve(kProgramFileLines);
  ForEachLine(f, Overloaded{
                     [&](const ui::Edit& e) {
                       lines.push_back(e.text);
                       return true;
                     },
                     [&](const ui::ComboBox& c) {
                       lines.push_back(IntText(c.itemIndex));
                       return true;
                     },
                     [&](const ui::CheckBox& b) {
                       lines.push_back(b.checked ? "1" : "0");
                       return true;
                     },
                 });
  return lines;
}

std::size_t ApplyProgramFileLines(ui::Form& f, const std::vector<std::string>& lines) {
  std::size_t n = 0;
  // The next line as an integer, or nothing (which ends the loading) when it is missing or no
  // integer.
  auto integer = [&]() -> std::optional<std::int64_t> {
    if (n >= lines.size()) return std::nullopt;
    return ParseInteger(lines[n]);
  };
  ForEachLine(f, Overloaded{
                     [&](ui::Edit& e) {
                       if (n >= lines.size()) return false;
                       e.text = lines[n++];
                       return true;
                     },
                     [&](ui::ComboBox& c) {
                       const auto v = integer();
                       if (!v) return false;
                       const auto count = static_cast<std::int64_t>(c.items.size());
                       // A value in range selects that item, for example 3 in a five-item list. A
                       // value of 7 or -1 leaves no selection, yet the line still counts as
                       // applied.
                       c.itemIndex = *v >= 0 && *v < count ? static_cast<int>(*v) : -1;
                       // n passes a line only once it is applied, so after a stop it is the number
                       // of lines taken, and the later controls keep their values.
                       ++n;
                       return true;
                     },
                     [&](ui::CheckBox& b) {
                       const auto v = integer();
                       if (!v) return false;
                       // Any nonzero integer checks the box, not only 1.
                       b.checked = *v != 0;
                       ++n;
                       return true;
                     },
                 });
  return n;
}

namespace {

app::FileDialogRequest ProgramDialog(const char* title, const char* defaultExtension) {
  app::FileDialogRequest r;
  r.title = title;
  r.filter = "Программа (*.prg)|*.prg";
  r.defaultExtension = defaultExtension;
  return r;
}

}  // namespace

void B_PrgSaveCh1Click(app::MainWindow& mw) {
  ProgramState& p = mw.program;
  // The name is stored even when empty, so a cancelled dialog clears ProgramFileName before the
  // return.
  p.ProgramFileName = mw.host.SaveFileDialog(
      ProgramDialog("Выбор файла для сохранения программы тестирования Объекта", "prg"));
  if (p.ProgramFileName.empty()) return;
  ui::Memo& buffer = mw.form.MemoPrgCh1;
  // The lines go through the memo, and what is written is what the memo then holds.
  buffer.SetLines(ProgramFileLines(mw.form));
  if (!platform::WriteTextLines(p.ProgramFileName, buffer.Lines()))
    app::ShowMessage(mw, app::MessageKind::kFailure, kProgramSaveFailed);
}

void B_PrgLoadCh1Click(app::MainWindow& mw) {
  ProgramState& p = mw.program;
  p.ProgramFileName = mw.host.OpenFileDialog(
      ProgramDialog("Выбор файла для загрузки программы тестирования Объекта", ""));
  if (p.ProgramFileName.empty()) return;
  ui::Memo& buffer = mw.form.MemoPrgCh1;
  // When the read fails the memo keeps its earlier lines, and after the message those are applied
  // below.
  if (auto lines = platform::ReadTextLines(p.ProgramFileName))
    buffer.SetLines(SplitAtCarriageReturns(std::move(*lines)));
  else
    app::ShowMessage(mw, app::MessageKind::kFailure, kProgramOpenFailed);
  ApplyProgramFileLines(mw.form, buffer.Lines());
}

}  // namespace rod::program
