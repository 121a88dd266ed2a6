#pragma once
// The test program's records, kept by the MainWindow as `mw.program`.

#include <cstdint>
#include <string>

#include "test_program/step_table.h"

namespace rod::program {

struct ProgramState {
  // Rebuilt from the step rows at every display tick; packed into every CommandFrame.
  StepTable steps;
  // The RAW recording period sent with the start command (item index of ComboB_Ch1RAWPrd),
  // copied while the instrument is idle.
  std::uint8_t RawPeriod = 0;
  // Set at the end of every refresh; the point intake takes no record before it.
  bool RefreshDone = false;
  // The program file last chosen in either dialog; empty at start-up, not kept.
  std::string ProgramFileName;
};

}  // namespace rod::program
