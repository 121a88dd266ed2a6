#pragma once
// Files the application reads as they are, UTF-8 (operator scripts).

#include <optional>
#include <string>

namespace rod::platform {

// The file's whole content, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace rod::platform
