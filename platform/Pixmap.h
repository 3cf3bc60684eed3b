// A decoded picture: 32-bit pixels, top row first, each 0xAARRGGBB with
// straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace trovex {

struct Pixmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    Pixmap() = default;
    Pixmap(int width, int height, std::uint32_t fill = 0)
        : Width(width), Height(height),
          Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    bool IsNull() const { return Width <= 0 || Height <= 0; }
    std::uint32_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Raised by every picture decoder and encoder when its input is damaged or
// unsupported; the message says what was wrong.
class PictureError : public std::runtime_error {
public:
    explicit PictureError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace trovex
