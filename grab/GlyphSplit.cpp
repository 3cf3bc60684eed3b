/*
 * Cuts a bitmap whose long side is an exact multiple of its short side into square pictures, and
 * builds a file name for each. SplitGlyphs relies on GlyphCount for the shape test, then applies
 * its own limits; GlyphPath works on strings alone.
 */
#include "GlyphSplit.h"

#include "platform/Text.h"

namespace trovex {

int GlyphCount(int width, int height) {
    if (width <= 0 || height <= 0 || width == height) return 0;
    int large = width > height ? width : height;
    int small = width > height ? height : width;
    // 64 x 16 gives 4; 60 x 16 leaves a remainder of 12 and gives 0.
    return large % small == 0 ? large / small : 0;
}

std::vector<Pixmap> SplitGlyphs(const Pixmap& strip) {
    std::vector<Pixmap> glyphs;
    int n = GlyphCount(strip.Width, strip.Height);
    if (n == 0 || n > kMaxGlyphs) return glyphs;
    bool across = strip.Width > strip.Height;
    int side = across ? strip.Height : strip.Width;
    if (side < kMinGlyphSide) return glyphs;
    // The loops read the whole strip, so a buffer that disagrees with its dimensions yields
    // nothing.
    if (strip.Pixels.size() != static_cast<std::size_t>(strip.Width) * strip.Height) return glyphs;
    glyphs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Pixmap g(side, side);
        int x0 = across ? i * side : 0, y0 = across ? 0 : i * side;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) g.At(x, y) = strip.At(x0 + x, y0 + y);
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

std::string GlyphPath(const std::string& stripPath, int index, int count) {
    std::size_t slash = stripPath.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = stripPath.rfind('.');
    // A dot before the last slash belongs to a folder, so the index then goes at the end.
    if (dot == std::string::npos || dot < nameStart) dot = stripPath.size();
    int digits = static_cast<int>(std::to_string(count).size());
    return stripPath.substr(0, dot) + Format("-%0*d", digits, index) + stripPath.substr(dot);
}

}  // namespace trovex
