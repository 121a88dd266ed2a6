#pragma once
// The installation's configuration folder and the small private files kept there (the
// calibration access hash). Settings.bin is not one of them: it lives in the working folder.

#include <optional>
#include <string>

namespace rod::platform {

// ROD_CONFIG_DIR when it is set and not empty, else the system's folder: /etc/rod, on
// Windows the common application data folder's rod (C:\ProgramData\rod).
std::string ConfigDir();

// The whole file, or nothing when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);

// Writes `content` to `path`, on POSIX readable and writable by the owner alone (on Windows
// with the permissions the folder passes on, see docs/design.md): a new temporary file in the
// same folder (created with those permissions, flushed to disk) replaces the old one in one
// rename, so a reader never sees half a file. The folder is created when missing.
// Gives an error text, empty on success.
std::string WritePrivateFile(const std::string& path, const std::string& content);

// WritePrivateFile, but when the process runs as root and `readerGroup` names a group of the
// system, the file belongs to that group and its members may read it (0640): the operators
// read what the administrator wrote without being its owner. A user other than root, or a
// group that does not exist, gets the owner-only file. On Windows the same as WritePrivateFile.
std::string WriteGroupReadableFile(const std::string& path, const std::string& content,
                                   const std::string& readerGroup);

// Reads one line from standard input; when the input is a terminal, `prompt` is shown first on
// standard error and the line is not echoed. Nothing at the end of the input. The line end is
// not part of the text.
std::optional<std::string> ReadSecretLine(const std::string& prompt);

}  // namespace rod::platform
