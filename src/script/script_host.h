#pragma once
// The Host of a window run by a script: the front end's own Host for the clock, the socket
// and the text measure; the script's queued answers for the dialogs. A dialog that opens with
// no answer queued is cancelled and says so on the script's output.

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/host.h"

namespace rod::script {

inline constexpr const char* kColourDialogTitle = "Цвет";

class ScriptHost : public app::Host {
 public:
  using Printer = std::function<void(const std::string&)>;
  ScriptHost(app::Host& frontEnd, Printer print) : inner_(frontEnd), print_(std::move(print)) {}

  // Answers of the next dialogs, in order; an empty path or no colour cancels.
  std::deque<std::string> openAnswers, saveAnswers;
  std::deque<std::optional<ui::Colour>> colourAnswers;

  platform::DateTimeTexts Now() override { return inner_.Now(); }
  std::int64_t ClockMs() override { return inner_.ClockMs(); }
  std::string OpenFileDialog(const app::FileDialogRequest& request) override;
  std::string SaveFileDialog(const app::FileDialogRequest& request) override;
  std::optional<ui::Colour> ColourDialog(ui::Colour initial) override;
  int TextWidth(std::string_view text) override { return inner_.TextWidth(text); }
  std::string LocalAddress() override { return inner_.LocalAddress(); }
  platform::ClientSocket& Socket() override { return inner_.Socket(); }
  bool DrawsCharts() override { return inner_.DrawsCharts(); }
  bool SaveChartPicture(std::string_view chart, const std::string& path) override {
    return inner_.SaveChartPicture(chart, path);
  }

 private:
  std::string FileAnswer(std::deque<std::string>& answers, const std::string& title);
  app::Host& inner_;
  Printer print_;
};

}  // namespace rod::script
