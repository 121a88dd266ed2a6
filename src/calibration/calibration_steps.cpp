/*
 * Holds the whole calibration procedure as one constant table of 57 rows with consecutive codes
 * 130 to 186. Items 1 and 2 are voltage points, each with two connect-then-measure pairs; item 2
 * accepts either sign. Each current point is two runs of connect (odd item), measure (same item)
 * and setter (next even item), the first at a higher and the second at a lower reference, as in
 * steps 138 to 143. Fields that a row's kind does not use are nullptr or zero. The wizard looks
 * rows up by code and converts typed references with the last three numeric fields.
 */
#include "calibration/calibration_steps.h"

#include <array>

namespace rod::calibration {

namespace {

// clang-format off
// code, item, kind, picture, voltage, supply settings, meter range, set value,
// reading scale, decimals, unit, reference low, high, either sign, unit, to V or A, counts factor
constexpr std::array<CalibrationStepRow, 57> kSteps = {{
    {130, 1, StepKind::kConnect, StepPicture::kVoltmeterPlus, true, "Уставки БП: 5В, 1А.", "Измеряемое значение напряжения: 5В", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {131, 1, StepKind::kMeasure, StepPicture::kVoltmeterPlus, true, nullptr, nullptr, nullptr, 1, 3, "В", 3, 7, false, "В", 1, 800.00008},
    {132, 1, StepKind::kConnect, StepPicture::kVoltmeterPlus, true, "Уставки БП: 0.25В, 1А.", "Измеряемое значение напряжения: 5В", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {133, 1, StepKind::kMeasure, StepPicture::kVoltmeterPlus, true, "Уставки БП: 0.25В, 1А", nullptr, nullptr, 1, 3, "В", 0.1, 0.4, false, "В", 1, 800.00008},
    {134, 2, StepKind::kConnect, StepPicture::kVoltmeterMinus, true, "Уставки БП: 0.25В, 1А.", "Измеряемое значение напряжения: 5В", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {135, 2, StepKind::kMeasure, StepPicture::kVoltmeterMinus, true, nullptr, nullptr, nullptr, 1, 3, "В", 0.1, 0.4, true, "В", 1, 800.00008},
    {136, 2, StepKind::kConnect, StepPicture::kVoltmeterMinus, true, "Уставки БП: 5В, 1А.", "Измеряемое значение напряжения: 5В", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {137, 2, StepKind::kMeasure, StepPicture::kVoltmeterMinus, true, nullptr, nullptr, nullptr, 1, 3, "В", 3, 7, true, "В", 1, 800.00008},
    {138, 3, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 2.5А", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {139, 3, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1, 3, "А", 1, 3, false, "A", 1, 1600.00016},
    {140, 4, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "2.500", 1, 3, "А", 0, 0, false, nullptr, 0, 0},
    {141, 3, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 2.5А", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {142, 3, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1, 3, "А", 0.025, 0.25, false, "A", 1, 1600.00016},
    {143, 4, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "0.075", 1, 3, "А", 0, 0, false, nullptr, 0, 0},
    {144, 5, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 500мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {145, 5, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 1, "мА", 200, 600, false, "мA", 0.001, 8000.0008},
    {146, 6, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "500.0", 1000, 1, "мА", 0, 0, false, nullptr, 0, 0},
    {147, 5, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 500мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {148, 5, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 1, "мА", 5, 50, false, "мA", 0.001, 8000.0008},
    {149, 6, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "15.0", 1000, 1, "мА", 0, 0, false, nullptr, 0, 0},
    {150, 7, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 100мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {151, 7, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 1, "мА", 40, 125, false, "мA", 0.001, 40000.004},
    {152, 8, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "100.0", 1000, 1, "мА", 0, 0, false, nullptr, 0, 0},
    {153, 7, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 100мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {154, 7, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 1, "мА", 1, 10, false, "мA", 0.001, 40000.004},
    {155, 8, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "3.0", 1000, 1, "мА", 0, 0, false, nullptr, 0, 0},
    {156, 9, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 20мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {157, 9, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 2, "мА", 8, 25, false, "мA", 0.001, 200000.02},
    {158, 10, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "20.00", 1000, 2, "мА", 0, 0, false, nullptr, 0, 0},
    {159, 9, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 20мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {160, 9, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 2, "мА", 0.2, 2, false, "мA", 0.001, 200000.02},
    {161, 10, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "0.60", 1000, 2, "мА", 0, 0, false, nullptr, 0, 0},
    {162, 11, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 5мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {163, 11, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 3, "мА", 2, 6.25, false, "мA", 0.001, 800000.08},
    {164, 12, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "5.000", 1000, 3, "мА", 0, 0, false, nullptr, 0, 0},
    {165, 11, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 5мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {166, 11, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 3, "мА", 0.05, 0.5, false, "мA", 0.001, 800000.08},
    {167, 12, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "0.150", 1000, 3, "мА", 0, 0, false, nullptr, 0, 0},
    {168, 13, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 1мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {169, 13, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 3, "мА", 0.4, 1.25, false, "мA", 0.001, 4000000.4},
    {170, 14, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "1.000", 1000, 3, "мА", 0, 0, false, nullptr, 0, 0},
    {171, 13, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 1мА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {172, 13, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000, 3, "мА", 0.01, 0.1, false, "мA", 0.001, 4000000.4},
    {173, 14, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "0.030", 1000, 3, "мА", 0, 0, false, nullptr, 0, 0},
    {174, 15, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 200мкА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {175, 15, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000000, 1, "мкА", 80, 250, false, "мкA", 0.000001, 20000002},
    {176, 16, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "200.0", 1000000, 1, "мкА", 0, 0, false, nullptr, 0, 0},
    {177, 15, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 200мкА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {178, 15, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000000, 1, "мкА", 2, 20, false, "мкA", 0.000001, 20000002},
    {179, 16, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "6.0", 1000000, 1, "мкА", 0, 0, false, nullptr, 0, 0},
    {180, 17, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 50мкА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {181, 17, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000000, 2, "мкА", 20, 62.5, false, "мкA", 0.000001, 80000008},
    {182, 18, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "50.00", 1000000, 2, "мкА", 0, 0, false, nullptr, 0, 0},
    {183, 17, StepKind::kConnect, StepPicture::kAmmeter, false, nullptr, "Измеряемое значение тока: 50мкА", nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
    {184, 17, StepKind::kMeasure, StepPicture::kAmmeter, false, nullptr, nullptr, nullptr, 1000000, 2, "мкА", 0.5, 5, false, "мкA", 0.000001, 80000008},
    {185, 18, StepKind::kSetter, StepPicture::kAmmeter, false, nullptr, nullptr, "1.50", 1000000, 2, "мкА", 0, 0, false, nullptr, 0, 0},
    {186, 0, StepKind::kFinal, StepPicture::kNone, false, nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0, false, nullptr, 0, 0},
}};
// clang-format on

}  // namespace

// Across the measuring rows, referenceHigh × referenceToBase × countsFactor peaks at step 131: 7 ×
// 1 × 800.00008 ≈ 5600. The other rows stay near 5000, for example 62.5 × 0.000001 × 80000008 ≈
// 5000 at step 181. So the counts that ReadReference produces from an accepted value always fit
// its uint16 result.
std::span<const CalibrationStepRow> CalibrationSteps() {
  // The span views the namespace-scope constant array, so it stays valid for the whole run and
  // lists the rows in code order.
  return kSteps;
}

// Lookup is by offset, which works only because the rows are in consecutive code order with none
// missing. Inserting or removing a row without renumbering the codes and the step constants would
// shift every later lookup.
const CalibrationStepRow& CalibrationStepFor(std::uint8_t code) {
  // Codes outside 130 ... 186, zero included, fall back to row 130 instead of indexing outside the
  // 57 rows, so a caller always receives a valid row.
  if (code < kFirstStep || code > kFinalStep) return kSteps.front();
  // Example: code 145 gives index 15, the measuring row of item 5 with range 200 to 600 мA. A
  // typed 500 becomes trunc(500 × 0.001 × 8000.0008) = trunc(4000.0004) = 4000 counts. At code
  // 135, with eitherSign set, a typed -0.25 is accepted and sent as trunc(0.25 × 800.00008) = 200.
  return kSteps[static_cast<std::size_t>(code - kFirstStep)];
}

}  // namespace rod::calibration
