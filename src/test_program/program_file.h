#pragma once
// Program files (*.prg): the step rows' controls as 443 text lines (Windows-1251, CR LF),
// saved and loaded with "Сохранить..." and "Загрузить..." beside the cycle count.

#include <string>
#include <vector>

namespace rod::app {
struct MainWindow;
}
namespace rod::ui {
struct Form;
}

namespace rod::program {

inline constexpr std::size_t kProgramFileLines = 443;

inline constexpr const char* kProgramSaveFailed = "  Файл программы сохранить не удалось!";
inline constexpr const char* kProgramOpenFailed =
    "  Файл программы тестирования не удалось открыть!";

// The controls as the file's 443 lines: the "-dU" criterion and its unit position, then for
// each of the 11 row fields the 40 slots in order (modes, value texts, value units, parameter
// 1 texts and units, parameter 2 texts and units, -dU boxes, current ranges, ESR periods, ESR
// durations), then the cycle count. A list without a selection is written as -1.
std::vector<std::string> ProgramFileLines(const ui::Form& f);

// Sets the controls from the lines in file order. The first line that is missing, or that is
// not an integer where a list position or a box is expected, ends it silently; the lines
// before it stay applied. A position outside its list leaves the list with no selection.
// Returns the number of lines applied.
std::size_t ApplyProgramFileLines(ui::Form& f, const std::vector<std::string>& lines);

// "Сохранить...": chooses the file, writes the program, reports a failed write.
void B_PrgSaveCh1Click(app::MainWindow& mw);
// "Загрузить...": chooses the file, reads it (the buffer keeps the last program when the
// file cannot be read) and applies its lines; the step editor validates them at its next run.
void B_PrgLoadCh1Click(app::MainWindow& mw);

}  // namespace rod::program
