#pragma once
// The options of `rod` that act as the operator would at start: connect to an instrument,
// load a program, choose the results file and press "Пуск". For demonstrations and training
// with the virtual instrument; without options the window starts as it always does.

#include <QObject>
#include <string>
#include <vector>

#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "script/operator_options.h"

namespace rod::qt {

struct DemoOptions {
  // The operator's choices; the results file comes with the cycle file. No address: no
  // scripted operator.
  script::OperatorOptions test{.cycleFile = true};
  bool start = false;
  std::string screenshot;    // save a picture of the window to this file ...
  std::string screenshots;   // ... or of each page to this directory (tasks.png, charts.png, ...)
  int quitAfterSeconds = 0;  // ... and close it after this many seconds (0: stay open)
};

// Parses the command line; false (with `error` set) on a bad option.
bool ParseDemoOptions(const std::vector<std::string>& args, DemoOptions& out, std::string& error);

class DemoOperator : public QObject {
 public:
  DemoOperator(DemoOptions options, FormWindow& window, QtHost& host, app::MainWindow& mw);

 private:
  void ActOut();
  void SetUpCharts();
  void SavePages();
  DemoOptions o_;
  FormWindow& window_;
  QtHost& host_;
  app::MainWindow& mw_;
};

}  // namespace rod::qt
