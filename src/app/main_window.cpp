#include "app/main_window.h"

namespace rod::app {

MainWindow::MainWindow(Host& h)
    : host(h), form(), description(ui::DescribeForm(form)), timers(InitialTimers()) {}

}  // namespace rod::app
