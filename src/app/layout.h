#pragma once

namespace rod::app {

struct MainWindow;

// Lays out the pages and panels for the window's current outer size (form.MF.width/height),
// which it first raises to the minimum size.
void FormResize(MainWindow& mw);

// Height of the step rows' scroll box for a program group of that height: 176 plus 22 for
// each whole 22-pixel row that fits in what is left above 226, at most 27 rows.
int ProgramScrollBoxHeight(int programGroupHeight);

}  // namespace rod::app
