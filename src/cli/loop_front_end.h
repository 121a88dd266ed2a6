#pragma once
// The real-time loop as the front end of a script or of the operator's sequence: events run
// on the loop, time passes with its timers, and an interrupt (Ctrl-C) ends every wait.

#include <csignal>

#include "cli/cli_host.h"
#include "cli/realtime_loop.h"
#include "script/interpreter.h"

namespace rod::cli {

class LoopFrontEnd : public script::FrontEnd {
 public:
  LoopFrontEnd(RealtimeLoop& loop, CliHost& host, const volatile std::sig_atomic_t& interrupted)
      : loop_(loop), host_(host), interrupted_(interrupted) {}
  void Event(const std::function<void(app::MainWindow&)>& handler) override {
    loop_.Event(handler);
  }
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
    return loop_.RunUntil([&] { return interrupted_ || done(); }, limit) && !interrupted_;
  }
  void SetInstrumentPort(std::uint16_t port) override { host_.Redirect().port = port; }
  std::string Stopped() const override { return interrupted_ ? "interrupted" : ""; }

 private:
  RealtimeLoop& loop_;
  CliHost& host_;
  const volatile std::sig_atomic_t& interrupted_;
};

}  // namespace rod::cli
