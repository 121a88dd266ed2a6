/*
 * Answers the application's host queries for the fuzz targets with fixed values. The open and save
 * dialogs return queued file names in order, and an empty name once their queue runs out.
 */
#pragma once
// A Host for the fuzz targets: fixed clock, scripted dialog answers, a StreamSocket.

#include <deque>
#include <string>

#include "app/host.h"
#include "stream_socket.h"

namespace rod::fuzz {

class FuzzHost : public app::Host {
 public:
  std::deque<std::string> openAnswers, saveAnswers;
  StreamSocket socket;

  platform::DateTimeTexts Now() override { return {"15.12.2026", "6:50:00"}; }
  std::string OpenFileDialog(const app::FileDialogRequest&) override { return Next(openAnswers); }
  std::string SaveFileDialog(const app::FileDialogRequest&) override { return Next(saveAnswers); }
  std::optional<ui::Colour> ColourDialog(ui::Colour) override { return std::nullopt; }
  // Six units per byte, so multi-byte UTF-8 text counts wider per character.
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 6; }
  std::string LocalAddress() override { return "192.0.2.10"; }
  platform::ClientSocket& Socket() override { return socket; }

 private:
  static std::string Next(std::deque<std::string>& answers) {
    // An empty queue gives an empty name instead of failing, so a target that queues fewer answers
    // than the dialogs it opens still runs.
    if (answers.empty()) return {};
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace rod::fuzz
