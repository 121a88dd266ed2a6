#pragma once
// Mirrors one control of the model into its widget, touching only what changed since the
// last time.

#include <QWidget>
#include <cstdint>
#include <variant>

#include "qt/chart_view.h"
#include "ui/form_description.h"

namespace rod::qt {

using ControlCopy =
    std::variant<ui::Label, ui::Edit, ui::ComboBox, ui::CheckBox, ui::RadioButton, ui::Button,
                 ui::ColourPanel, ui::Memo, ui::ProgressBar, ui::GroupBox, ui::ScrollBox,
                 ui::TabSheet, ui::PageControl, ui::Chart, ui::Picture>;

struct BoundControl {
  const ui::FormEntry* entry = nullptr;
  QWidget* widget = nullptr;
  ControlCopy last;  // what the widget shows; meaningless while `fresh`
  bool fresh = true;
  // A memo's widget holds `memoLines` lines of generation `memoGeneration`.
  std::uint64_t memoGeneration = 0;
  std::size_t memoLines = 0;
  ChartMirror chart;  // what a chart's widget shows
};

void SyncControl(BoundControl& bound);

// Remembers operator input as already shown, so the next sync does not write it back (and
// move the cursor).
template <class C>
C* LastAs(BoundControl& bound) {
  return std::get_if<C>(&bound.last);
}

}  // namespace rod::qt
