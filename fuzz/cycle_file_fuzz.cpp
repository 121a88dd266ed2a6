// A cycle results file of any content opened with " Файл по ЦЦ " for the analysis chart:
// read into the memo, its object name taken from line 1, and the chart redrawn with every
// quantity on one side or the other, with and without cycles 0 and 1 hidden.

#include <cstdint>
#include <fstream>

#include "display/charts.h"
#include "fresh_window.h"
#include "review/cycle_file_open.h"
#include "scratch_directory.h"

namespace {

using Radio = rod::ui::RadioButton rod::ui::Form::*;
using rod::ui::Form;

// Left and right choices in pairs, so that every quantity is drawn once and "Нет" once.
struct Pair {
  Radio left, right;
};
constexpr Pair kPairs[] = {
    {&Form::RadioBAnLESRa, &Form::RadioBAnRQ},    {&Form::RadioBAnLE, &Form::RadioBAnRC},
    {&Form::RadioBAnLESRc, &Form::RadioBAnRESRd}, {&Form::RadioBAnLIlk, &Form::RadioBAnREFq},
    {&Form::RadioBAnLEFe, &Form::RadioBAnRNone},
};
constexpr Radio kAll[] = {
    &Form::RadioBAnLESRa, &Form::RadioBAnLQ,    &Form::RadioBAnLE,    &Form::RadioBAnLC,
    &Form::RadioBAnLESRc, &Form::RadioBAnLESRd, &Form::RadioBAnLIlk,  &Form::RadioBAnLEFq,
    &Form::RadioBAnLEFe,  &Form::RadioBAnLNone, &Form::RadioBAnRESRa, &Form::RadioBAnRQ,
    &Form::RadioBAnRE,    &Form::RadioBAnRC,    &Form::RadioBAnRESRc, &Form::RadioBAnRESRd,
    &Form::RadioBAnRIlk,  &Form::RadioBAnREFq,  &Form::RadioBAnREFe,  &Form::RadioBAnRNone,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = rod::fuzz::ScratchDirectory() / "cell-CLK.txt";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static rod::fuzz::FreshWindow window;
  rod::app::MainWindow& mw = window.Get();
  Form& f = mw.form;
  window.host.openAnswers.push_back(file.string());
  rod::review::BClkRzOpnClick(mw);
  bool hide = false;
  for (const Pair& pair : kPairs) {
    for (Radio r : kAll)
      (f.*r).checked = false;
    (f.*pair.left).checked = (f.*pair.right).checked = true;
    f.CheckB_Clk0Hd.checked = f.CheckB_Clk1Hd.checked = hide;
    hide = !hide;
    rod::display::AnalysisRedraw(mw);
    rod::display::AnalysisApplySettings(mw);
  }
  rod::fuzz::ClearScratchDirectory();
  return 0;
}
