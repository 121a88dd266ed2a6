#pragma once
// File names shortened to fit a label: the whole name, else the drive and the file's own
// name around " ...\", else cut from the right with "...".

#include <functional>
#include <string>
#include <string_view>

namespace rod::program {

inline constexpr std::string_view kFileNotChosen = "Файл не выбран!";

// The width in pixels of a text in the window's font.
using TextWidth = std::function<int(std::string_view)>;

// The text to show for `name` in a label `width` pixels wide, measured by `textWidth`. An
// empty name shows kFileNotChosen when `showNotChosen`, else nothing. Both "\" and "/"
// separate folders.
std::string FitFileName(const TextWidth& textWidth, std::string_view name, int width,
                        bool showNotChosen);

}  // namespace rod::program
