#pragma once
// Standard input's echo, off while a secret is typed. Each system's config_dir file says how
// (a terminal's mode on POSIX, a console's on Windows); ReadSecretLine (config_dir.cpp) is
// written once over it.

#include <memory>

namespace rod::platform {

class EchoOff {
 public:
  // Turns the echo off when standard input is a terminal (on Windows a console).
  EchoOff();
  // Puts it back as it was.
  ~EchoOff();
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  // Whether standard input is a terminal whose echo is off now.
  bool Active() const { return saved_ != nullptr; }

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace rod::platform
