// The news server's password as the settings file keeps it: sealed with
// AES-256-GCM under a key that only this user can read, "Trovex.key" (32
// random bytes, mode 0600) beside the settings file, made on first use. The
// stored form is "sealed:" + Base64(nonce, ciphertext, tag). A clear value
// from an older file reads unchanged; it is sealed at the next write.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace trovex {

inline constexpr char kSealedPrefix[] = "sealed:";
inline constexpr char kSealKeyFile[] = "Trovex.key";

// A password that could not be sealed (no key could be made or read).
class SealError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key file that belongs to `settingsFile`.
std::string SealKeyPathFor(const std::string& settingsFile);

// The stored form of `password` for `settingsFile`; "" stays "". Throws
// SealError when the key cannot be made or read.
std::string SealPassword(std::string_view password, const std::string& settingsFile);

// The password of the stored value `stored`. A sealed value that cannot be
// opened (no key, another key, damaged) gives "" and, in `problem`, a
// message for the user; `problem` is emptied otherwise.
std::string OpenPassword(std::string_view stored, const std::string& settingsFile, std::string* problem = nullptr);

}  // namespace trovex
