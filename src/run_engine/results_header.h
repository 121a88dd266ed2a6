#pragma once
// The header block that opens every RawFile and the CycleFile, and the column header lines
// (also shown above the results memos).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "run_engine/field_formats.h"

namespace rod::engine {

std::string_view RawColumnHeader(TimeFormat format);    // 69 characters
std::string_view CycleColumnHeader(TimeFormat format);  // 115 characters

inline constexpr std::size_t kStepSlotCount = 40;  // 2 preparation, 35 program, 3 completion

struct HeaderInputs {
  std::string serverIp;                                  // Edit_Server_IP
  std::string objectName;                                // Edit_ObjName
  std::array<std::string, kStepSlotCount> descriptions;  // the step descriptions, slot order
  std::string cyclesText;                                // Edit_Ch1ClkSt
  std::string rawPeriodText;                             // ComboB_Ch1RAWPrd
  TimeFormat timeFormat = TimeFormat::kSeconds;
};

// The RawFile header: instrument, object, the program's steps, the recording period and the
// column header (always the last line).
std::vector<std::string> RawHeaderLines(const HeaderInputs& inputs);

// The CycleFile header: as the RawFile's, with "Начало тестирования: " and the start's date
// and time before the column header.
std::vector<std::string> CycleHeaderLines(const HeaderInputs& inputs, std::string_view startDate,
                                          std::string_view startTime);

}  // namespace rod::engine
