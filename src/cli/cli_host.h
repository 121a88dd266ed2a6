#pragma once
// The Host of rod-run: the real socket and clock; dialogs answered from a script.

#include <deque>
#include <string>

#include "app/host.h"
#include "platform/asio_client_socket.h"

namespace rod::cli {

// The instrument listens on its fixed port; a virtual instrument on this machine may listen
// elsewhere. The core always asks for the instrument's port; this socket can redirect it.
class RedirectingSocket : public platform::ClientSocket {
 public:
  std::uint16_t port = 0;  // 0: the port the core asks for
  void Open(const std::string& address, std::uint16_t requested) override {
    real_.Open(address, port != 0 ? port : requested);
  }
  std::size_t Read(std::span<std::uint8_t> out) override { return real_.Read(out); }
  void Send(std::span<const std::uint8_t> bytes) override { real_.Send(bytes); }
  void Close() override { real_.Close(); }
  bool IsOpen() const override { return real_.IsOpen(); }
  std::uint64_t ConnectionNumber() const override { return real_.ConnectionNumber(); }

 private:
  platform::AsioClientSocket real_;
};

// "ADDRESS" or "ADDRESS:PORT"; false when the port is not a number from 1 to 65535.
bool SplitAddress(std::string text, std::string& address, std::uint16_t& port);

class CliHost : public app::Host {
 public:
  std::deque<std::string> openAnswers;  // answers of the next open dialogs ("" = cancel)
  std::deque<std::string> saveAnswers;

  platform::DateTimeTexts Now() override;
  std::string OpenFileDialog(const app::FileDialogRequest& request) override;
  std::string SaveFileDialog(const app::FileDialogRequest& request) override;
  std::optional<ui::Colour> ColourDialog(ui::Colour) override { return std::nullopt; }
  // No window font here: an average character width of the window's font.
  int TextWidth(std::string_view text) override;
  std::string LocalAddress() override;
  platform::ClientSocket& Socket() override { return socket_; }
  RedirectingSocket& Redirect() { return socket_; }

 private:
  RedirectingSocket socket_;
  std::string address_;
  bool addressKnown_ = false;
};

}  // namespace rod::cli
