#pragma once
// The settings file's line table: for each of the 546 lines its format, how it is written
// from the window's controls and state, and how it is read back into them.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "settings/settings_state.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::settings {

enum class LineFormat { kText, kIndex, kFlag, kInteger, kColour, kReal, kUnused };

struct SettingsLine {
  LineFormat format = LineFormat::kUnused;
  std::function<std::string()> write;
  // Converts the line and applies it at once; false when it does not convert (nothing is
  // applied then).
  std::function<bool(std::string_view)> read;
};

using SettingsLines = std::array<SettingsLine, kSettingsLineCount>;

// The table over this window; the functions refer to `mw`, which must outlive them.
SettingsLines DescribeSettingsLines(app::MainWindow& mw);

}  // namespace rod::settings
