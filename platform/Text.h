// Text helpers shared by every layer: the encodings found inside Windows
// files, and the small string rules the program applies to paths and lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteView.h"

namespace trovex {

// UTF-16LE code units (2 bytes each; an odd trailing byte is ignored) to
// UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(ByteView units);
std::string Utf16ToUtf8(std::u16string_view units);
// UTF-8 to UTF-16 code units; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to the C1
// controls of the same value, as Windows' own conversion does).
std::string Cp1252ToUtf8(std::string_view bytes);

// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Text of unknown origin for display: UTF-8 when valid, else Windows-1252.
std::string DisplayText(std::string_view bytes);

// Every run of `ch` becomes one `ch`; a run at the very start is removed,
// except that with '/' the single leading slash of an absolute path stays.
std::string CollapseRuns(std::string_view s, char ch);
// Every occurrence of `from` replaced by `to`.
std::string ReplaceChar(std::string_view s, char from, char to);
// The entries of a ";" list (search folders, file masks), blanks around
// each removed, empty ones left out.
std::vector<std::string> SplitList(std::string_view list);

// ASCII case-insensitive comparison and upper-casing (names in executables
// and INI keys compare this way).
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);

// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace trovex
