#pragma once
// The main window's life: start-up, activation, closing, the page switch.

namespace rod::app {

struct MainWindow;

// The start-up sequence after the form exists: everything up to showing the window.
void StartUp(MainWindow& mw);

void FormActivate(MainWindow& mw);
void FormClose(MainWindow& mw);
void PageControlChange(MainWindow& mw);

}  // namespace rod::app
