#include "IconToBitmap.h"

namespace trovex {

namespace {

// The colours of a raised button edge, as desktop themes draw them.
constexpr std::uint32_t kEdgeLight = 0xFFE3E3E3;       // outer top and left
constexpr std::uint32_t kEdgeHighlight = 0xFFFFFFFF;   // inner top and left
constexpr std::uint32_t kEdgeShadow = 0xFFA0A0A0;      // inner bottom and right
constexpr std::uint32_t kEdgeDarkShadow = 0xFF696969;  // outer bottom and right

// One ring of a raised edge, `inset` pixels in from the border: top and left
// first, then bottom and right, which own the two far corners.
void DrawEdgeRing(Pixmap& p, int inset, std::uint32_t topLeft, std::uint32_t bottomRight) {
    int left = inset, top = inset, right = p.Width - 1 - inset, bottom = p.Height - 1 - inset;
    for (int x = left; x < right; ++x) p.At(x, top) = topLeft;
    for (int y = top; y < bottom; ++y) p.At(left, y) = topLeft;
    for (int x = left; x <= right; ++x) p.At(x, bottom) = bottomRight;
    for (int y = top; y <= bottom; ++y) p.At(right, y) = bottomRight;
}

}  // namespace

Pixmap IconToBitmap(const Pixmap& icon, std::int32_t background, bool raised) {
    const std::uint32_t bg = static_cast<std::uint32_t>(background);
    const std::uint32_t bgR = bg & 0xFF, bgG = (bg >> 8) & 0xFF, bgB = (bg >> 16) & 0xFF;
    Pixmap out(icon.Width, icon.Height);
    for (std::size_t i = 0; i < icon.Pixels.size() && i < out.Pixels.size(); ++i) {
        std::uint32_t px = icon.Pixels[i];
        std::uint32_t a = px >> 24;
        auto mix = [a](std::uint32_t fg, std::uint32_t back) { return (fg * a + back * (255 - a) + 127) / 255; };
        std::uint32_t r = mix((px >> 16) & 0xFF, bgR), g = mix((px >> 8) & 0xFF, bgG), b = mix(px & 0xFF, bgB);
        out.Pixels[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    if (raised && out.Width >= 4 && out.Height >= 4) {
        DrawEdgeRing(out, 0, kEdgeLight, kEdgeDarkShadow);
        DrawEdgeRing(out, 1, kEdgeHighlight, kEdgeShadow);
    }
    return out;
}

}  // namespace trovex
