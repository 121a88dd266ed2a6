#pragma once
// The key-press filters of the edits: they act on typed characters only (pasted text and
// texts from files are checked by the step editor and the refresh instead).

#include "ui/controls.h"

namespace rod::program {

inline constexpr char32_t kBackspace = 8;

// Digits and backspace: the cycle count. True when the edit takes the typed character.
bool Edit_KeyPress(char32_t key);

// Digits, "-", "." and backspace: the step values and the "-dU" criterion.
bool Edit_KeyPress_PointMns(char32_t key);

// The filter an edit names in the form description, applied to a typed character (edits
// without a filter take every character).
bool TypedKeyAccepted(ui::KeyFilter filter, char32_t key);

}  // namespace rod::program
