#pragma once

#include <QWidget>

#include "app/host.h"
#include "platform/asio_client_socket.h"

namespace rod::qt {

// The Host of the window: Qt dialogs, the window font's text measure, the platform's clock
// and address.
class QtHost : public app::Host {
 public:
  void SetDialogParent(QWidget* parent) { parent_ = parent; }

  platform::DateTimeTexts Now() override;
  std::string OpenFileDialog(const app::FileDialogRequest& request) override;
  std::string SaveFileDialog(const app::FileDialogRequest& request) override;
  std::optional<ui::Colour> ColourDialog(ui::Colour initial) override;
  int TextWidth(std::string_view text) override;
  std::string LocalAddress() override;
  platform::ClientSocket& Socket() override { return socket_; }

 private:
  platform::AsioClientSocket socket_;
  QWidget* parent_ = nullptr;
  std::string localAddress_;
  bool addressKnown_ = false;
};

// "Текстовые (*.txt)|*.txt" to Qt's "Текстовые (*.txt)".
QString QtFilter(const std::string& filter);

}  // namespace rod::qt
