#pragma once
// A secret handed to the program in its environment by the process that starts it (the
// Windows installer, whose way of starting programs gives them no standard input): read once
// and taken out of the environment, so it is not passed on nor left to be read later.

#include <optional>
#include <string>

namespace rod::platform {

// The value of the environment variable `name`, or nothing when it is not set. The variable is
// overwritten in place and removed before this returns.
std::optional<std::string> TakeSecretFromEnvironment(const std::string& name);

}  // namespace rod::platform
