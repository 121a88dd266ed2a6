#pragma once
// The Host of rod-run: the real socket and clock; dialogs answered from a script.

#include <chrono>
#include <deque>
#include <string>

#include "app/host.h"
#include "platform/redirecting_socket.h"

namespace rod::cli {

class CliHost : public app::Host {
 public:
  std::deque<std::string> openAnswers;  // answers of the next open dialogs ("" = cancel)
  std::deque<std::string> saveAnswers;

  platform::DateTimeTexts Now() override;
  std::int64_t ClockMs() override;
  std::string OpenFileDialog(const app::FileDialogRequest& request) override;
  std::string SaveFileDialog(const app::FileDialogRequest& request) override;
  std::optional<ui::Colour> ColourDialog(ui::Colour) override { return std::nullopt; }
  // No window font here: an average character width of the window's font.
  int TextWidth(std::string_view text) override;
  std::string LocalAddress() override;
  platform::ClientSocket& Socket() override { return socket_; }
  platform::RedirectingSocket& Redirect() { return socket_; }

 private:
  platform::RedirectingSocket socket_;
  std::string address_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool addressKnown_ = false;
};

}  // namespace rod::cli
