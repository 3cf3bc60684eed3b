// A palette picture as bitmaps, icons, cursors and clip frames store it:
// one palette index per pixel, top row first, and for icons and cursors a
// mask of the pixels that let the background show through.
#pragma once

#include <cstdint>
#include <vector>

namespace trovex::sample {

struct IndexedImage {
    int Width = 0;
    int Height = 0;
    int Bits = 8;                           // 1, 4 or 8 bits per pixel
    std::vector<std::uint32_t> Palette;     // 0xRRGGBB
    std::vector<std::uint8_t> Pixels;       // Width * Height indices
    std::vector<std::uint8_t> Transparent;  // empty, or Width * Height flags

    std::uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    bool IsTransparent(int x, int y) const {
        return !Transparent.empty() && Transparent[static_cast<std::size_t>(y) * Width + x] != 0;
    }
};

}  // namespace trovex::sample
