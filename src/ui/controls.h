#pragma once
// Controls as data: each struct holds what the form toolkit would hold for that kind of
// control. The core reads and writes these; the front end mirrors them into real widgets.

#include <cstdint>
#include <string>
#include <vector>

namespace rod::ui {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kGreen{0, 128, 0};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kFuchsia{255, 0, 255};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kNavy{0, 0, 128};

// Position and size in pixels, relative to the parent's client area.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Which typed keys an edit lets through (the filters themselves live with the step editor).
enum class KeyFilter : std::uint8_t { kNone, kDigits, kDigitsPointMinus };

struct Control {
  Rect geometry;
  bool visible = true;
  bool enabled = true;
  friend bool operator==(const Control&, const Control&) = default;
};

struct Label : Control {
  std::string caption;
  Colour font = kBlack;
  bool bold = false;
  int fontPixels = 0;       // 0: the window's font size
  bool fixedPitch = false;  // column headers above fixed-pitch memos
  friend bool operator==(const Label&, const Label&) = default;
};

struct Edit : Control {
  std::string text;
  int maxLength = 0;  // 0: no limit
  KeyFilter keyFilter = KeyFilter::kNone;
  bool password = false;  // shows "*" for every character
  Colour font = kBlack;
  Colour background = kWhite;
  friend bool operator==(const Edit&, const Edit&) = default;
};

// A drop-down list: the operator picks one of the items; the core may replace the items.
struct ComboBox : Control {
  std::vector<std::string> items;
  int itemIndex = -1;
  Colour font = kBlack;
  Colour background = kWhite;
  // The selected item's text, empty when nothing is selected.
  const std::string& Text() const;
  friend bool operator==(const ComboBox&, const ComboBox&) = default;
};

struct CheckBox : Control {
  std::string caption;
  bool checked = false;
  friend bool operator==(const CheckBox&, const CheckBox&) = default;
};

// Radio buttons with the same parent exclude each other.
struct RadioButton : Control {
  std::string caption;
  bool checked = false;
  friend bool operator==(const RadioButton&, const RadioButton&) = default;
};

struct Button : Control {
  std::string caption;
  friend bool operator==(const Button&, const Button&) = default;
};

struct ColourPanel : Control {
  Colour colour = kWhite;
  friend bool operator==(const ColourPanel&, const ColourPanel&) = default;
};

// A list of lines. `generation` changes whenever the lines are replaced or cleared, so a
// front end can append the new tail instead of reloading the whole text after an Append.
struct Memo : Control {
  const std::vector<std::string>& Lines() const { return lines_; }
  std::uint64_t Generation() const { return generation_; }
  void Append(std::string line) { lines_.push_back(std::move(line)); }
  void Clear();
  void SetLines(std::vector<std::string> lines);
  bool fixedPitch = false;
  bool wordWrap = false;
  friend bool operator==(const Memo&, const Memo&) = default;

 private:
  std::vector<std::string> lines_;
  std::uint64_t generation_ = 0;
};

struct ProgressBar : Control {
  int minimum = 0, maximum = 100, position = 0;
  friend bool operator==(const ProgressBar&, const ProgressBar&) = default;
};

struct GroupBox : Control {
  std::string caption;
  friend bool operator==(const GroupBox&, const GroupBox&) = default;
};

// A box whose rows scroll vertically; `contentHeight` is the height of everything inside.
struct ScrollBox : Control {
  int contentHeight = 0;
  friend bool operator==(const ScrollBox&, const ScrollBox&) = default;
};

struct TabSheet : Control {
  std::string caption;
  friend bool operator==(const TabSheet&, const TabSheet&) = default;
};

struct PageControl : Control {
  int activePage = 0;  // index of the selected TabSheet, in the order they were described
  friend bool operator==(const PageControl&, const PageControl&) = default;
};

// One axis of a chart. The minimum may equal the maximum (the chart then shows a flat range).
struct ChartAxis {
  std::string title;
  double minimum = 0, maximum = 0;
  double labelStep = 0;  // distance between labels; 0: the chart chooses
  int minorTicks = 0;    // minor ticks between two labels
  bool labelsVisible = true;
  std::string labelFormat;  // "#,##0" style; empty: the chart's default number format
  Colour grid = kBlack;     // grid and dotted minor grid lines
  friend bool operator==(const ChartAxis&, const ChartAxis&) = default;
};

struct ChartPoint {
  double x = 0, y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A line through the points in the order they were added (never sorted by X), optionally
// with small circular markers outlined in the line's colour and filled with the background.
// `Generation` changes whenever the points are cleared, so a front end can add the new tail
// instead of redrawing everything when only points were added.
class ChartSeries {
 public:
  explicit ChartSeries(std::string name = {}) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const std::vector<ChartPoint>& Points() const { return points_; }
  std::uint64_t Generation() const { return generation_; }
  void Add(double x, double y) { points_.push_back({x, y}); }
  void Clear();

  Colour colour = kBlack;
  bool markers = false;
  friend bool operator==(const ChartSeries&, const ChartSeries&) = default;

 private:
  std::string name_;
  std::vector<ChartPoint> points_;
  std::uint64_t generation_ = 0;
};

// A chart with a title, a bottom axis, a left and a right axis, and two series: the first
// drawn against the left axis, the second against the right one. No legend, no zoom or pan.
struct Chart : Control {
  std::string title;
  Colour background = kWhite;
  ChartAxis bottom, left, right;
  ChartSeries leftSeries, rightSeries;
  friend bool operator==(const Chart&, const Chart&) = default;
};

// A picture from the application's resources (the logo).
struct Picture : Control {
  std::string resource;
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The main window itself. Width and height are the window's outer size.
struct Window {
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  int minWidth = 0, minHeight = 0;
  bool visible = false;
  friend bool operator==(const Window&, const Window&) = default;
};

}  // namespace rod::ui
