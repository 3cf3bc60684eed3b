#include "UpdateVersion.h"

#include <charconv>
#include <cstdint>

namespace trovex {

namespace {

// The build number is left out: a rebuild of the same release is no update.
constexpr int kComparedComponents = 3;

std::int64_t NextComponent(std::string_view& rest) {
    std::size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return 0;
    return value;
}

}  // namespace

bool IsNewerVersion(std::string_view theirs, std::string_view mine) {
    for (int i = 0; i < kComparedComponents; ++i) {
        if (mine.empty()) return false;
        std::int64_t m = NextComponent(mine);
        std::int64_t t = NextComponent(theirs);
        if (t != m) return t > m;
    }
    return false;
}

}  // namespace trovex
