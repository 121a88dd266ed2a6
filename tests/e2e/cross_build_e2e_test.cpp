// The results files are a contract that must not depend on the system: the same program run
// by the Linux build (rod-run against rod-sim) and by the Windows build (rod-run.exe against
// rod-sim.exe, under Wine) gives the same files, byte for byte, apart from the line with the
// start time; and `rod-run frame` prints the same frame. The results go to a folder and files
// named in Cyrillic, as operators name them. Runs when ROD_WINDOWS_BUILD names a Windows build
// tree and ROD_WINE the Wine loader (scripts/test-windows sets both).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/cp1251.h"
#include "platform/file_open.h"
#include "run_support.h"
#include "sim_process.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;

// A supercapacitor charged, rested and discharged, twice: both results files, RAW rows with
// ESR pulses, cycle rows with the capacitance.
const std::vector<ProgramStep> kProgram = {
    {2, 1, {"1", 0}, {"4", 0}, {"1", 2}, 2, 0},  // Заряд CC 1 А до 4 В, ESR
    {3, 8, {"1", 1}, {}, {}},                    // Релаксация 1 мин
    {4, 4, {"1", 0}, {"0.5", 0}, {"1", 2}},      // Разряд CC 1 А до 0.5 В
};
const std::vector<std::string> kSim = {"--object", "supercap", "--speed", "1000"};

struct Build {
  std::vector<std::string> launcher;  // empty, or Wine
  std::string run, sim;
};

class CrossBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* windows = std::getenv("ROD_WINDOWS_BUILD");
    const char* wine = std::getenv("ROD_WINE");
    if (!windows || !wine) GTEST_SKIP() << "ROD_WINDOWS_BUILD and ROD_WINE are not set";
    windowsBuild = {{wine},
                    (fs::path(windows) / "src/cli/rod-run.exe").string(),
                    (fs::path(windows) / "sim/rod-sim.exe").string()};
    dir = fs::temp_directory_path() / ("rod-cross-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(SaveProgram(dir / "program.prg", kProgram, "2"));
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("files kept in %s\n", dir.string().c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }

  int Run(const Build& build, const fs::path& where, const std::vector<std::string>& args) {
    std::vector<std::string> all = build.launcher;
    all.push_back(build.run);
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(all[0], {all.begin() + 1, all.end()}, where, where / "rod-run.log", 300,
                      nullptr);
  }

  // Runs the test in `where`; the results folder's files by name.
  std::map<std::string, std::string> RunTest(const Build& build, const fs::path& where) {
    fs::create_directories(where / platform::PathFromUtf8("Испытания"));
    SimProcess sim;
    sim.launcher = build.launcher;
    if (!sim.Start(build.sim, kSim)) {
      ADD_FAILURE() << "rod-sim did not start: " << build.sim << "\n" << sim.Output();
      return {};
    }
    const std::vector<std::string> args = {"test",
                                           "127.0.0.1:" + std::to_string(sim.Port()),
                                           "--program",
                                           (dir / "program.prg").string(),
                                           "--results",
                                           "Испытания/Ячейка №2.txt",
                                           "--object",
                                           "Ячейка №2",
                                           "--cycle-file",
                                           "--raw-period",
                                           "5",
                                           "--quiet",
                                           "--timeout",
                                           "120"};
    const int code = Run(build, where, args);
    sim.DrainOutput();
    EXPECT_EQ(code, 0) << build.run << " said:\n"
                       << ReadBytes(where / "rod-run.log") << "\nrod-sim said:\n"
                       << sim.Output();
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(where / platform::PathFromUtf8("Испытания")))
      files[platform::Utf8FromPath(entry.path().filename())] = ReadBytes(entry.path());
    return files;
  }

  Build linuxBuild{{}, ROD_RUN_PATH, ROD_SIM_PATH};
  Build windowsBuild;
  fs::path dir;
};

TEST_F(CrossBuild, SameProgramGivesTheSameResultsFilesAndFrame) {
  const auto onLinux = RunTest(linuxBuild, dir / "linux");
  const auto onWindows = RunTest(windowsBuild, dir / "windows");
  ASSERT_EQ(onLinux.size(), 3u) << "the cycle file and a RawFile per cycle";
  ASSERT_TRUE(onLinux.contains("Ячейка №2-CLK.txt"));
  std::vector<std::string> linuxNames, windowsNames;
  for (const auto& [name, bytes] : onLinux)
    linuxNames.push_back(name);
  for (const auto& [name, bytes] : onWindows)
    windowsNames.push_back(name);
  EXPECT_EQ(windowsNames, linuxNames);
  for (const auto& [name, bytes] : onLinux) {
    if (!onWindows.contains(name)) continue;
    const std::string& other = onWindows.at(name);
    EXPECT_NE(bytes.find(platform::Utf8ToCp1251("Объект: Ячейка №2\r\n")), std::string::npos)
        << name;
    EXPECT_EQ(WithoutStartTime(other), WithoutStartTime(bytes)) << name;
  }

  const std::vector<std::string> frame = {"frame", (dir / "program.prg").string(), "--cycles", "2"};
  ASSERT_EQ(Run(linuxBuild, dir / "linux", frame), 0);
  const std::string linuxFrame = ReadBytes(dir / "linux" / "rod-run.log");
  ASSERT_EQ(Run(windowsBuild, dir / "windows", frame), 0);
  EXPECT_NE(linuxFrame.find("CommandFrame"), std::string::npos) << linuxFrame;
  EXPECT_EQ(ReadBytes(dir / "windows" / "rod-run.log"), linuxFrame);

  // The export of those files is the same too; a second export on Windows replaces the first
  // (where the C library's rename would refuse).
  const std::string results = "Испытания/Ячейка №2.txt";
  for (const Build* build : {&linuxBuild, &windowsBuild, &windowsBuild}) {
    const fs::path where = dir / (build == &linuxBuild ? "linux" : "windows");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", results},
          std::vector<std::string>{"export", results, "--format", "excel"}})
      ASSERT_EQ(Run(*build, where, args), 0) << ReadBytes(where / "rod-run.log");
  }
  for (const char* name : {"Ячейка №2.bdf.csv", "Ячейка №2-raw.csv", "Ячейка №2-cycles.csv"}) {
    const fs::path file = platform::PathFromUtf8("Испытания") / platform::PathFromUtf8(name);
    const std::string onLinuxBytes = ReadBytes(dir / "linux" / file);
    EXPECT_GE(std::count(onLinuxBytes.begin(), onLinuxBytes.end(), '\n'), 7) << name;
    EXPECT_EQ(ReadBytes(dir / "windows" / file), onLinuxBytes) << name;
  }
}

}  // namespace
}  // namespace rod::testing
