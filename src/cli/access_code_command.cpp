// rod-run access-code set: the installation's calibration access code.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "calibration/access_code.h"
#include "cli/commands.h"
#include "platform/config_dir.h"
#include "platform/secret_env.h"

namespace rod::cli {

namespace {

// The usage text is also printed as the error reply. Wrong arguments send it to standard error
// with exit code 2, and --help sends it to standard output with exit code 0.
constexpr const char* kUsage =
    "usage: rod-run access-code set [--from-env NAME]\n"
    "  Reads the calibration access code (exactly four digits) from standard input and keeps\n"
    "  a salted hash of it in the installation's configuration folder (ROD_CONFIG_DIR when\n"
    "  set, else /etc/rod, readable by its owner alone, and by the group rod too when root\n"
    "  writes it; on Windows C:\\ProgramData\\rod, changed by administrators only).\n"
    "  --from-env NAME: the code is the environment variable NAME instead (for an installer\n"
    "  that cannot give a program standard input); it is removed from the environment.\n";

// Overwrites the code's characters before the memory is let go.
void Wipe(std::string& text) {
  // The zeros are written through a volatile pointer because the string is cleared right after and
  // never read again. Plain stores of that kind may be removed by the compiler as dead.
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i)
    p[i] = 0;
  // The code is zeroed before the clear, so size() drops to 0 only once the characters themselves
  // are overwritten.
  text.clear();
}

}  // namespace

// Two argument shapes are accepted: {"set"}, which reads the code from standard input, and {"set",
// "--from-env", NAME} with a non-empty NAME. Anything else is a usage error with exit 2.
int RunAccessCode(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // For example, {"set", "--from-env", ""} gives false here and so falls to the usage error below.
  const bool fromEnv = args.size() == 3 && args[1] == "--from-env" && !args[2].empty();
  // When args is empty, the size test is already true, so args[0] is never read.
  if ((args.size() != 1 && !fromEnv) || args[0] != "set") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A variable, not an argument: every process may read another's command line, while the
  // environment of an administrator's process is for administrators only.
  std::optional<std::string> code = fromEnv
                                        ? platform::TakeSecretFromEnvironment(args[2])
                                        : platform::ReadSecretLine("access code (four digits): ");
  // Only the environment path has its own message for a missing value. A missing line on standard
  // input falls to the four-digit message below.
  if (fromEnv && !code) {
    std::fprintf(stderr, "rod-run access-code: %s is not set\n", args[2].c_str());
    return 2;
  }
  // A code that fails the format check is wiped before the return, so the rejected text is also
  // overwritten.
  if (!code || !calibration::IsAccessCodeText(*code)) {
    if (code) Wipe(*code);
    std::fputs("rod-run access-code: the code must be exactly four digits\n", stderr);
    return 2;
  }
  const std::string path = calibration::AccessFilePath();
  const std::string error =
      calibration::WriteAccessCode(path, *code, calibration::InteractiveCost());
  // The code is wiped straight after hashing and before the error check, so both the failure
  // branch and the success branch leave no copy in this string.
  Wipe(*code);
  if (!error.empty()) {
    std::fprintf(stderr, "rod-run access-code: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "rod-run access-code: written to %s\n", path.c_str());
  return 0;
}

}  // namespace rod::cli
