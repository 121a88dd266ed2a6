#pragma once
// The results files and memos as a test writes them: the RawFile of the cycle in hand (one
// file per saved cycle, rotated when the cycle changes), the CycleFile, the two memos on
// "Результаты" that hold the same lines (the step results read the RAW lines back from the
// memo), the operator's options that shape them, and the end of a test.

#include <cstdint>
#include <string>

#include "run_engine/results_header.h"
#include "run_engine/save_decision.h"
#include "run_engine/step_state.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::engine {

// The operator's choices as the results take them, read from the controls.
TimeFormat CurrentTimeFormat(const app::MainWindow& mw);
// N (the cycle count as typed), K and "Лгрфм.".
SaveParams CurrentSaveParams(const app::MainWindow& mw);
ResultsOptions CurrentResultsOptions(const app::MainWindow& mw);
// The cycle count as typed, when it is one, becomes the program's Cycles. The intake does it
// at every point: the step editor keeps Cycles only while the instrument is idle, and a test
// resumed after a restart must still know the count it runs to.
void KeepTypedCycleCount(app::MainWindow& mw);
HeaderInputs CurrentHeaderInputs(const app::MainWindow& mw);

// True when the cycle's lines are written to the files.
bool SaveDecision(const app::MainWindow& mw, std::uint32_t cycle);

// Clears the RAW memo and starts the RawFile of the current name with its header (the file
// only when Save is true).
void NewRawFile(app::MainWindow& mw);
// Clears the cycle memo; with "Файл по ЦЦ" checked creates the CycleFile afresh with its
// header, including the start's date and time.
void WriteCycleHeader(app::MainWindow& mw);
// Save := the decision for the point's cycle; a new RawFile (renamed for the cycle when it is
// saved) when the cycle differs from that of the last RAW line.
void RotateRawFile(app::MainWindow& mw, std::uint32_t cycle);

// The line to the RAW memo and, when Save is true, to the RawFile.
void AppendRawLine(app::MainWindow& mw, const std::string& line);
// The RawFile lines of one DataFrame are held from the first call and written together by the
// second (one write instead of one a row), which tells the operator when that fails.
void HoldRawLines(app::MainWindow& mw);
void WriteHeldRawLines(app::MainWindow& mw);
// The line to the cycle memo and the CycleFile.
void AppendCycleLine(app::MainWindow& mw, const std::string& line);

// The end of a test (the instrument idle with an empty memory): the pending termination line
// after an empty line in both memos and files, then both names cleared and both files
// closed. Harmless when repeated; also retries lines still held for earlier files.
void EndOfTestResults(app::MainWindow& mw);

// The application closes: lines that could not be written yet go into companion files
// ("<file>.pending.txt") instead of being lost.
void KeepPendingResultsLines(app::MainWindow& mw);

}  // namespace rod::engine
