#pragma once
// The calibration access code. The installation keeps only a salted slow hash of it (libsodium's
// password hashing) in the file "calibration-access" of its configuration folder; the code
// itself is in no file, setting or log. A typed text is checked against the hash in constant
// time.

#include <optional>
#include <string>
#include <string_view>

namespace rod::calibration {

inline constexpr const char* kAccessFileName = "calibration-access";
// The operators' system group: written by root, the file is theirs to read (the installed
// package makes the group).
inline constexpr const char* kOperatorsGroup = "rod";

// How hard the hash is to compute. Interactive: a check takes a fraction of a second, which is
// what a technician waits for once per code typed. Tests use the cheapest one.
struct HashCost {
  unsigned long long opsLimit;
  std::size_t memLimit;
};
HashCost InteractiveCost();
HashCost CheapestCost();

// The access file of the installation: ConfigDir()/calibration-access.
std::string AccessFilePath();

// A code is exactly four decimal digits.
bool IsAccessCodeText(std::string_view text);

// The hash string of `code` with a fresh random salt; nothing if hashing failed.
std::optional<std::string> HashAccessCode(std::string_view code, HashCost cost);

// True when `text` is the code `hash` was made from. Texts that are no code are refused
// without hashing (every code has four digits, so that tells nothing).
bool AccessCodeMatches(const std::string& hash, std::string_view text);

// The hash kept in the file, or nothing when there is no file or it holds no hash.
std::optional<std::string> ReadAccessHash(const std::string& path);

// Hashes `code` and writes the file: owner-only, or readable by the operators' group too when
// root writes it and the group exists. Gives an error text, empty on success.
std::string WriteAccessCode(const std::string& path, std::string_view code, HashCost cost);

}  // namespace rod::calibration
