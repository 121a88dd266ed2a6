#pragma once
// The results page's memos and the review buttons, brought up to date by the display tick.

namespace rod::app {
struct MainWindow;
}

namespace rod::review {

// One memo under its column header at a time, chosen by the two radio buttons; both memos
// as high as the page control allows. Run by the display tick and on resize.
void ResultsMemoLayout(app::MainWindow& mw);

// The viewer's buttons are usable only while no results files are assigned for recording.
// First half (RAW viewer): "Открыть...", the eight steps and the viewed cycle's label.
void ReviewRawViewerControls(app::MainWindow& mw);
// Second half: the cycle results file's "Открыть...".
void ReviewCycleFileControls(app::MainWindow& mw);
// Both halves.
void ReviewControls(app::MainWindow& mw);

}  // namespace rod::review
