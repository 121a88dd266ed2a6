#pragma once
// The front end of the script tests: handlers and timers on the virtual clock; every message
// is printed when it is put on screen and closed at once.

#include <algorithm>
#include <string>
#include <vector>

#include "script/interpreter.h"
#include "support/virtual_loop.h"

namespace rod::testing {

class VirtualFrontEnd : public script::FrontEnd {
 public:
  VirtualFrontEnd(app::MainWindow& mw, std::vector<std::string>& out) : loop(mw), out_(out) {}
  void Event(const std::function<void(app::MainWindow&)>& handler) override {
    loop.Event(handler);
    Drain();
  }
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
    const std::int64_t end = loop.NowMs() + limit.count();
    while (!done()) {
      if (loop.NowMs() >= end || !Stopped().empty()) return false;
      loop.Advance(std::min<std::int64_t>(5, end - loop.NowMs()));
      Drain();
    }
    return true;
  }
  void SetInstrumentPort(std::uint16_t p) override { port = p; }
  std::string Stopped() const override {
    return closeAtMs >= 0 && loop.NowMs() >= closeAtMs ? "the window was closed" : "";
  }

  VirtualLoop loop;
  std::uint16_t port = 0;
  std::int64_t closeAtMs = -1;  // the operator closes the window then

 private:
  void Drain() {
    const auto& shown = loop.MessagesShown();
    for (; seen_ < shown.size(); ++seen_)
      out_.push_back("message: " + shown[seen_]);
  }
  std::vector<std::string>& out_;
  std::size_t seen_ = 0;
};

}  // namespace rod::testing
