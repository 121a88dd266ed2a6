// The window on Windows does what it does on Linux: the example operator script, run by the
// Windows rod.exe of the folder users get (under Wine, on the test script's display) against
// that folder's rod-sim.exe, prints the same state as the Linux window run against rod-sim,
// and writes the same results files, byte for byte apart from the start time line. rod.exe is
// a window program, so this also shows that its script output reaches a pipe. Runs when
// ROD_WINDOWS_BUILD names a Windows build tree and ROD_WINE the Wine loader
// (scripts/test-windows sets both).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/file_open.h"
#include "run_support.h"
#include "sim_process.h"
#include "support/shell_command.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;

struct Window {
  std::string launcher;  // empty, or Wine
  std::string rod, sim;
  std::string environment;  // put before the command
};

struct Outcome {
  int code = -1;
  std::vector<std::string> out;  // standard output, line by line
  std::string err;
  std::map<std::string, std::string> files;  // the results files by name
};

// A printed memo line without the date and time of the start, which it holds when it is the
// results' "Начало тестирования: " line.
std::string WithoutTime(std::string line) {
  const std::string start = "Начало тестирования: ";
  if (const auto at = line.find(start); at != std::string::npos) line.erase(at + start.size());
  return line;
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

class CrossWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* windows = std::getenv("ROD_WINDOWS_BUILD");
    const char* wine = std::getenv("ROD_WINE");
    if (!windows || !wine) GTEST_SKIP() << "ROD_WINDOWS_BUILD and ROD_WINE are not set";
    if (std::string(ROD_WINDOW_PATH).empty()) GTEST_SKIP() << "no window in the Linux build";
    const fs::path folder = fs::path(windows) / ("rod-windows-" ROD_VERSION);
    // The window's own display: Qt's Windows platform, whatever the caller's environment says.
    onWindows = {wine, (folder / "rod.exe").string(), (folder / "rod-sim.exe").string(),
                 "QT_QPA_PLATFORM=windows"};
    dir = fs::temp_directory_path() / ("rod-cross-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("files kept in %s\n", dir.string().c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }

  // The example as it stands, but for the port, the program's folder and the results file,
  // which is named in Cyrillic, as operators name them.
  static std::string Example(std::uint16_t port) {
    std::ifstream in(ROD_EXAMPLES "/liion-test.rod");
    std::string script{std::istreambuf_iterator<char>(in), {}};
    const std::pair<std::string, std::string> changes[] = {
        {"127.0.0.1:15003", "127.0.0.1:" + std::to_string(port)},
        {"examples/liion-cycle.prg", "liion-cycle.prg"},
        {"/tmp/rod-example-liion.txt", "Ячейка 200 мАч.txt"},
    };
    for (const auto& [from, to] : changes) {
      const auto at = script.find(from);
      if (at == std::string::npos) return "";
      script.replace(at, from.size(), to);
    }
    return script;
  }

  Outcome Run(const Window& w, const fs::path& where) {
    Outcome o;
    fs::create_directories(where);
    fs::copy_file(ROD_EXAMPLES "/liion-cycle.prg", where / "liion-cycle.prg");
    SimProcess sim;
    if (!w.launcher.empty()) sim.launcher = {w.launcher};
    if (!sim.Start(w.sim, {"--object", "liion", "--capacity-mah", "200", "--soc", "0.3", "--speed",
                           "10000"})) {
      ADD_FAILURE() << "rod-sim did not start: " << w.sim << "\n" << sim.Output();
      return o;
    }
    const std::string script = Example(sim.Port());
    if (script.empty()) {
      ADD_FAILURE() << "the example script has changed";
      return o;
    }
    std::ofstream(where / "example.rod", std::ios::binary) << script;

    const fs::path err = where / "stderr.txt";
    std::string command = "cd " + Quoted(where.string()) + " && " + w.environment + " timeout 600 ";
    if (!w.launcher.empty()) command += Quoted(w.launcher) + " ";
    command += Quoted(w.rod) + " --script example.rod 2>" + Quoted(err.string());
    CommandLines run = RunForLines(command);
    o.code = run.code;
    o.out = std::move(run.lines);
    o.err = ReadBytes(err);
    sim.DrainOutput();
    if (o.code != 0) o.err += "\nrod-sim said:\n" + sim.Output();
    for (const auto& entry : fs::directory_iterator(where)) {
      const std::string name = platform::Utf8FromPath(entry.path().filename());
      if (name.rfind("Ячейка 200 мАч", 0) == 0) o.files[name] = ReadBytes(entry.path());
    }
    return o;
  }

  Window onLinux{"", ROD_WINDOW_PATH, ROD_SIM_PATH, "QT_QPA_PLATFORM=offscreen"};
  Window onWindows;
  fs::path dir;
};

TEST_F(CrossWindow, TheExampleScriptPrintsAndWritesTheSameAsOnLinux) {
  const Outcome fromLinux = Run(onLinux, dir / "linux");
  ASSERT_EQ(fromLinux.code, 0) << fromLinux.err;
  const Outcome fromWindows = Run(onWindows, dir / "windows");
  ASSERT_EQ(fromWindows.code, 0) << fromWindows.err;

  // The start's message (no settings yet), then the cycle memo as the example prints it: its
  // frame line, then a line per memo line.
  const auto memo = std::find_if(fromLinux.out.begin(), fromLinux.out.end(), [](const auto& line) {
    return line.rfind("Memo_Ch1ClkRz lines=", 0) == 0;
  });
  ASSERT_NE(memo, fromLinux.out.end());
  EXPECT_GT(fromLinux.out.end() - memo, 4);
  // Every line alike, the geometry too (both lay the window out from the same description),
  // but for the start time the memo shows.
  ASSERT_EQ(fromWindows.out.size(), fromLinux.out.size());
  for (std::size_t i = 0; i < fromLinux.out.size(); ++i)
    EXPECT_EQ(WithoutTime(fromWindows.out[i]), WithoutTime(fromLinux.out[i])) << "line " << i + 1;

  // The cycle file and a RawFile per cycle, by the same Cyrillic names.
  EXPECT_TRUE(fromLinux.files.contains("Ячейка 200 мАч-CLK.txt"));
  EXPECT_GE(fromLinux.files.size(), 4u);
  std::vector<std::string> linuxNames, windowsNames;
  for (const auto& [name, bytes] : fromLinux.files)
    linuxNames.push_back(name);
  for (const auto& [name, bytes] : fromWindows.files)
    windowsNames.push_back(name);
  EXPECT_EQ(windowsNames, linuxNames);
  for (const auto& [name, bytes] : fromLinux.files) {
    if (!fromWindows.files.contains(name)) continue;
    EXPECT_NE(bytes.find(platform::Utf8ToCp1251("Объект: Li-ion 200 мАч\r\n")), std::string::npos)
        << name;
    EXPECT_EQ(WithoutStartTime(fromWindows.files.at(name)), WithoutStartTime(bytes)) << name;
  }
}

}  // namespace
}  // namespace rod::testing
