// The version table of the resource browser: the file's version strings
// under its first translation, the language of that translation and the
// fixed part (flags, versions, system and file type).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ViewRow.h"
#include "exeimage/VersionResource.h"

namespace trovex {

class tExeImage;

// The version information of the opened file, as the system's version
// functions find it: the version resource numbered 1 (in its first
// language). Nothing when the file has none; throws eExeError when it is
// damaged.
std::optional<tVersionInfo> ReadFileVersionInfo(tExeImage& image);

// A 32-bit number as its two 16-bit halves in four upper-case hex digits
// each, joined by "." ("0001.0000").
std::string HalvesText(std::uint32_t value);
// A version of two 32-bit numbers: "0001.0000.0002.0001" for 1.0.2.1.
std::string VersionText(std::uint32_t high, std::uint32_t low);
// "NT with Win32" for 0x40004: the name of the high part, then " with " and
// the name of the low part; a part that has no name adds nothing.
std::string OsText(std::uint32_t fileOS);
// "Application", "Device driver: keyboard", "Font- true type" ...; an
// unknown type or subtype adds nothing.
std::string FileTypeText(std::uint32_t type, std::uint32_t subtype);

// The rows in the order the table shows them. `timestamp` is the file's
// last-write time as the caller formats it (the last row).
std::vector<ViewRow> VersionRows(const tVersionInfo& info, const std::string& timestamp);

}  // namespace trovex
