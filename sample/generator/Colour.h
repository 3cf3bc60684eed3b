// Colours of the drawing code: straight (not premultiplied) RGBA with
// channels from 0 to 1, plus the conversions to the 0xRRGGBB values the
// palettes of the sample files hold.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace trovex::sample {

struct Colour {
    double R = 0, G = 0, B = 0, A = 1;
};

// 0xRRGGBB, fully opaque.
constexpr Colour Rgb(std::uint32_t rgb, double alpha = 1.0) {
    return Colour{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

inline Colour Mix(const Colour& a, const Colour& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return Colour{a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

inline std::uint8_t ToByte(double channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

inline std::uint32_t PackRgb(const Colour& c) {
    return (std::uint32_t{ToByte(c.R)} << 16) | (std::uint32_t{ToByte(c.G)} << 8) | ToByte(c.B);
}

}  // namespace trovex::sample
