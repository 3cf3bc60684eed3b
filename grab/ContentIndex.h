// The picture files a scan has written, found again by their bytes: the same
// toolbar bitmaps and icons sit in hundreds of libraries, and with NoDupes on
// a byte-identical copy is not written a second time.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/ByteView.h"

namespace trovex {

class ContentIndex {
public:
    void Clear() { files_.clear(); }
    // Remembers that `path` was written with exactly `bytes`.
    void Add(ByteView bytes, const std::string& path);
    // A file written in this scan whose bytes equal `bytes`, or "" when there
    // is none. A hash match is confirmed against the file itself, so a
    // collision or a file changed since can never make a new picture vanish.
    std::string Find(ByteView bytes) const;

private:
    std::unordered_multimap<std::uint64_t, std::string> files_;
};

}  // namespace trovex
