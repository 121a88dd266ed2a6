#pragma once
// The test program's periodic step, run by the display tick: every step row rebuilt into
// its slot, the cycle count and the "-dU" criterion validated, and the program and run
// buttons enabled for the instrument's state.

#include <cstdint>

namespace rod::app {
struct MainWindow;
}

namespace rod::program {

// The link's state as the refresh reads it.
struct LinkView {
  bool connected = false;
  std::uint8_t modeCode = 0;        // 1: idle
  std::uint32_t storedRecords = 0;  // records in the instrument's memory not yet taken
};

// Reads the link's state from the main window and refreshes.
void RefreshTestProgram(app::MainWindow& mw);

// The refresh for a given link state (rod-run runs it as though the instrument were idle).
void RefreshTestProgram(app::MainWindow& mw, const LinkView& link);

inline constexpr int kProgramFileLabelWidth = 345;

}  // namespace rod::program
