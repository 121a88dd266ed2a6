#pragma once
// The window as the front end of a script or of the operator's sequence: events run as the
// operator's do, and time passes in the window's own event loop, so timers, the link and
// redraws all run while it waits.

#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "script/interpreter.h"

namespace rod::qt {

class WindowFrontEnd : public script::FrontEnd {
 public:
  WindowFrontEnd(FormWindow& window, QtHost& host) : window_(window), host_(host) {}

  void Event(const std::function<void(app::MainWindow&)>& handler) override {
    window_.Run(handler);
  }
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override;
  void SetInstrumentPort(std::uint16_t port) override { host_.Redirect().port = port; }
  std::string Stopped() const override {
    return window_.isVisible() ? "" : "the window was closed";
  }

 private:
  FormWindow& window_;
  QtHost& host_;
};

}  // namespace rod::qt
