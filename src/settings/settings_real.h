#pragma once
// The settings file's real numbers: fixed-point with exactly 18 digits after the point, the
// value first rounded to 18 significant digits (so every double comes back exactly) and then
// padded with zeros, or rounded again at the 18th decimal when it is smaller than 1.

#include <string>

namespace rod::settings {

std::string SettingsRealText(double value);

}  // namespace rod::settings
