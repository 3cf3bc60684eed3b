#include "SettingsVersion.h"

#include "TrovexVersion.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Takes the text up to the next "." off the front of `rest`, or the whole
// rest when there is no dot left; `last` tells which.
std::string_view NextPart(std::string_view& rest, bool& last) {
    std::size_t dot = rest.find('.');
    last = dot == std::string_view::npos;
    std::string_view part = rest.substr(0, dot);
    rest = last ? std::string_view() : rest.substr(dot + 1);
    return part;
}

std::int32_t PartValue(std::string_view part) {
    std::int32_t v = 0;
    return ParseProfileInteger(part, v) ? v : 0;
}

}  // namespace

FileVersion ProgramVersion() {
    std::uint16_t parts[4] = {};
    std::string_view rest = TROVEX_VERSION;
    bool last = rest.empty();
    for (int i = 0; i < 4 && !last; ++i) {
        std::int32_t v = PartValue(NextPart(rest, last));
        parts[i] = static_cast<std::uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

std::string LongVersion(const FileVersion& v) {
    return Format("%u.%u.%u.%u", unsigned{v.Major}, unsigned{v.Minor}, unsigned{v.Release}, unsigned{v.Build});
}

std::string ShortVersion(const FileVersion& v) {
    std::string text = Format("%u.%u", unsigned{v.Major}, unsigned{v.Minor});
    if (v.Release == 0) return text;
    unsigned code = 96u + v.Release;
    // Releases 1 to 159 have a one-byte character (a Windows-1252 code);
    // beyond that no character is left, and the release is written as a
    // number instead of a letter.
    if (code <= 0xFF) return text + Cp1252ToUtf8(std::string(1, static_cast<char>(code)));
    return text + Format(".%u", unsigned{v.Release});
}

bool IsOlderVersion(std::string_view stored, std::string_view current) {
    std::string_view storedRest = stored, currentRest = current;
    bool storedDone = false, currentDone = false;
    std::int32_t storedPart = 0;
    while (!currentDone) {
        std::int32_t currentPart = PartValue(NextPart(currentRest, currentDone));
        if (!storedDone) storedPart = PartValue(NextPart(storedRest, storedDone));
        if (storedPart < currentPart) return true;
    }
    return false;
}

}  // namespace trovex
