#pragma once
// The calibration wizard: its periodic refresh (run by the display tick) and its buttons. The
// instrument does the calibration arithmetic; the wizard only walks the technician through the
// steps and tells the instrument which step has been reached and what the reference meter read.

namespace rod::app {
struct MainWindow;
}

namespace rod::calibration {

// Keeps the group's controls in line with the state and computes CalibrationReference; sends
// nothing. Loss of the link ends the wizard and clears the password field here.
void CalibrationRefresh(app::MainWindow& mw);

// The password field's text changed: check it against the installation's hash (again only when
// the text differs from the one checked last).
void EditPASSWORDChange(app::MainWindow& mw);

void ButtonClStartClick(app::MainWindow& mw);  // "Начать"
void ButtonClEnClick(app::MainWindow& mw);     // "Подключено!"
void ButtonClAcptClick(app::MainWindow& mw);   // "Принять"
void ButtonClNextClick(app::MainWindow& mw);   // "Откалибровано!"
void ButtonClAbortClick(app::MainWindow& mw);  // "Прервать" / "Завершить"

}  // namespace rod::calibration
