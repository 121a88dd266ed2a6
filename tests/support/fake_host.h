#pragma once
// The tests' Host: a fixed date and time, scripted dialog answers, a text measure of 6
// pixels a character, a scripted socket.

#include <deque>
#include <string>
#include <vector>

#include "app/host.h"
#include "support/fake_socket.h"

namespace rod::testing {

class FakeHost : public app::Host {
 public:
  platform::DateTimeTexts now{"15.12.2026", "2:09:41"};
  std::deque<std::string> openAnswers;  // next answers of the open dialog ("" = cancel)
  std::deque<std::string> saveAnswers;
  std::vector<app::FileDialogRequest> dialogs;  // every dialog asked for
  std::string localAddress = "192.0.2.10";
  int pixelsPerCharacter = 6;

  platform::DateTimeTexts Now() override { return now; }
  // The virtual clock of the VirtualLoop driving this host, when one does.
  const std::int64_t* clockMs = nullptr;
  std::int64_t ClockMs() override { return clockMs ? *clockMs : 0; }
  std::string OpenFileDialog(const app::FileDialogRequest& r) override;
  std::string SaveFileDialog(const app::FileDialogRequest& r) override;
  std::optional<ui::Colour> ColourDialog(ui::Colour) override;
  int TextWidth(std::string_view text) override;
  std::string LocalAddress() override { return localAddress; }
  platform::ClientSocket& Socket() override { return socket; }

  // Colour dialogs: the next answers (none left: cancelled).
  std::deque<ui::Colour> colourAnswers;
  // Chart pictures: whether this host draws charts, what it was asked to write, and
  // whether writing fails.
  bool drawsCharts = false;
  bool pictureFails = false;
  std::vector<std::pair<std::string, std::string>> pictures;  // chart, path
  bool DrawsCharts() override { return drawsCharts; }
  bool SaveChartPicture(std::string_view chart, const std::string& path) override;

  FakeSocket socket;  // the instrument's link, scripted by the test
};

}  // namespace rod::testing
