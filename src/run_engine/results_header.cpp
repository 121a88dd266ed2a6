/*
 * Builds the header blocks of the two results files from plain inputs and keeps no state of its
 * own. CommonLines gives the instrument and object lines, up to three titled groups of step
 * descriptions split at fixed slot bounds, the cycle count when the program group appears, and the
 * recording period. RawHeaderLines and CycleHeaderLines each add their own ending to that block. A
 * time format chooses its column header by its enumerator value, used as an index into two tables.
 */
#include "run_engine/results_header.h"

#include <cstddef>
#include <utility>

namespace rod::engine {

namespace {

// The tables are indexed by the enumerator's underlying value, so their rows must follow the order
// of TimeFormat's values.
std::size_t Index(TimeFormat format) {
  return static_cast<std::size_t>(format);
}

// The rows differ only in the label of the time column.
constexpr std::string_view kRawHeaders[] = {
    "   Cycle   Step      Time,s    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh",
    "   Cycle   Step      Time,m    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh",
    "   Cycle   Step      Time,h    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh",
    "   Cycle   Step      Time,d    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh",
    "   Cycle   Step        Time    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh",
};

// Each row is two adjacent literals, which join into one string.
constexpr std::string_view kCycleHeaders[] = {
    "   Cycle   Step       Drt,s   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F  ESRc,R  "
    "ESRd,R   Ilk,mA EFq,% EFe,%",
    "   Cycle   Step       Drt,m   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F  ESRc,R  "
    "ESRd,R   Ilk,mA EFq,% EFe,%",
    "   Cycle   Step       Drt,h   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F  ESRc,R  "
    "ESRd,R   Ilk,mA EFq,% EFe,%",
    "   Cycle   Step       Drt,d   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F  ESRc,R  "
    "ESRd,R   Ilk,mA EFq,% EFe,%",
    "   Cycle   Step         Drt   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F  ESRc,R  "
    "ESRd,R   Ilk,mA EFq,% EFe,%",
};

// Slots 0–1 are preparation, 2–36 are program and 37–39 are completion; each bound is the first
// slot of its group.
constexpr std::size_t kPreparationFirst = 0;
constexpr std::size_t kProgramFirst = 2;
constexpr std::size_t kCompletionFirst = 37;

// A titled group of the non-empty descriptions of slots [first, end); nothing if all empty.
bool AddGroup(std::vector<std::string>& lines, const HeaderInputs& inputs, std::string_view title,
              std::size_t first, std::size_t end) {
  // The title goes in before the first non-empty description only, so a range of empty slots adds
  // nothing and gives false.
  bool any = false;
  for (std::size_t k = first; k < end; ++k) {
    if (inputs.descriptions[k].empty()) continue;
    if (!any) lines.emplace_back(title);
    any = true;
    lines.push_back(inputs.descriptions[k]);
  }
  return any;
}

// Everything up to the recording period, which both files share.
std::vector<std::string> CommonLines(const HeaderInputs& inputs) {
  std::vector<std::string> lines;
  lines.push_back("Прибор: ЗЕМБА IP" + inputs.serverIp);
  lines.push_back("Объект: " + inputs.objectName);
  AddGroup(lines, inputs, "Подготовка:", kPreparationFirst, kProgramFirst);
  // The cycle count line appears only when at least one program slot has a description.
  if (AddGroup(lines, inputs, "Программа:", kProgramFirst, kCompletionFirst))
    lines.push_back("Заданное количество циклов: " + inputs.cyclesText);
  AddGroup(lines, inputs, "Завершение:", kCompletionFirst, kStepSlotCount);
  lines.push_back("Период записи данных: " + inputs.rawPeriodText);
  return lines;
}

}  // namespace

std::string_view RawColumnHeader(TimeFormat format) {
  return kRawHeaders[Index(format)];
}

std::string_view CycleColumnHeader(TimeFormat format) {
  return kCycleHeaders[Index(format)];
}

std::vector<std::string> RawHeaderLines(const HeaderInputs& inputs) {
  std::vector<std::string> lines = CommonLines(inputs);
  // The column header is always the last line of the raw header.
  lines.emplace_back(RawColumnHeader(inputs.timeFormat));
  return lines;
}

std::vector<std::string> CycleHeaderLines(const HeaderInputs& inputs, std::string_view startDate,
                                          std::string_view startTime) {
  std::vector<std::string> lines = CommonLines(inputs);
  // The start line goes between the recording period and the column header, with the date and time
  // joined by one space.
  std::string start = "Начало тестирования: ";
  start += startDate;
  start += ' ';
  start += startTime;
  lines.push_back(std::move(start));
  lines.emplace_back(CycleColumnHeader(inputs.timeFormat));
  return lines;
}

}  // namespace rod::engine
