#pragma once
// File names shortened to fit a label: the whole name, else the drive and the file's own
// name around " ...\", else cut from the right with "...".

#include <string>
#include <string_view>

namespace rod::app {
class Host;
}

namespace rod::program {

inline constexpr std::string_view kFileNotChosen = "Файл не выбран!";

// The text to show for `name` in a label `width` pixels wide, measured in the window's
// font. An empty name shows kFileNotChosen when `showNotChosen`, else nothing. Both "\" and
// "/" separate folders.
std::string FitFileName(app::Host& host, std::string_view name, int width, bool showNotChosen);

}  // namespace rod::program
