/*
 * Builds a mask of the glyph's ink, then paints it twice onto a plain button face: first shifted
 * as highlight, then in place as shadow. A null glyph, or one whose pixel count does not fit its
 * size, gives the plain face.
 */
#include "DisabledBitmap.h"

#include <vector>

namespace trovex {

namespace {

constexpr std::uint32_t kButtonFace = 0xFFC0C0C0;
constexpr std::uint32_t kHighlight = 0xFFFFFFFF;
constexpr std::uint32_t kShadow = 0xFF808080;
// Pixels at least this light vanish into the button face, as they do when a
// toolkit reduces a glyph to a monochrome mask.
constexpr std::uint32_t kLightLuminance = 192;

}  // namespace

Pixmap DisabledBitmap(const Pixmap& glyph) {
    Pixmap out(glyph.Width, glyph.Height, kButtonFace);
    if (glyph.IsNull() || glyph.Pixels.size() != out.Pixels.size()) return out;
    const std::uint32_t transparent = glyph.At(0, glyph.Height - 1) & 0xFFFFFF;
    std::vector<bool> ink(glyph.Pixels.size());
    for (std::size_t i = 0; i < glyph.Pixels.size(); ++i) {
        std::uint32_t px = glyph.Pixels[i];
        std::uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        // The weights add up to 1000, so the result stays within 0 to 255.
        std::uint32_t luminance = (299 * r + 587 * g + 114 * b) / 1000;
        ink[i] = (px >> 24) >= 128 && (px & 0xFFFFFF) != transparent && luminance < kLightLuminance;
    }
    auto isInk = [&](int x, int y) { return ink[static_cast<std::size_t>(y) * glyph.Width + x]; };
    for (int y = 0; y + 1 < glyph.Height; ++y)
        for (int x = 0; x + 1 < glyph.Width; ++x)
            if (isInk(x, y)) out.At(x + 1, y + 1) = kHighlight;
    // Runs second so that shadow wins: with ink at (0, 0) and (1, 1), the latter turns white, then
    // grey.
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x)
            if (isInk(x, y)) out.At(x, y) = kShadow;
    return out;
}

}  // namespace trovex
