/*
 * Turns a password into the text the settings file stores and back again, with OpenSSL doing the
 * cipher and Base64 work. Sealing gets or makes the key beside the settings file, draws a fresh
 * nonce, encrypts, and joins nonce, ciphertext and tag into one buffer that is encoded behind the
 * prefix. Opening takes the same path backwards, but reads the key without making one and hands
 * out the text only once the tag has verified. Sealing reports failure by throwing, opening by an
 * empty result and a message.
 */
#include "PasswordSeal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace trovex {

namespace {

constexpr std::size_t kKeyBytes = 32;
// 12 bytes is the length GCM assumes in OpenSSL, so neither direction sets it; another value here
// would need an explicit length call in both.
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
// Binds a sealed value to its use: it cannot be passed off as another one.
constexpr char kContext[] = "Trovex [NNTP] Pass";

using Key = std::array<unsigned char, kKeyBytes>;

// Four characters for each started group of three bytes, plus one for the NUL that EVP_EncodeBlock
// appends; the resize drops it. 30 bytes reserve 41 characters and keep 40.
std::string Base64Encode(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Takes whole groups of four characters and no empty text, which also guarantees that the last two
// characters looked at below exist.
bool Base64Decode(std::string_view text, std::vector<unsigned char>& bytes) {
    if (text.empty() || text.size() % 4 != 0) return false;
    bytes.assign(3 * text.size() / 4, 0);
    int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    // "QUI=" decodes to n = 3 with pad = 1, which leaves the two bytes "AB".
    bytes.resize(static_cast<std::size_t>(n) - pad);
    return true;
}

// Succeeds only for a file of exactly kKeyBytes bytes; O_NOFOLLOW refuses a path whose last part
// is a symbolic link. After a failure `why` holds the reason and `key` may be partly filled.
bool ReadKey(const std::string& path, Key& key, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    ssize_t n = ::read(fd, key.data(), key.size());
    char extra;
    // Tries for one byte past the key, so that a longer file counts as damaged instead of being
    // cut to its first 32 bytes.
    bool more = ::read(fd, &extra, 1) > 0;
    ::close(fd);
    if (n != static_cast<ssize_t>(key.size()) || more) {
        why = path + " is damaged";
        return false;
    }
    return true;
}

// The key of `path`, made when there is none yet.
Key KeyForSealing(const std::string& path) {
    Key key{};
    std::string why;
    // O_EXCL makes the check and the creation one step, so an existing key is not overwritten;
    // that would make every value sealed under it unreadable.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // EEXIST is the usual case after the first sealing.
        if (errno == EEXIST && ReadKey(path, key, why)) return key;
        throw SealError("Cannot make the key " + path + ": " + (why.empty() ? std::strerror(errno) : why));
    }
    bool ok = RAND_bytes(key.data(), static_cast<int>(key.size())) == 1 &&
              ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    // The close stands first so that it runs even after a failed step; its own error counts too,
    // as it can report a failed write.
    ok = ::close(fd) == 0 && ok;
    // A partial key left behind would be found as damaged by each later sealing, so it is removed.
    if (!ok) {
        ::unlink(path.c_str());
        throw SealError("Cannot make the key " + path);
    }
    return key;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

}  // namespace

// "/home/u/Trovex.INI" gives "/home/u/Trovex.key"; a name without a slash gives a key in the
// current directory.
std::string SealKeyPathFor(const std::string& settingsFile) {
    std::size_t slash = settingsFile.rfind('/');
    return (slash == std::string::npos ? std::string() : settingsFile.substr(0, slash + 1)) + kSealKeyFile;
}

std::string SealPassword(std::string_view password, const std::string& settingsFile) {
    if (password.empty()) return {};
    Key key = KeyForSealing(SealKeyPathFor(settingsFile));
    // GCM adds no padding, so the ciphertext is as long as the password: 8 bytes make 12 + 8 + 16
    // = 36, or 48 Base64 characters.
    std::vector<unsigned char> out(kNonceBytes + password.size() + kTagBytes);
    // GCM loses its protection when a nonce repeats under one key, so each sealing draws a new
    // one.
    if (RAND_bytes(out.data(), static_cast<int>(kNonceBytes)) != 1) throw SealError("No random numbers for sealing");
    Cipher c(EVP_CIPHER_CTX_new());
    int len = 0;
    // The update with a null output feeds kContext in as associated data: covered by the tag but
    // not stored, so opening must supply the same bytes. The tag exists only after the final step.
    bool ok = c && EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1 &&
              EVP_EncryptUpdate(c.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kContext),
                                static_cast<int>(std::strlen(kContext))) == 1 &&
              EVP_EncryptUpdate(c.get(), out.data() + kNonceBytes, &len,
                                reinterpret_cast<const unsigned char*>(password.data()),
                                static_cast<int>(password.size())) == 1 &&
              EVP_EncryptFinal_ex(c.get(), out.data() + kNonceBytes + len, &len) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                  out.data() + kNonceBytes + password.size()) == 1;
    if (!ok) throw SealError("The password could not be sealed");
    return kSealedPrefix + Base64Encode(out);
}

std::string OpenPassword(std::string_view stored, const std::string& settingsFile, std::string* problem) {
    if (problem) problem->clear();
    if (stored.substr(0, std::strlen(kSealedPrefix)) != kSealedPrefix) return std::string(stored);
    auto fail = [&](const std::string& why) {
        if (problem)
            *problem = "The stored password of the news server cannot be read (" + why +
                       "). Please enter it again in the Internet scanning options.";
        return std::string();
    };
    std::vector<unsigned char> bytes;
    // The size check also keeps the subtraction for textBytes from wrapping below zero.
    if (!Base64Decode(stored.substr(std::strlen(kSealedPrefix)), bytes) || bytes.size() < kNonceBytes + kTagBytes)
        return fail("the value is damaged");
    Key key{};
    std::string why;
    if (!ReadKey(SealKeyPathFor(settingsFile), key, why)) return fail(why);
    std::size_t textBytes = bytes.size() - kNonceBytes - kTagBytes;
    std::string password(textBytes, '\0');
    Cipher c(EVP_CIPHER_CTX_new());
    int len = 0;
    // The final step is the one that checks the tag, so the tag is set before it. Until then
    // `password` holds unverified text that must not be used.
    bool ok = c && EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes.data()) == 1 &&
              EVP_DecryptUpdate(c.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kContext),
                                static_cast<int>(std::strlen(kContext))) == 1 &&
              EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(password.data()), &len,
                                bytes.data() + kNonceBytes, static_cast<int>(textBytes)) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                                  bytes.data() + kNonceBytes + textBytes) == 1 &&
              EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(password.data()) + len, &len) == 1;
    // GCM gives the same failure for a wrong key and for altered data, hence the double message.
    if (!ok) return fail("it was sealed with another key, or it is damaged");
    return password;
}

}  // namespace trovex
