#pragma once
// The calibration wizard's state, kept by the MainWindow as `mw.calibration`.

#include <cstdint>
#include <optional>
#include <string>

#include "calibration/calibration_steps.h"

namespace rod::calibration {

// What is known of the access code: the installation's hash and whether the password field's
// text, as last checked, is the code. Checked again only when that text changes.
struct AccessState {
  bool looked = false;              // the access file has been read at least once
  std::optional<std::string> hash;  // nothing: the installation has set no code
  std::string checkedText;          // the field's text of the latest check
  bool granted = false;             // checkedText is the code
};

struct CalibrationState {
  bool CalibrationActive = false;
  std::uint8_t CalibrationStep = kFirstStep;
  std::uint16_t CalibrationReference = 0;
  bool accepted = false;  // "Принять" was pressed in this measuring step
  AccessState access;
};

}  // namespace rod::calibration
