/*
 * Wraps libsodium's password hashing for the four-digit calibration code. WriteAccessCode checks
 * the text, hashes it with the chosen cost and writes the hash followed by a newline.
 * ReadAccessHash reads the file back, strips trailing line breaks and keeps only text shaped like
 * a libsodium hash string. AccessCodeMatches verifies typed text against that string. sodium_init
 * is called before every hashing or verifying call.
 */
#include "calibration/access_code.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "platform/config_dir.h"
#include "platform/file_open.h"

namespace rod::calibration {

namespace {

bool SodiumReady() {
  // Safe to call again and from anywhere; below 0 the library cannot be used.
  return sodium_init() >= 0;
}

}  // namespace

HashCost InteractiveCost() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashCost CheapestCost() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::string AccessFilePath() {
  return platform::JoinPath(platform::ConfigDir(), kAccessFileName);
}

bool IsAccessCodeText(std::string_view text) {
  return text.size() == 4 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> HashAccessCode(std::string_view code, HashCost cost) {
  if (!SodiumReady()) return std::nullopt;
  // crypto_pwhash_str writes a NUL-terminated string into this buffer, so the std::string built
  // from it stops at the terminator.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, code.data(), code.size(), cost.opsLimit, cost.memLimit) != 0)
    return std::nullopt;
  return std::string(out);
}

bool AccessCodeMatches(const std::string& hash, std::string_view text) {
  // The size limit leaves room for the terminating zero, which the zero-filled buffer supplies,
  // because crypto_pwhash_str_verify reads a C string.
  if (!IsAccessCodeText(text) || hash.size() >= crypto_pwhash_STRBYTES || !SodiumReady())
    return false;
  char stored[crypto_pwhash_STRBYTES] = {};
  std::memcpy(stored, hash.data(), hash.size());
  return crypto_pwhash_str_verify(stored, text.data(), text.size()) == 0;
}

std::optional<std::string> ReadAccessHash(const std::string& path) {
  std::optional<std::string> content = platform::ReadSmallFile(path, 2 * crypto_pwhash_STRBYTES);
  if (!content) return std::nullopt;
  // Strips the newline that WriteAccessCode appends, and a carriage return as well, so that
  // neither becomes part of the hash text.
  while (!content->empty() && (content->back() == '\n' || content->back() == '\r'))
    content->pop_back();
  // Only a hash of libsodium's own format counts: a code written in clear is no hash.
  if (content->empty() || content->size() >= crypto_pwhash_STRBYTES || content->front() != '$' ||
      content->find('\0') != std::string::npos)
    return std::nullopt;
  return content;
}

std::string WriteAccessCode(const std::string& path, std::string_view code, HashCost cost) {
  if (!IsAccessCodeText(code)) return "the access code must be exactly four digits";
  const std::optional<std::string> hash = HashAccessCode(code, cost);
  if (!hash) return "the access code could not be hashed";
  return platform::WriteGroupReadableFile(path, *hash + "\n", kOperatorsGroup);
}

}  // namespace rod::calibration
