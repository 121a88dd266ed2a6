#pragma once

#include <QWidget>

#include <chrono>
#include <deque>
#include "app/host.h"

#include "platform/redirecting_socket.h"

namespace rod::qt {

// The Host of the window: Qt dialogs, the window font's text measure, the platform's clock
// and address.
class QtHost : public app::Host {
 public:
  void SetDialogParent(QWidget* parent) { parent_ = parent; }

  platform::DateTimeTexts Now() override;
  std::int64_t ClockMs() override;
  std::string OpenFileDialog(const app::FileDialogRequest& request) override;
  std::string SaveFileDialog(const app::FileDialogRequest& request) override;
  std::optional<ui::Colour> ColourDialog(ui::Colour initial) override;
  int TextWidth(std::string_view text) override;
  std::string LocalAddress() override;
  platform::ClientSocket& Socket() override { return socket_; }
  platform::RedirectingSocket& Redirect() { return socket_; }
  bool DrawsCharts() override { return true; }
  bool SaveChartPicture(std::string_view chart, const std::string& path) override;

  // Answers given in place of the next file dialogs (the demo's scripted operator).
  std::deque<std::string> scriptedOpenAnswers, scriptedSaveAnswers;

 private:
  platform::RedirectingSocket socket_;
  QWidget* parent_ = nullptr;
  std::string localAddress_;
  bool addressKnown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// "Текстовые (*.txt)|*.txt" to Qt's "Текстовые (*.txt)".
QString QtFilter(const std::string& filter);

}  // namespace rod::qt
