#pragma once
// The CycleFile's two row kinds: the step row (94 characters) and the cycle summary row
// "   GNRL" (115 characters).

#include <string>
#include <string_view>

#include "run_engine/field_formats.h"
#include "run_engine/step_state.h"

namespace rod::engine {

inline constexpr std::size_t kStepRowWidth = 94;
inline constexpr std::size_t kCycleRowWidth = 115;
inline constexpr double kCapacitanceLimit = 99999999;
inline constexpr double kEfficiencyMax = 999.9;
inline constexpr double kEfficiencyMin = -99.9;

// A finished step's figures as printed (already clamped, C already zeroed where it has no
// meaning).
struct StepFigures {
  double esra = 0;  // Ω
  double q = 0;     // mAh
  double e = 0;     // mWh
  double c = 0;     // F
  double esrc = 0;  // Ω
  double esrd = 0;  // Ω
};

// The first 43 characters of the step's last RAW line (cycle, mnemonic, duration, Ue, Ie),
// then the figures.
std::string FormatStepRow(std::string_view lastRawLine, const StepFigures& figures);

// A cycle's summary, clamped to what its columns hold.
struct CycleSummary {
  double meanEsra = 0;
  double qDischarge = 0;
  double eDischarge = 0;
  double meanC = 0;
  double meanEsrc = 0;
  double meanEsrd = 0;
  double leakageMa = 0;  // Ilk: charge put in and not taken out, per hour
  double efq = 0;        // %
  double efe = 0;        // %
};

CycleSummary SummariseCycle(const CycleAccumulators& cycle);

// cycleField: the first 8 characters of the cycle's last step row; U and current are
// columns 28..43 of the last RAW line.
std::string FormatCycleRow(std::string_view cycleField, double hours, std::string_view lastRawLine,
                           const CycleSummary& summary, TimeFormat format);

}  // namespace rod::engine
