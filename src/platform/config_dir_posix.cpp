#include "platform/config_dir.h"
#include "platform/echo_off.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace rod::platform {

std::string ConfigDir() {
  const char* dir = std::getenv("ROD_CONFIG_DIR");
  if (dir && *dir) return dir;
  return "/etc/rod";
}

namespace {

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Root gives the file to `name` when the system has that group; anyone else keeps it private.
std::optional<gid_t> ReaderGroupId(const std::string& name) {
  if (name.empty() || ::geteuid() != 0) return std::nullopt;
  // A group of many members needs a larger buffer than most.
  for (std::size_t size = 4096; size <= (std::size_t{1} << 24); size *= 4) {
    std::vector<char> buffer(size);
    group entry{};
    group* found = nullptr;
    const int error = ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE) continue;
    if (error != 0 || !found) return std::nullopt;
    return found->gr_gid;
  }
  return std::nullopt;
}

// A new temporary file in the same folder, its owner, group and mode set before a byte is
// written, flushed to disk and renamed over `path`: at no instant may anyone else read it.
std::string WriteReplacing(const std::string& path, const std::string& content,
                           std::optional<gid_t> readerGroup) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return target.parent_path().string() + ": " + ec.message();

  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Errno(temp);
  // The mode of a file that was already there is set too; the group is given while the file
  // is still owner-only, and only then may the group read.
  bool ok = ::fchmod(fd, 0600) == 0;
  if (ok && readerGroup)
    ok = ::fchown(fd, static_cast<uid_t>(-1), *readerGroup) == 0 && ::fchmod(fd, 0640) == 0;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  std::string error = ok ? "" : Errno(temp);
  if (::close(fd) != 0 && error.empty()) error = Errno(temp);
  if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0) error = Errno(path);
  if (!error.empty()) std::remove(temp.c_str());
  return error;
}

}  // namespace

std::string WritePrivateFile(const std::string& path, const std::string& content) {
  return WriteReplacing(path, content, std::nullopt);
}

std::string WriteGroupReadableFile(const std::string& path, const std::string& content,
                                   const std::string& readerGroup) {
  return WriteReplacing(path, content, ReaderGroupId(readerGroup));
}

struct EchoOff::Saved {
  termios mode{};
};

EchoOff::EchoOff() {
  termios mode{};
  if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &mode) != 0) return;
  saved_ = std::make_unique<Saved>(Saved{mode});
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode);
}

EchoOff::~EchoOff() {
  if (saved_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_->mode);
}

}  // namespace rod::platform
