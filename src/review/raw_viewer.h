#pragma once
// The RAW viewer: opens a RAW results file and shows one cycle of it on the charge-discharge
// chart; its step buttons move between the files of the test's cycles.

#include <cstdint>
#include <string>

namespace rod::app {
struct MainWindow;
}

namespace rod::review {

// The viewer's group, " Просмотр RAW-результатов ": "Открыть..." and the eight steps.
void ButtonRAWOpnClick(app::MainWindow& mw);
void ButtonRawViewM1000Click(app::MainWindow& mw);
void ButtonRawViewM100Click(app::MainWindow& mw);
void ButtonRawViewM10Click(app::MainWindow& mw);
void ButtonRawViewM1Click(app::MainWindow& mw);
void ButtonRawViewP1Click(app::MainWindow& mw);
void ButtonRawViewP10Click(app::MainWindow& mw);
void ButtonRawViewP100Click(app::MainWindow& mw);
void ButtonRawViewP1000Click(app::MainWindow& mw);

// Moves the viewed cycle by `step` to the nearest cycle whose file opens, in the step's
// direction (at most 10000 files tried), else back toward where it started.
void RawViewStep(app::MainWindow& mw, std::int64_t step);

// Puts one cycle of the RAW text in Memo_Ch1RAWRz onto the charge-discharge chart.
void RawCycleLoad(app::MainWindow& mw, std::int64_t cycle);

// The file name of a cycle: the viewer file name with its last 12 characters replaced by the
// cycle in 8 digits and ".txt".
std::string CycleFileName(const std::string& viewerFileName, std::int64_t cycle);

// New results files are chosen: the viewer forgets its file and cycle.
void ResetViewer(app::MainWindow& mw);

}  // namespace rod::review
