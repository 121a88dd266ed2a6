#include "script/chart_printer.h"

namespace rod::script {

PrintedControl PrintChart(const std::string& name, const ui::Chart& chart, bool) {
  // Until the chart holds its title, axes and series, it prints what every control has.
  PrintedControl out{name, {}, {}};
  AddKeys(out, Fields{}, chart);
  return out;
}

}  // namespace rod::script
