#pragma once
// The state of a control as scripts print it: one line of KEY=VALUE pairs in a fixed order,
// then, for memos and charts, the lines of their content. Tools read this format.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/form_description.h"

namespace rod::script {

struct PrintedControl {
  std::string name;
  // The first line's pairs, in order; texts already quoted and escaped as printed.
  std::vector<std::pair<std::string, std::string>> keys;
  std::vector<std::string> more;  // the lines after it (memo lines, chart axes and series)

  // The printed value of a key of the first line, or nullptr when the control has no such key.
  const std::string* Find(std::string_view key) const;
  std::vector<std::string> Lines() const;
};

// `withContent`: also the lines after the first (memo lines, chart content).
PrintedControl PrintControl(const ui::FormEntry& entry, bool withContent = true);

// The main window itself (name "MF"): its caption, visibility and place on the screen.
inline constexpr const char* kMainWindowName = "MF";
PrintedControl PrintWindow(const ui::Window& window);

// A text as printed: in double quotes, with "\" and "\"" escaped by "\", a line break as
// "\n" and a carriage return as "\r".
std::string QuoteText(std::string_view text);

// The geometry keys, which the window's toolkit may lay out differently.
bool IsGeometryKey(std::string_view key);

// The fields a control kind may have, in the order they are printed. The chart printer
// (chart_printer.h) shares the common ones.
struct Fields {
  const std::string* text = nullptr;
  int index = 0, items = 0;
  bool hasIndex = false, hasItems = false;
  int checked = -1;       // -1: none
  long long colour = -1;  // font colour; -1: none
  long long fill = -1;    // colour panel; -1: none
};
void AddKeys(PrintedControl& out, const Fields& fields, const ui::Control& control);

}  // namespace rod::script
