#pragma once

#include "ui/controls.h"

namespace rod::ui {

// Whether an edit with this filter takes a typed character (only typed keys are filtered;
// control keys such as Backspace always pass). The filters are the step editor's.
bool KeyAllowed(KeyFilter filter, char32_t key);

}  // namespace rod::ui
