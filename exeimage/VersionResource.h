// The version resource (type 16) of Windows files: the fixed part with the
// file and product versions, and the string tables.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ByteView.h"

namespace trovex {

struct tVersionInfo {
    bool HasFixed = false;
    std::uint32_t StrucVersion = 0;
    std::uint32_t FileVersionMS = 0, FileVersionLS = 0;
    std::uint32_t ProductVersionMS = 0, ProductVersionLS = 0;
    std::uint32_t FileFlagsMask = 0, FileFlags = 0, FileOS = 0, FileType = 0, FileSubtype = 0;
    // The string tables' entries in file order: block ("040904E4"), key, value.
    struct Entry {
        std::string Block, Key, Value;
    };
    std::vector<Entry> Strings;
    // The "Translation" entries of VarFileInfo, each the language in the
    // high word and the code page in the low word, in file order.
    std::vector<std::uint32_t> Translations;

    // The value of `key` in the first block that has it; empty when absent.
    std::string Value(const std::string& key) const;
};

// Parses a version resource: 32-bit files store UTF-16 keys and texts (wide),
// 16-bit files 8-bit ones. Throws eExeError when it is damaged.
tVersionInfo ParseVersionInfo(ByteView data, bool wide);

// The fixed file version of a Windows file as four numbers (major, minor,
// release, build); false when the file has no version resource with a
// fixed part. Throws eExeError for a damaged one.
bool ReadFixedFileVersion(const std::string& path, std::uint16_t parts[4]);

}  // namespace trovex
