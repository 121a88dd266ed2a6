/*
 * Out-of-line control members: ComboBox::Text guards the selection index, and clearing or
 * replacing chart points or memo lines advances their generation.
 */
#include "ui/controls.h"

namespace rod::ui {

const std::string& ComboBox::Text() const {
  static const std::string kEmpty;
  if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size())) return kEmpty;
  return items[static_cast<std::size_t>(itemIndex)];
}

void ChartSeries::Clear() {
  points_.clear();
  ++generation_;
}

void Memo::Clear() {
  lines_.clear();
  ++generation_;
}

void Memo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  ++generation_;
}

}  // namespace rod::ui
