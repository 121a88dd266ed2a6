/*
 * Describes the charge-discharge chart kinds and turns stored points into the values they plot.
 * ChartKindIndex maps a combo item text to a row position, and ChartKindAt returns that row.
 * ChartValueOf converts a point into the number for a series or axis, and ChartTitle builds the
 * caption from the row's suffix.
 */
#include "display/chart_kinds.h"

#include <array>
#include <cmath>

#include "ui/form_charts.h"

namespace rod::display {

namespace {

using V = ChartValue;
constexpr const char* kUTitle = "Напряжение, В";
constexpr const char* kITitle = "Ток, мА";
constexpr const char* kPTitle = "Мощность, мВт";
constexpr const char* kRTitle = "Сопротивление, Ом";
constexpr const char* kEsrTitle = "ESR, Ом";

// Rows are matched to ui::kChartKinds by position, so this order must follow the combo's item
// texts. The first seven rows plot both series against time and leave the bottom scale and title
// empty for the redraw to fill. The last four are X-Y kinds with one series set to kNone; ESR(U),
// for example, draws only the right series, with U along the bottom.
const std::array<ChartKind, kChartKindCount> kKinds{{
    {V::kU, V::kI, V::kTime, kU, kI, std::nullopt, kUTitle, kITitle, nullptr,
     ". Графики U(t), I(t).", "Графики U(t), I(t)."},
    {V::kU, V::kP, V::kTime, kU, kP, std::nullopt, kUTitle, kPTitle, nullptr,
     ". Графики U(t), P(t).", "Графики U(t), P(t)."},
    {V::kU, V::kR, V::kTime, kU, kR, std::nullopt, kUTitle, kRTitle, nullptr,
     ". Графики U(t), R(t).", "Графики U(t), R(t)."},
    {V::kU, V::kEsr, V::kTime, kU, kEsr, std::nullopt, kUTitle, kEsrTitle, nullptr,
     ". Графики U(t), ESR(t).", "Графики U(t), ESR(t)."},
    {V::kI, V::kEsr, V::kTime, kI, kEsr, std::nullopt, kITitle, kEsrTitle, nullptr,
     ". Графики I(t), ESR(t).", "Графики I(t), ESR(t)."},
    {V::kP, V::kI, V::kTime, kP, kI, std::nullopt, kPTitle, kITitle, nullptr,
     ". Графики P(t), I(t).", "Графики P(t), I(t)."},
    {V::kR, V::kI, V::kTime, kR, kI, std::nullopt, kRTitle, kITitle, nullptr,
     ". Графики R(t), I(t).", "Графики R(t), I(t)."},
    {V::kNone, V::kEsr, V::kU, kEsr, kEsr, kU, kEsrTitle, kEsrTitle, kUTitle, ". График ESR(U).",
     "График ESR(U)"},
    {V::kNone, V::kEsr, V::kI, kEsr, kEsr, kI, kEsrTitle, kEsrTitle, kITitle, ". График ESR(I).",
     "График ESR(I)"},
    {V::kU, V::kNone, V::kI, kU, kU, kI, kUTitle, kUTitle, kITitle, ". График U(I).",
     "График U(I)"},
    {V::kNone, V::kI, V::kU, kI, kI, kU, kITitle, kITitle, kUTitle, ". График I(U).",
     "График I(U)"},
}};

}  // namespace

const ChartKind& ChartKindAt(int index) {
  // at() throws std::out_of_range for an index outside 0..10.
  return kKinds.at(static_cast<std::size_t>(index));
}

std::optional<int> ChartKindIndex(std::string_view text) {
  for (int i = 0; i < kChartKindCount; ++i)
    if (text == ui::kChartKinds[i]) return i;
  return std::nullopt;
}

std::optional<double> ChartValueOf(ChartValue value, const ChartPoint& p) {
  const double u = p.voltage;
  const double i = p.current;
  switch (value) {
    case V::kTime:
      return p.time;
    case V::kU:
      return u;
    case V::kI:
      // Amperes to milliamperes: 0.25 A gives 250.
      return 1000.0 * i;
    case V::kP:
      // Power in mW: 2 V at 0.25 A gives 500.
      return 1000.0 * u * i;
    case V::kR:
      // A point with exactly zero current is skipped rather than divided by. Otherwise 2 V at -0.5
      // A gives 4 Ω.
      if (p.current == 0) return std::nullopt;
      return std::fabs(u / i);
    case V::kEsr:
      if (p.esr == 0) return std::nullopt;
      return p.esr;
    case V::kNone:
      break;
  }
  return std::nullopt;
}

std::string ChartTitle(const ChartKind& kind, const std::string& objectName) {
  if (objectName.empty()) return kind.plainTitle;
  return "Объект: " + objectName + kind.suffix;
}

}  // namespace rod::display
