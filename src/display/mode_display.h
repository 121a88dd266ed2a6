#pragma once
// How the control panel shows the instrument's operating mode.

#include <cstdint>
#include <optional>
#include <string>

#include "ui/controls.h"

namespace rod::display {

struct ModeDisplay {
  std::string text;
  ui::Colour colour;
};

// The text and colour of a ModeCode; nothing for a code without an entry (the label then
// keeps what it showed).
std::optional<ModeDisplay> ModeDisplayFor(std::uint8_t modeCode);

// The caption beside the current and the value's scale, decimals and unit, by range index.
struct CurrentDisplay {
  const char* caption;
  double scale;
  const char* unit;
  int decimals;
};
const CurrentDisplay& CurrentDisplayFor(std::uint8_t rangeIndex);

}  // namespace rod::display
