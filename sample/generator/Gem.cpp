/*
 * Draws one gem at several sizes and in two styles, then reduces it to a palette. PaintGem places
 * everything by fractions of a box, so the bitmap and all icon sizes share one set of corners. The
 * smooth style uses anti-aliased edges and a palette fitted to the picture; the sixteen-colour
 * style keeps to hard edges and fixed colours.
 */
#include "Artwork.h"
#include "Canvas.h"
#include "Quantizer.h"

namespace trovex::sample {

namespace {

// A brilliant-cut stone seen from the side: six crown facets above the
// girdle and four pavilion facets down to the point, lit from the upper left.
void PaintGem(Canvas& canvas, Box box, bool standardColours) {
    // Maps fractions to pixels: in the box of the 32-pixel icon, 0.5 to 31.5, fx = 0.50 gives 0.5
    // + 0.5 * 31 = 16.
    auto P = [&](double fx, double fy) {
        return Point{box.Left + fx * (box.Right - box.Left), box.Top + fy * (box.Bottom - box.Top)};
    };
    const Point a = P(0.28, 0.10), b = P(0.50, 0.10), c = P(0.72, 0.10);
    const Point d = P(0.02, 0.36), e = P(0.27, 0.36), f = P(0.50, 0.36), g = P(0.73, 0.36), h = P(0.98, 0.36);
    const Point k = P(0.50, 0.96);
    struct Facet {
        std::vector<Point> Corners;
        std::uint32_t Smooth, Standard;
    };
    const Facet facets[] = {
        {{d, a, e}, 0x9FE6FF, 0x00FFFF}, {{a, f, e}, 0x5CC6F0, 0xC0C0C0}, {{a, b, f}, 0xDDF7FF, 0xFFFFFF},
        {{b, c, f}, 0xB2EBFF, 0x00FFFF}, {{c, g, f}, 0x3FA7DE, 0x0000FF}, {{c, h, g}, 0x2A84C6, 0x008080},
        {{d, e, k}, 0x4DB6EA, 0x008080}, {{e, f, k}, 0x2B8CD4, 0x0000FF}, {{f, g, k}, 0x1A69AE, 0x000080},
        {{g, h, k}, 0x0F4A88, 0x0000FF},
    };
    // One sample per pixel leaves no blended edge colours, which the sixteen standard colours
    // could not hold.
    int samples = standardColours ? 1 : 4;
    for (const Facet& facet : facets)
        canvas.Fill(Polygon(facet.Corners), Rgb(standardColours ? facet.Standard : facet.Smooth), samples);
    // A sparkle on the table.
    Point s = P(0.40, 0.20);
    double r = (box.Right - box.Left) * 0.16;
    // Bars one pixel thick replace the thin ellipses, which could slip between pixel centres when
    // only those are tested.
    if (standardColours) {
        canvas.Fill(Rectangle(s.X - r * 0.5, s.Y - 0.5, s.X + r * 0.5, s.Y + 0.5), Rgb(0xFFFFFF), 1);
        canvas.Fill(Rectangle(s.X - 0.5, s.Y - r * 0.5, s.X + 0.5, s.Y + r * 0.5), Rgb(0xFFFFFF), 1);
    } else {
        canvas.Fill(Ellipse(s.X, s.Y, r * 0.5, r * 0.07), Rgb(0xFFFFFF, 0.95));
        canvas.Fill(Ellipse(s.X, s.Y, r * 0.07, r * 0.5), Rgb(0xFFFFFF, 0.95));
        canvas.Fill(Circle(s.X, s.Y, r * 0.12), Rgb(0xFFFFFF));
    }
}

IndexedImage GemIcon(int size, bool sixteenColours) {
    // The canvas starts transparent, so whatever the stone leaves uncovered becomes background in
    // the icon.
    Canvas canvas(size, size);
    PaintGem(canvas, {0.5, 1.0, size - 0.5, size - 0.5}, sixteenColours);
    Pixmap picture = canvas.Picture();
    if (sixteenColours) return ToIndexed(picture, StandardColours16(), 4, Dither::None, true, true);
    // Black is asked for explicitly because the transparent pixels need it in the palette.
    return ToIndexed(picture, FittingPalette(picture, 256, {0x000000}), 8, Dither::None, true, true);
}

}  // namespace

IndexedImage DrawGemBitmap() {
    constexpr int kWidth = 35, kHeight = 36;
    // Silver is the face colour of classic windows, so the stone sits on the
    // dialog as if cut out.
    Canvas canvas(kWidth, kHeight, Rgb(0xC0C0C0));
    PaintGem(canvas, {1, 2, kWidth - 1, kHeight - 1}, false);
    Pixmap picture = canvas.Picture();
    return ToIndexed(picture, FittingPalette(picture, 256, {0xC0C0C0}), 8, Dither::None, false, true);
}

std::vector<IndexedImage> DrawGemIcons() {
    std::vector<IndexedImage> out;
    // Gives six images, the sixteen-colour ones first, each group in the order 32, 16, 48;
    // EncodeIconFile keeps the order it is given.
    for (bool sixteen : {true, false})
        for (int size : {32, 16, 48}) out.push_back(GemIcon(size, sixteen));
    return out;
}

}  // namespace trovex::sample
