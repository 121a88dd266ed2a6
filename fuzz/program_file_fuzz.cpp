// A program file (.prg) of any content loaded with "Загрузить...", its rows checked by the
// step editor as though the instrument were connected and idle, and packed into the
// CommandFrame that "Пуск" would send.

#include <cstdint>
#include <fstream>

#include "device_link/command_frame.h"
#include "fresh_window.h"
#include "scratch_directory.h"
#include "test_program/program_file.h"
#include "test_program/program_refresh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = rod::fuzz::ScratchDirectory() / "program.prg";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static rod::fuzz::FreshWindow window;
  rod::app::MainWindow& mw = window.Get();
  window.host.openAnswers.push_back(file.string());
  rod::program::B_PrgLoadCh1Click(mw);
  const rod::program::LinkView idle{true, 1, 0};
  rod::program::RefreshTestProgram(mw, idle);
  rod::link::CommandArgs args;
  args.RunCommand = 2;
  args.CycleCount = mw.program.steps.Cycles;
  args.RawPeriod = mw.program.RawPeriod;
  static_cast<void>(rod::link::BuildCommandFrame(mw.program.steps, args));
  return 0;
}
