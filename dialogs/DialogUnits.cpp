#include "DialogUnits.h"

#include <cstdint>

namespace trovex {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    std::int64_t half = divisor / 2;
    std::int64_t q = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return static_cast<int>(q);
}

DialogUnits DialogUnits::FromFontMetrics(int alphabetWidth, int height) {
    DialogUnits u;
    u.BaseX = (alphabetWidth / 26 + 1) / 2;
    u.BaseY = height;
    // A font without letters (a symbol font, a damaged face) would put every
    // control on top of the others; the system font's figures stand in.
    if (u.BaseX <= 0) u.BaseX = 8;
    if (u.BaseY <= 0) u.BaseY = 16;
    return u;
}

int PointsToPixels(int points) { return MulDiv(points, 96, 72); }

}  // namespace trovex
