#include "device_link/link_hooks.h"

#include "app/main_window.h"

namespace rod::link {

void OnDataFrameConfirmed(app::MainWindow&, std::span<const std::uint8_t, kDataFrameLength>) {
  // The record decoder and point intake take the frame here (and may move the AckValue).
}

void EndOfTestFiles(app::MainWindow&) {
  // The results files write the termination line, clear their names and close here.
}

void SaveSettingsOnConnect(app::MainWindow&) {
  // The settings file is written here.
}

}  // namespace rod::link
