#pragma once
// The step row editor: turns one row of the "Задачи" page into its StepSlot, and shapes the
// row for its mode (what is shown, captions, unit lists, colours of wrong entries).

#include <cstdint>
#include <string_view>

#include "test_program/step_table.h"
#include "ui/form_step_rows.h"

namespace rod::program {

// What the editor reads besides the row: the link's state and the "-dU" controls as they
// stand (the -dU clause of a description quotes them as typed).
struct StepRowContext {
  bool connected = false;
  std::uint8_t modeCode = 0;  // 1: idle
  std::string_view duText;    // EditdU
  std::string_view duUnit;    // ComboBdU's text
};
inline constexpr std::uint8_t kModeIdle = 1;

// Rebuilds `slot` from `row` and the row's look from its mode. True when the instrument is
// connected and idle and every entry of the row is valid (a row set to "Нет" is valid).
// Off line the row's inputs are disabled and the slot is left as it was.
bool EditStepRow(const StepRowContext& ctx, ui::StepRowControls& row, StepSlot& slot);

}  // namespace rod::program
