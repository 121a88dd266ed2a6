#pragma once
// What the core asks of its front end (the Qt window, rod-run, the tests' fake). Messages and
// timers are not here: they are state of the MainWindow that every front end mirrors after
// each handler (see messages.h and timers.h), so no front end can call back into the core
// while a handler runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/client_socket.h"
#include "platform/local_time.h"
#include "ui/controls.h"

namespace rod::app {

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "Текстовые (*.txt)|*.txt" style
  std::string defaultExtension;
  std::string initialPath;
};

class Host {
 public:
  virtual ~Host() = default;

  // The local date (short format) and time (long format) now.
  virtual platform::DateTimeTexts Now() = 0;

  // Milliseconds on the front end's monotonic clock (from its start), the clock its timers
  // run on; stamps the queued messages. 0 for a host without a clock.
  virtual std::int64_t ClockMs() { return 0; }

  // Modal dialogs: the chosen path, or empty when the operator cancels.
  virtual std::string OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::string SaveFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<ui::Colour> ColourDialog(ui::Colour initial) = 0;

  // Width in pixels of a text in the window's font.
  virtual int TextWidth(std::string_view text) = 0;

  // This computer's IPv4 address as text (empty when none is known).
  virtual std::string LocalAddress() = 0;

  // The instrument's TCP socket (non-blocking; errors are swallowed).
  virtual platform::ClientSocket& Socket() = 0;

  // Charts are drawn only by a front end with a window. There, a chart (by its control name)
  // is written as currently drawn to a picture file: a Windows bitmap, or PNG for a name
  // ending in ".png". False when the file could not be written.
  virtual bool DrawsCharts() { return false; }
  virtual bool SaveChartPicture(std::string_view /*chart*/, const std::string& /*path*/) {
    return false;
  }
};

}  // namespace rod::app
