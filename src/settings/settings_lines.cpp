/*
 * Maps each line of the settings file to a piece of window or run-engine state.
 * DescribeSettingsLines fills a SettingsLines table. Each entry pairs a format with a write
 * function that produces the line's text and a read function that applies a line, returning false
 * when it does not convert. The helpers capture their targets by reference, so a table is usable
 * only while mw and its controls live. SaveSettings calls each write in order and LoadSettings
 * calls each read. The layout is positional: step-row runs spaced 40 lines apart, then single
 * lines up to 545.
 */
#include "settings/settings_lines.h"

#include <cmath>
#include <cstdint>

#include "app/main_window.h"
#include "base/number_text.h"
#include "settings/settings_real.h"

namespace rod::settings {

namespace {

// Where the runs of the 40 step rows begin: one line per slot, in slot order.
constexpr int kModeLines = 2;
constexpr int kValueLines = 42;
constexpr int kValueUnitLines = 82;
constexpr int kPrm1Lines = 122;
constexpr int kPrm1UnitLines = 162;
constexpr int kPrm2Lines = 202;
constexpr int kPrm2UnitLines = 242;
constexpr int kDuLines = 282;
constexpr int kRangeLines = 322;
constexpr int kEsrLines = 362;
constexpr int kEsrDurationLines = 402;

constexpr int kUnusedLine = 473;

// Any line converts: the text is taken as it stands, including an empty line.
SettingsLine Text(std::string& text) {
  return {LineFormat::kText, [&text] { return text; },
          [&text](std::string_view line) {
            text = std::string(line);
            return true;
          }};
}

SettingsLine Index(ui::ComboBox& list) {
  return {LineFormat::kIndex, [&list] { return IntText(list.itemIndex); },
          [&list](std::string_view line) {
            const auto v = ParseInteger(line);
            if (!v) return false;
            // A position outside the list leaves it without a selection.
            const auto count = static_cast<std::int64_t>(list.items.size());
            // With 3 items, 0 to 2 select an item, while 3 or -2 give -1. A line that is not an
            // integer fails the read.
            list.itemIndex = *v >= 0 && *v < count ? static_cast<int>(*v) : -1;
            return true;
          }};
}

// Written as 0 or 1. On reading, any nonzero integer, such as 2 or -1, means checked.
SettingsLine Flag(bool& checked) {
  return {LineFormat::kFlag, [&checked] { return std::string(checked ? "1" : "0"); },
          [&checked](std::string_view line) {
            const auto v = ParseInteger(line);
            if (!v) return false;
            checked = *v != 0;
            return true;
          }};
}

// The parsed 64-bit value is narrowed to T by static_cast with no range check.
template <class T>
SettingsLine Integer(T& value) {
  return {LineFormat::kInteger, [&value] { return IntText(static_cast<std::int64_t>(value)); },
          [&value](std::string_view line) {
            const auto v = ParseInteger(line);
            if (!v) return false;
            value = static_cast<T>(*v);
            return true;
          }};
}

// A count the file may hold as a real: truncated toward zero.
SettingsLine TruncatedCount(std::int64_t& value) {
  return {LineFormat::kInteger, [&value] { return IntText(value); },
          [&value](std::string_view line) {
            const auto v = ParseNumber(line);
            // Infinities and NaN fail the read. Otherwise 2.9 gives 2 and -2.9 gives -2.
            if (!v || !std::isfinite(*v)) return false;
            value = static_cast<std::int64_t>(std::trunc(*v));
            return true;
          }};
}

// SettingsRealText decides how the value is written; any text ParseNumber accepts reads back.
SettingsLine Real(double& value) {
  return {LineFormat::kReal, [&value] { return SettingsRealText(value); },
          [&value](std::string_view line) {
            const auto v = ParseNumber(line);
            if (!v) return false;
            value = *v;
            return true;
          }};
}

// Written as a fixed value, read only to see that it converts.
SettingsLine Reserved(LineFormat format, std::string written) {
  return {format, [written] { return written; },
          [format](std::string_view line) {
            // Only kReal lines may hold a real; every other format needs an integer.
            return format == LineFormat::kReal ? ParseNumber(line).has_value()
                                               : ParseInteger(line).has_value();
          }};
}

// A colour as the value 0x00BBGGRR.
SettingsLine ColourLine(ui::Colour& colour) {
  return {LineFormat::kColour,
          [&colour] {
            // r fills bits 0 to 7, g bits 8 to 15 and b bits 16 to 23: r 1, g 2, b 3 writes
            // 197121.
            return IntText(static_cast<std::int64_t>(colour.r) | (colour.g << 8) |
                           (static_cast<std::int64_t>(colour.b) << 16));
          },
          [&colour](std::string_view line) {
            const auto v = ParseInteger(line);
            if (!v) return false;
            // Bits above 23 are dropped on reading, so 0x01000000 reads as r, g and b all 0, and
            // -1 gives all 255.
            colour = {static_cast<std::uint8_t>(*v & 0xFF),
                      static_cast<std::uint8_t>((*v >> 8) & 0xFF),
                      static_cast<std::uint8_t>((*v >> 16) & 0xFF)};
            return true;
          }};
}

}  // namespace

SettingsLines DescribeSettingsLines(app::MainWindow& mw) {
  SettingsLines t;
  ui::Form& f = mw.form;
  engine::RunEngine& run = mw.run;

  t[0] = Text(f.Edit_Server_IP.text);
  t[1] = Flag(f.CheckBoxAutoConnect.checked);
  for (int s = 0; s < static_cast<int>(ui::kStepRowCount); ++s) {
    ui::StepRowControls& r = f.StepRows[static_cast<std::size_t>(s)];
    t[kModeLines + s] = Index(r.ComboBMd);
    t[kValueLines + s] = Text(r.EditVl.text);
    t[kValueUnitLines + s] = Index(r.ComboBVl);
    t[kPrm1Lines + s] = Text(r.EditPrm1.text);
    t[kPrm1UnitLines + s] = Index(r.ComboBPrm1);
    t[kPrm2Lines + s] = Text(r.EditPrm2.text);
    t[kPrm2UnitLines + s] = Index(r.ComboBPrm2);
    t[kDuLines + s] = Flag(r.CheckBdU.checked);
    t[kRangeLines + s] = Index(r.ComboBIRng);
    t[kEsrLines + s] = Index(r.ComboBESR);
    t[kEsrDurationLines + s] = Index(r.ComboBESRMd);
  }
  t[442] = Text(f.Edit_Ch1ClkSt.text);
  t[443] = Text(f.Edit_ObjName.text);
  t[444] = Index(f.ComboB_HdClk);
  t[445] = Index(f.ComboB_Ch1RAWPrd);
  t[446] = Flag(f.CheckB_Ch1ResF.checked);
  t[447] = Index(f.ComboBCLK);
  t[448] = Flag(f.CheckB_RSvLg.checked);
  t[449] = Index(f.ComboB_TmFrmt);
  t[450] = Text(run.rawFile.name);
  t[451] = Text(run.cycleFile.name);
  t[452] = Index(f.ComboBChartCHDCH);
  display::ChartColours& cc = mw.chart.colours;
  t[453] = ColourLine(cc.u);
  t[454] = ColourLine(cc.i);
  t[455] = ColourLine(cc.p);
  t[456] = ColourLine(cc.r);
  t[457] = ColourLine(cc.esr);
  ui::Edit* chartScales[] = {&f.EditChartCHDCHUMax,  &f.EditChartCHDCHUMin, &f.EditChartCHDCHIMax,
                             &f.EditChartCHDCHIMin,  &f.EditChartCHDCHPMax, &f.EditChartCHDCHPMin,
                             &f.EditChartCHDCHRMax,  &f.EditChartCHDCHRMin, &f.EditChartCHDCHEsrMax,
                             &f.EditChartCHDCHEsrMin};
  for (int k = 0; k < 10; ++k)
    t[static_cast<std::size_t>(458 + k)] = Text(chartScales[k]->text);
  t[468] = Flag(f.CheckB_ChrtPnts.checked);
  t[469] = ColourLine(cc.background);
  t[470] = ColourLine(cc.grid);
  t[471] = Flag(f.RadioB_RAWRzPreview.checked);
  t[472] = Flag(f.RadioB_ClkRzPreview.checked);
  t[kUnusedLine] = {LineFormat::kUnused, [] { return std::string(); },
                    [](std::string_view) { return true; }};
  display::AnalysisColours& ac = mw.analysis.colours;
  t[474] = ColourLine(ac.left);
  t[475] = ColourLine(ac.right);
  ui::RadioButton* leftAxis[] = {
      &f.RadioBAnLESRa, &f.RadioBAnLQ,   &f.RadioBAnLE,   &f.RadioBAnLC,   &f.RadioBAnLESRc,
      &f.RadioBAnLESRd, &f.RadioBAnLIlk, &f.RadioBAnLEFq, &f.RadioBAnLEFe, &f.RadioBAnLNone};
  ui::RadioButton* rightAxis[] = {
      &f.RadioBAnRESRa, &f.RadioBAnRQ,   &f.RadioBAnRE,   &f.RadioBAnRC,   &f.RadioBAnRESRc,
      &f.RadioBAnRESRd, &f.RadioBAnRIlk, &f.RadioBAnREFq, &f.RadioBAnREFe, &f.RadioBAnRNone};
  for (int k = 0; k < 10; ++k) {
    t[static_cast<std::size_t>(476 + k)] = Flag(leftAxis[k]->checked);
    t[static_cast<std::size_t>(486 + k)] = Flag(rightAxis[k]->checked);
  }
  t[496] = ColourLine(ac.background);
  t[497] = ColourLine(ac.grid);
  t[498] = Flag(f.CheckB_AnChrtPnts.checked);
  ui::Edit* analysisScales[] = {&f.Edit_AnESR1, &f.Edit_AnESR2, &f.Edit_AnQ1,   &f.Edit_AnQ2,
                                &f.Edit_AnE1,   &f.Edit_AnE2,   &f.Edit_AnC1,   &f.Edit_AnC2,
                                &f.Edit_AnIlk1, &f.Edit_AnIlk2, &f.Edit_AnEFq1, &f.Edit_AnEFq2,
                                &f.Edit_AnEFe1, &f.Edit_AnEFe2};
  for (int k = 0; k < 14; ++k)
    t[static_cast<std::size_t>(499 + k)] = Text(analysisScales[k]->text);
  t[513] = Flag(f.CheckB_Clk0Hd.checked);
  t[514] = Flag(f.CheckB_Clk1Hd.checked);

  t[515] = {LineFormat::kIndex, [&f] { return IntText(f.PageControl.activePage); },
            [&f](std::string_view line) {
              const auto v = ParseInteger(line);
              if (!v) return false;
              // A page number outside kPageTasks to kPageSettings still converts but leaves the
              // active page unchanged.
              if (*v >= ui::kPageTasks && *v <= ui::kPageSettings)
                f.PageControl.activePage = static_cast<int>(*v);
              return true;
            }};
  t[516] = Integer(mw.shell.savedTop);
  t[517] = Integer(mw.shell.savedLeft);
  // The size takes effect at once; the toolkit keeps the window at least its minimum size.
  t[518] = {LineFormat::kInteger, [&f] { return IntText(f.MF.height); },
            [&f](std::string_view line) {
              const auto v = ParseInteger(line);
              if (!v) return false;
              // A saved height below the minimum is raised to it: with minHeight 400, a saved 300
              // gives 400.
              f.MF.height = std::max(static_cast<int>(*v), f.MF.minHeight);
              return true;
            }};
  t[519] = {LineFormat::kInteger, [&f] { return IntText(f.MF.width); },
            [&f](std::string_view line) {
              const auto v = ParseInteger(line);
              if (!v) return false;
              f.MF.width = std::max(static_cast<int>(*v), f.MF.minWidth);
              return true;
            }};

  engine::StepState& step = run.step;
  engine::CycleAccumulators& cycle = run.cycle;
  t[520] = Integer(step.dutyA.period);
  t[521] = Integer(step.dutyA.pulse);
  t[522] = Integer(step.dutyB.period);
  t[523] = Integer(step.dutyB.pulse);
  t[524] = Real(cycle.hours);
  t[525] = Reserved(LineFormat::kReal, SettingsRealText(0));
  t[526] = Reserved(LineFormat::kInteger, "0");
  t[527] = Real(cycle.esraSum);
  t[528] = Integer(cycle.esraCount);
  t[529] = Real(cycle.qCharge);
  t[530] = Real(cycle.qDischarge);
  t[531] = Real(cycle.eCharge);
  t[532] = Real(cycle.eDischarge);
  t[533] = Real(cycle.cSum);
  // Unlike the other counts, the C count may be stored as a real and is read truncated toward
  // zero.
  t[534] = TruncatedCount(cycle.cCount);
  t[535] = Real(cycle.esrcSum);
  t[536] = Integer(cycle.esrcCount);
  t[537] = Real(cycle.esrdSum);
  t[538] = Integer(cycle.esrdCount);
  t[539] = Text(step.lastStepMnemonic);
  t[540] = Real(step.uPrev);
  t[541] = Real(step.iPrev);
  t[542] = Text(run.terminationLine);
  t[543] = Integer(run.intake.previousCycle);
  t[544] = Text(f.EditdU.text);
  t[545] = Index(f.ComboBdU);
  return t;
}

}  // namespace rod::settings
