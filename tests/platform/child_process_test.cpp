// Another program run without a shell: its arguments as given, our environment with the added
// variables, nothing of ours open in it but the standard output and error.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/child_process.h"

namespace rod::platform {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ChildProcess, GetsItsWordsOurEnvironmentWithTheVariablesAndNothingElseOfOurs) {
  const fs::path dir = fs::temp_directory_path() / "rod_child_process_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "out.txt";
  setenv("ROD_CHILD_KEPT", "kept", 1);
  setenv("ROD_TEXT", "old value", 1);
  // Opened without close-on-exec, as the results files and the instrument's socket are.
  std::FILE* held = std::fopen((dir / "held.txt").c_str(), "w");
  ASSERT_NE(held, nullptr);
  const std::string fd = std::to_string(fileno(held));
  const std::string script =
      "printf '%s|%s|%s|%s\\n' \"$1\" \"$ROD_EVENT\" \"$ROD_TEXT\" \"$ROD_CHILD_KEPT\" > \"$2\";"
      "env | grep -c '^ROD_TEXT=' >> \"$2\";"
      "read line; echo \"stdin $?\" >> \"$2\";"
      "if [ -e /proc/$$/fd/" +
      fd +
      " ]; then echo leaked >> \"$2\"; fi;"
      "exit 7";
  std::string error;
  const std::optional<int> code =
      RunChildAndWait({"sh", "-c", script, "sh", "a b 'c'", out.string()},
                      {{"ROD_EVENT", "link-lost"}, {"ROD_TEXT", "НЕТ СВЯЗИ"}}, error);
  std::fclose(held);
  unsetenv("ROD_TEXT");
  ASSERT_EQ(code, 7) << error;
  EXPECT_EQ(ReadAll(out), "a b 'c'|link-lost|НЕТ СВЯЗИ|kept\n1\nstdin 1\n");
  fs::remove_all(dir);
}

TEST(ChildProcess, TellsAProgramThatCannotStartAndOneKilledBySignal) {
  std::string error;
  EXPECT_EQ(RunChildAndWait({"rod-no-such-program"}, {}, error), std::nullopt);
  EXPECT_EQ(error, "cannot run rod-no-such-program: No such file or directory");
  EXPECT_EQ(RunChildAndWait({"sh", "-c", "kill -TERM $$"}, {}, error), 128 + 15);
}

}  // namespace
}  // namespace rod::platform
