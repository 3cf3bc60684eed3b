#include "Artwork.h"
#include "Canvas.h"
#include "Quantizer.h"

namespace trovex::sample {

namespace {

// 256-colour icons: the picture's own colours after black, which the
// transparent pixels need (the screen shows through black unchanged).
IndexedImage ToIcon256(const Pixmap& picture) {
    return ToIndexed(picture, FittingPalette(picture, 256, {0x000000}), 8, Dither::None, true, true);
}

}  // namespace

IndexedImage DrawMagnifierIcon() {
    constexpr double s = 32;
    Canvas canvas(32, 32);
    const Point centre{0.40 * s, 0.40 * s};
    // Handle first, the ring covers its end.
    canvas.Fill(Bar({0.62 * s, 0.62 * s}, {0.90 * s, 0.90 * s}, 0.17 * s),
                LinearGradient({0.70 * s, 0.86 * s}, {0.86 * s, 0.70 * s},
                               {{0.0, Rgb(0x5A2E14)}, {0.45, Rgb(0xC07A3C)}, {1.0, Rgb(0x6B3A1E)}}));
    canvas.Fill(Circle(0.90 * s, 0.90 * s, 0.085 * s), Rgb(0x5A2E14));
    canvas.Fill(Bar({0.57 * s, 0.57 * s}, {0.67 * s, 0.67 * s}, 0.19 * s),
                LinearGradient({0.55 * s, 0.69 * s}, {0.69 * s, 0.55 * s},
                               {{0.0, Rgb(0x4A4E5A)}, {0.5, Rgb(0xE4E6EE)}, {1.0, Rgb(0x6A6E7A)}}));
    canvas.Fill(Circle(centre.X, centre.Y, 0.34 * s),
                LinearGradient({0.08 * s, 0.08 * s}, {0.72 * s, 0.72 * s},
                               {{0.0, Rgb(0xF0F2F8)}, {0.5, Rgb(0x8A909E)}, {1.0, Rgb(0x3C404C)}}));
    canvas.Fill(Circle(centre.X, centre.Y, 0.26 * s),
                RadialGradient({0.32 * s, 0.32 * s}, 0.34 * s,
                               {{0.0, Rgb(0xFFFFFF)}, {0.45, Rgb(0xC4E9FF)}, {1.0, Rgb(0x5FA8E0)}}));
    canvas.Fill(Ellipse(0.31 * s, 0.29 * s, 0.11 * s, 0.045 * s, -45), Rgb(0xFFFFFF, 0.85));
    return ToIcon256(canvas.Picture());
}

IndexedImage DrawFramedPictureIcon() {
    constexpr double s = 32;
    Canvas canvas(32, 32);
    canvas.Fill(RoundedRectangle(0.03 * s, 0.13 * s, 0.97 * s, 0.87 * s, 0.05 * s),
                LinearGradient({0, 0.13 * s}, {s, 0.87 * s},
                               {{0.0, Rgb(0xF3CB62)}, {0.5, Rgb(0xC8922E)}, {1.0, Rgb(0x8A5A14)}}));
    const Shape inner = Rectangle(0.13 * s, 0.23 * s, 0.87 * s, 0.77 * s);
    canvas.Fill(Rectangle(0.11 * s, 0.21 * s, 0.89 * s, 0.79 * s), Rgb(0x6B4410));
    canvas.Fill(inner,
                LinearGradient({0, 0.23 * s}, {0, 0.77 * s}, {{0.0, Rgb(0x3D9BE0)}, {1.0, Rgb(0xD2EEFF)}}));
    canvas.Fill(Intersection(inner, Circle(0.68 * s, 0.38 * s, 0.085 * s)), Rgb(0xFFD23F));
    canvas.Fill(Intersection(inner, Ellipse(0.30 * s, 0.86 * s, 0.42 * s, 0.26 * s)),
                LinearGradient({0, 0.6 * s}, {0, 0.8 * s}, {{0.0, Rgb(0x7CCB5C)}, {1.0, Rgb(0x3E8E3A)}}));
    canvas.Fill(Intersection(inner, Ellipse(0.78 * s, 0.92 * s, 0.36 * s, 0.25 * s)),
                LinearGradient({0, 0.66 * s}, {0, 0.8 * s}, {{0.0, Rgb(0x4FA64A)}, {1.0, Rgb(0x2A6E2E)}}));
    return ToIcon256(canvas.Picture());
}

IndexedImage DrawChestIcon() {
    // Sixteen colours want hard edges: every shape sits on whole pixels and
    // is painted with one sample per pixel in a colour of the standard set.
    Canvas canvas(32, 32);
    const Colour black = Rgb(0x000000), maroon = Rgb(0x800000), red = Rgb(0xFF0000), olive = Rgb(0x808000),
                 yellow = Rgb(0xFFFF00), white = Rgb(0xFFFFFF);
    auto fill = [&](const Shape& shape, Colour c) { canvas.Fill(shape, c, 1); };
    // Lid with a rounded top, body below.
    fill(RoundedRectangle(2, 6, 30, 17, 5), black);
    fill(RoundedRectangle(3, 7, 29, 16, 4), maroon);
    fill(Rectangle(6, 8, 26, 9), red);
    fill(Rectangle(2, 15, 30, 30), black);
    fill(Rectangle(3, 17, 29, 29), maroon);
    fill(Rectangle(3, 22, 29, 23), black);
    // Iron bands over lid and body.
    for (int x : {7, 22}) {
        fill(Rectangle(x, 7, x + 3, 29), yellow);
        fill(Rectangle(x + 2, 7, x + 3, 29), olive);
    }
    fill(Rectangle(3, 16, 29, 17), olive);
    // The lock with its keyhole.
    fill(Rectangle(13, 13, 20, 21), black);
    fill(Rectangle(14, 14, 19, 20), yellow);
    fill(Rectangle(15, 15, 18, 17), black);
    fill(Rectangle(16, 17, 17, 19), black);
    // A glint on the upper right.
    fill(Rectangle(27, 0, 28, 5), white);
    fill(Rectangle(25, 2, 30, 3), white);
    fill(Rectangle(27, 2, 28, 3), yellow);
    return ToIndexed(canvas.Picture(), StandardColours16(), 4, Dither::None, true, true);
}

}  // namespace trovex::sample
