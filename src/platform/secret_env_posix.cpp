#include <cstdlib>

#include "platform/secret_env.h"

namespace rod::platform {

std::optional<std::string> TakeSecretFromEnvironment(const std::string& name) {
  char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  std::string secret(value);
  // The text lives in the environment block the process was started with: clear it there too.
  for (volatile char* p = value; *p; ++p)
    *p = '\0';
  ::unsetenv(name.c_str());
  return secret;
}

}  // namespace rod::platform
