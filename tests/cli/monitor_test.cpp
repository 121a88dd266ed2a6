// rod-run monitor against the virtual instrument: the link comes up and the lines carry what
// the control panel and the memory group show.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/sim_process.h"
#include "support/shell_command.h"

namespace rod {
namespace {

std::vector<std::string> Lines(const std::string& command) {
  std::vector<std::string> lines;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, p)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  pclose(p);
  return lines;
}

TEST(RodRunMonitor, PrintsThePanelOnceASecondWhileConnected) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.Start(ROD_SIM_PATH, {"--object", "recorder", "--records-per-second", "5"}));
  const auto lines = Lines(std::string(ROD_RUN_PATH) +
                           " monitor 127.0.0.1:" + std::to_string(sim.Port()) + " --seconds 3");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("связь есть"), std::string::npos) << lines[2];
  // The recorder charges: mode, voltage and current come from its status frames.
  EXPECT_NE(lines[2].find("Режим: CHCC"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find(" В |"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("Состояние памяти: НОРМА"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[2].rfind("[    3 s]", 0), 0u) << lines[2];
  // It only watches: the records stay in the instrument (5 a second for 3 seconds).
  EXPECT_EQ(lines[2].find("Записей: 0 "), std::string::npos) << lines[2];
}

TEST(RodRunMonitor, WithoutAnInstrumentSaysSoAndRefusesBadArguments) {
  const std::uint16_t port = testing::FreeLoopbackPort();
  const auto lines = Lines(std::string(ROD_RUN_PATH) +
                           " monitor 127.0.0.1:" + std::to_string(port) + " --seconds 1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("НЕТ СВЯЗИ | Режим: ?"), std::string::npos) << lines[0];
  for (const char* bad : {"monitor", "monitor 127.0.0.1:99999", "monitor 127.0.0.1 --seconds x"})
    EXPECT_EQ(testing::ExitCodeOf(std::system(
                  (std::string(ROD_RUN_PATH) + " " + bad + testing::kDiscardStderr).c_str())),
              2)
        << bad;
}

}  // namespace
}  // namespace rod
