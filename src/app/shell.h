#pragma once
// The main window's life: start-up, activation, closing, the page switch.

namespace rod::app {

struct MainWindow;

// Whether the start-up reads the settings file of the working directory (and the saving
// moments write it). Without it every value stays initial and no file is touched: for
// watching an instrument without taking part, and for tests of other things.
enum class SettingsFile { kUse, kIgnore };

// The start-up sequence after the form exists: everything up to showing the window.
void StartUp(MainWindow& mw, SettingsFile settings = SettingsFile::kUse);

void FormActivate(MainWindow& mw);
void FormClose(MainWindow& mw);
void PageControlChange(MainWindow& mw);

}  // namespace rod::app
