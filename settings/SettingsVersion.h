// Version numbers of the program and of Windows files, and the texts made
// of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trovex {

// The fixed file version of a Windows version resource: major and minor
// from the most significant word, release and build from the least.
struct FileVersion {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
    bool operator==(const FileVersion&) const = default;
};

// This program's version, as the build defines it.
FileVersion ProgramVersion();

// The fixed file version of the version resource of the Windows file at
// `path`; four zeros when the file has none or cannot be read.
FileVersion VersionFromFile(const std::string& path);

// "2.68.4.0": all four numbers in decimal, joined by ".".
std::string LongVersion(const FileVersion& v);
// "2.68d": major.minor, followed when release is not 0 by the character
// whose code is 96 + release (release 1 gives "a", 4 gives "d").
std::string ShortVersion(const FileVersion& v);

// True when the version text `stored` (as the settings file keeps it) counts
// as older than `current` (a long form). Both are taken one "."-separated
// part at a time from the left, each part as an integer (0 when it is not a
// number); once `stored` runs out of dots its last part stands for all
// remaining rounds. The first round in which the stored part is smaller
// answers true; a larger stored part does not end the comparison; after the
// last part of `current` the answer is false. So 3.0.0.0 counts as older
// than 2.68.4.0 (0 < 68 in the second round), and 2.68.4.0 is not older
// than itself.
bool IsOlderVersion(std::string_view stored, std::string_view current);

}  // namespace trovex
