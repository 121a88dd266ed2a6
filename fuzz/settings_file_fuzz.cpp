// A settings file ("Settings.bin") of any content, read as at start-up: its lines applied to
// the controls and the run state in order, a file that cannot be read or converted reported
// and rewritten. (Only the loading: start-up goes on to reload results files the settings
// name, and a fuzzed name could be any file of the machine.)

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fresh_window.h"
#include "scratch_directory.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The settings live in the working directory: the scratch directory while the input runs,
  // the fuzzer's own again afterwards (its corpus paths are relative to it).
  static const std::filesystem::path home = std::filesystem::current_path();
  const auto& scratch = rod::fuzz::ScratchDirectory();
  {
    std::ofstream out(scratch / "Settings.bin", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static rod::fuzz::FreshWindow window;
  rod::app::MainWindow& mw = window.Get();
  std::filesystem::current_path(scratch);
  rod::settings::LoadSettings(mw);
  std::filesystem::current_path(home);
  rod::fuzz::ClearScratchDirectory();
  return 0;
}
