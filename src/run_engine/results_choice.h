#pragma once
// "Файл...": the operator chooses the path the results files are named after.

namespace rod::app {
struct MainWindow;
}

namespace rod::engine {

// Closes both files and asks for a path P ("….txt"). Chosen: the first RawFile is
// B + "-00000001.txt" and, with "Файл по ЦЦ" checked, the CycleFile B + "-CLK.txt" (B is P
// without ".txt"); the end of a test is held off until the instrument leaves idle. Cancelled:
// no results files. The settings are saved either way.
void B_Ch1FileClick(app::MainWindow& mw);

}  // namespace rod::engine
