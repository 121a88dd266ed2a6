#pragma once
// The options of `rod` that act as the operator would at start: connect to an instrument,
// load a program, choose the results file and press "Пуск". For demonstrations and training
// with the virtual instrument; without options the window starts as it always does.

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

#include "qt/form_window.h"
#include "qt/qt_host.h"

namespace rod::qt {

struct DemoOptions {
  std::string address;  // ADDRESS or ADDRESS:PORT; empty: no scripted operator
  std::string program, results, object, cycles;
  int rawPeriod = -1;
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
  void Step();
  void SetUpCharts();
  void SavePages();
  DemoOptions o_;
  FormWindow& window_;
  QtHost& host_;
  app::MainWindow& mw_;
  QTimer timer_;
  int stage_ = 0;
};

}  // namespace rod::qt
