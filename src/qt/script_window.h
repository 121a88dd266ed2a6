#pragma once
// rod --script FILE: the window starts as it always does, an operator script drives it, and
// it closes as the operator closes it. Runs its own event loop; returns the exit code.

#include <string>

namespace rod::qt {

int RunScriptWindow(const std::string& path);

}  // namespace rod::qt
