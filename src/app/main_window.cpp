/*
 * Creates the window's state, describing the form with the results-file headers for the
 * hours-minutes-seconds format.
 */
#include "app/main_window.h"

#include "run_engine/results_header.h"

namespace rod::app {

ui::FormDescription DescribeForm(ui::Form& form) {
  return ui::DescribeForm(form, {std::string(engine::RawColumnHeader(engine::TimeFormat::kHms)),
                                 std::string(engine::CycleColumnHeader(engine::TimeFormat::kHms))});
}

// Members initialise in declaration order, so form exists before description, whose rows point
// into it.
MainWindow::MainWindow(Host& h)
    : host(h), form(), description(DescribeForm(form)), timers(InitialTimers()) {}

}  // namespace rod::app
