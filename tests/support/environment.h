#pragma once
// Setting the test process's environment, which child processes inherit, on every system.
// Windows gets the value in UTF-16, so a folder named in Cyrillic keeps its name.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace rod::testing {

inline void SetEnv(const char* name, const std::filesystem::path& value) {
#ifdef _WIN32
  _wputenv_s(std::wstring(name, name + std::char_traits<char>::length(name)).c_str(),
             value.c_str());
#else
  ::setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");  // an empty value removes the variable there
#else
  ::unsetenv(name);
#endif
}

}  // namespace rod::testing
