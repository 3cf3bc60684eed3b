#include "ContentIndex.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace trovex {

namespace {

// 64-bit FNV-1a over the bytes, with the length mixed in first.
std::uint64_t Hash(ByteView bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ bytes.Size();
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool FileHolds(const std::string& path, ByteView bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    std::uint8_t buffer[65536];
    std::size_t at = 0;
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        if (n == 0) break;
        if (n > bytes.Size() - at || std::memcmp(buffer, bytes.Data() + at, n) != 0) return false;
        at += n;
    }
    return at == bytes.Size();
}

}  // namespace

void ContentIndex::Add(ByteView bytes, const std::string& path) { files_.emplace(Hash(bytes), path); }

std::string ContentIndex::Find(ByteView bytes) const {
    auto [first, last] = files_.equal_range(Hash(bytes));
    for (auto it = first; it != last; ++it)
        if (FileHolds(it->second, bytes)) return it->second;
    return "";
}

}  // namespace trovex
