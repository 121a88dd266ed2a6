#pragma once
// One main window for all inputs, put back to the state of a newly built one before each:
// building the form description costs far more than a run of most inputs, and a state that
// leaks from one input into the next would make findings impossible to reproduce.

#include "app/main_window.h"
#include "app/timers.h"
#include "fuzz_host.h"

namespace rod::fuzz {

class FreshWindow {
 public:
  app::MainWindow& Get() {
    host.openAnswers.clear();
    host.saveAnswers.clear();
    host.socket = StreamSocket{};
    mw.form = pristine_;
    mw.timers = app::InitialTimers();
    mw.messages = {};
    mw.shell = {};
    mw.link = {};
    mw.program = {};
    mw.run = {};  // closes any file the last input left open
    mw.settings = {};
    mw.review = {};
    mw.calibration = {};
    mw.chart = {};
    mw.analysis = {};
    return mw;
  }

  FuzzHost host;
  app::MainWindow mw{host};

 private:
  const ui::Form pristine_{mw.form};
};

}  // namespace rod::fuzz
