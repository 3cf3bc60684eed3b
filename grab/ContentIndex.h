// The picture files a scan has written, known by their bytes: the same
// toolbar bitmaps and icons sit in hundreds of libraries, and with NoDupes on
// a byte-identical copy is not written a second time. Only fingerprints are
// kept, so a copy is recognised without reading any file again.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Sha256.h"

namespace trovex {

class ContentIndex {
public:
    void Clear();
    // Remembers that `path` was written with the bytes of `digest` (Sha256).
    void Add(const Sha256Digest& digest, const std::string& path);
    // Whether a file written in this scan (and not replaced since) holds the
    // bytes of `digest`.
    bool Holds(const Sha256Digest& digest) const;
    // `path` was replaced by other bytes: it no longer counts as a copy.
    void Forget(const std::string& path);

private:
    struct DigestHash {
        std::size_t operator()(const Sha256Digest& d) const {
            std::size_t h;
            std::memcpy(&h, d.data(), sizeof h);
            return h;
        }
    };
    std::unordered_map<std::string, Sha256Digest> byPath_;
    // How many of the files hold each content.
    std::unordered_map<Sha256Digest, std::size_t, DigestHash> holders_;
};

}  // namespace trovex
