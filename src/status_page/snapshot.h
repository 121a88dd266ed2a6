#pragma once
// What the status page and its API show: a plain copy of the window's live values, taken by
// the display tick and read by the server thread. It holds no pointer into the application's
// state, so the server may keep and render it while the core goes on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rod::status_page {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Series {
  std::string name;
  std::string colour;  // "#RRGGBB"
  bool markers = false;
  std::vector<Point> points;
  friend bool operator==(const Series&, const Series&) = default;
};

struct Axis {
  std::string title;
  double minimum = 0, maximum = 0;
  friend bool operator==(const Axis&, const Axis&) = default;
};

// A chart as the window draws it: the live chart ("Графики") or the analysis chart ("Анализ").
struct ChartCopy {
  std::string title;
  Axis bottom, left, right;
  Series leftSeries, rightSeries;
  friend bool operator==(const ChartCopy&, const ChartCopy&) = default;
};

// A label as the window shows it: its text and whether it is red (an alarm).
struct Flag {
  std::string text;
  bool alarm = false;
};

// A message the operator was shown, with the wall-clock time it was queued.
struct Message {
  std::int64_t unixMs = 0;
  std::string kind;  // "information", "failure" or "question"
  std::string text;
};

struct Snapshot {
  std::uint64_t sequence = 0;    // one more at every publication
  std::int64_t publishedMs = 0;  // wall clock (ms since 1970) of the publication

  // Control panel, as its labels show it ("?" while the link is down).
  std::string modeText, modeColour;
  std::string cycleText, voltageText, currentRangeText, currentText, esrText;
  // The same values as numbers, for tools (none while the link is down).
  std::optional<double> voltage, current, esr;
  std::optional<std::int64_t> cycle;
  int currentRange = 0;  // 0 = 2.5 A .. 7 = 50 uA

  // Memory group.
  std::string storedText, fillText;
  std::optional<std::int64_t> storedRecords;  // records waiting in the instrument
  int fetchedPercent = 0;                     // the backlog's progress bar
  Flag fillOverHalf, memoryOverflow, bufferOverflow, memoryFailure;

  // Link.
  std::string address;
  bool linkUp = false;
  std::uint64_t connections = 0;  // times the link came up since the process started

  // The test.
  std::string object, program, results;
  bool running = false;                  // results files open
  std::int64_t testCycle = 0;            // cycle of the last point taken (k)
  std::int64_t cycles = 0;               // cycle count of the program (n)
  std::optional<std::int64_t> elapsedS;  // since the test was seen to start
  std::uint64_t recordsTaken = 0;        // records that became RAW rows since the start

  std::vector<Message> messages;  // the latest, oldest first

  ChartCopy chart, analysis;
  std::uint64_t chartVersion = 0, analysisVersion = 0;  // one more whenever a chart changed
};

}  // namespace rod::status_page
