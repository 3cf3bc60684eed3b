/*
 * Paints the banner on a Canvas in layers, later ones over earlier ones: a silver ground, a
 * rounded plate in colour bands, a light line near the top, then the name twice. Letters are
 * enlarged from small dot patterns, one filled square per dot. Only the finished picture is
 * reduced to an 8-bit palette image.
 */
#include <array>
#include <string_view>

#include "Artwork.h"
#include "Canvas.h"
#include "Quantizer.h"

namespace trovex::sample {

namespace {

// Capital letters of a 5 x 7 pixel font, just the ones the banner spells.
struct Glyph {
    char Letter;
    std::array<std::string_view, 7> Rows;
};
constexpr Glyph kGlyphs[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
};

// A character without a glyph draws nothing but still takes up its width.
void DrawText(Canvas& canvas, std::string_view text, int left, int top, int scale, Colour colour) {
    int x = left;
    for (char letter : text) {
        for (const Glyph& g : kGlyphs) {
            if (g.Letter != letter) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g.Rows[row][col] == '#')
                        canvas.Fill(Rectangle(x + col * scale, top + row * scale, x + (col + 1) * scale,
                                              top + (row + 1) * scale),
                                    colour, 1);
        }
        // Five columns and a blank one: 12 pixels a letter at scale 2.
        x += 6 * scale;
    }
}

}  // namespace

IndexedImage DrawBanner() {
    constexpr int kWidth = 88, kHeight = 32;
    Canvas canvas(kWidth, kHeight, Rgb(0xC0C0C0));
    // Flat bands rather than a smooth blend: the picture is stored with
    // run-length coding, which likes runs.
    const Colour left = Rgb(0x1A5DA6), right = Rgb(0x22B3A0);
    canvas.Fill(RoundedRectangle(0, 0, kWidth, kHeight, 7), [&](double x, double y) {
        // For x from 0 to just under 88 the band runs from 0 to 17, so dividing by 17 reaches both
        // end colours; x = 44 gives band 9.
        int band = static_cast<int>(x / kWidth * 18);
        Colour c = Mix(left, right, band / 17.0);
        if (y < kHeight * 0.47) c = Mix(c, Rgb(0xFFFFFF), 0.22);  // gloss on the upper half
        return c;
    });
    canvas.Fill(Rectangle(3, 2, kWidth - 3, 3), Rgb(0xFFFFFF, 0.35), 1);
    const std::string_view name = "TROVEX";
    // The gap after the last letter is taken off: 6 * 6 * 2 - 2 = 70 pixels, which leaves 9 on
    // either side.
    const int scale = 2, textWidth = static_cast<int>(name.size()) * 6 * scale - scale;
    const int x = (kWidth - textWidth) / 2, y = (kHeight - 7 * scale) / 2;
    // The dark copy goes first, one pixel right and down, so that the white one leaves just a
    // shadow edge of it.
    DrawText(canvas, name, x + 1, y + 1, scale, Rgb(0x0B2C57));
    DrawText(canvas, name, x, y, scale, Rgb(0xFFFFFF));
    Pixmap picture = canvas.Picture();
    return ToIndexed(picture, FittingPalette(picture, 256), 8, Dither::None, false, true);
}

}  // namespace trovex::sample
