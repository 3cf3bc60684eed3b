#include <algorithm>
#include <cmath>
#include <numbers>

#include "Artwork.h"
#include "Canvas.h"
#include "Quantizer.h"

namespace trovex::sample {

namespace {

constexpr int kWidth = 65, kHeight = 64, kFrames = 50;
constexpr int kGround = 44;  // first row of grass

// Shapes drawn with one sample per pixel, so every frame holds only the
// scene's own flat colours and the rows code into few runs.
void PaintFrame(Canvas& canvas, int frame) {
    auto fill = [&](const Shape& shape, Colour c) { canvas.Fill(shape, c, 1); };
    const Colour skyTop = Rgb(0x2F7FD0), skyLow = Rgb(0xBDE3FF);
    for (int band = 0; band < 7; ++band) {
        double top = kGround * band / 7.0, bottom = kGround * (band + 1) / 7.0;
        fill(Rectangle(0, std::round(top), kWidth, std::round(bottom)), Mix(skyTop, skyLow, band / 6.0));
    }
    fill(Circle(51, 11, 7.5), Rgb(0xFFD54F));
    fill(Circle(51, 11, 5.5), Rgb(0xFFF1A8));

    // Clouds drift to the left and come round again: one lap of the width
    // per loop, so the last frame joins the first.
    struct Cloud {
        double Start, Y, Laps;
    };
    for (const Cloud& cloud : {Cloud{8, 22, 1}, Cloud{40, 8, 2}}) {
        double x = std::fmod(cloud.Start - cloud.Laps * kWidth * frame / kFrames + 3 * kWidth, kWidth);
        for (double at : {x - kWidth, x}) {
            Shape puff = Union(
                Union(Circle(at + 4, cloud.Y, 3.5), Circle(at + 9, cloud.Y - 2, 4.5)),
                Union(Circle(at + 14, cloud.Y, 3.5), Rectangle(at + 4, cloud.Y, at + 14, cloud.Y + 3.5)));
            fill(puff, Rgb(0xFFFFFF));
        }
    }

    fill(ClipRows(Ellipse(14, kGround + 6, 30, 12), 0, kGround), Rgb(0x7CC66A));
    fill(ClipRows(Ellipse(54, kGround + 5, 24, 9), 0, kGround), Rgb(0x63B556));
    for (int row = kGround; row < kHeight; row += 4)
        fill(Rectangle(0, row, kWidth, std::min(row + 4, kHeight)),
             (row - kGround) % 8 ? Rgb(0x43A047) : Rgb(0x4CAF50));

    // The ball crosses and comes back once per loop and bounces twice.
    double phase = static_cast<double>(frame) / kFrames;
    double x = 10 + 45 * (phase < 0.5 ? phase * 2 : 2 - phase * 2);
    double lift = 24 * std::sin(std::numbers::pi * (frame % (kFrames / 2)) / (kFrames / 2.0));
    bool landing = lift < 3;
    double rx = landing ? 7.5 : 6.5, ry = landing ? 5.5 : 6.5;
    double floor = kGround + 9;
    double y = floor - ry - lift;
    fill(Ellipse(x, floor, 6.5 * (1 - lift / 48), 1.6), Rgb(0x2E7D32));
    fill(Ellipse(x, y, rx, ry), Rgb(0xB71C1C));
    fill(Ellipse(x - 1, y - 1, rx - 1, ry - 1), Rgb(0xE53935));
    fill(Circle(x - 2.5, y - 2.5, 1.6), Rgb(0xFFCDD2));
}

}  // namespace

std::vector<IndexedImage> DrawClipFrames() {
    std::vector<Pixmap> pictures;
    for (int frame = 0; frame < kFrames; ++frame) {
        Canvas canvas(kWidth, kHeight, Rgb(0x000000));
        PaintFrame(canvas, frame);
        pictures.push_back(canvas.Picture());
    }
    // One palette for the whole clip: every colour of every frame.
    std::vector<std::uint32_t> palette;
    for (const Pixmap& p : pictures)
        for (std::uint32_t c : DistinctColours(p))
            if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    std::vector<IndexedImage> frames;
    for (const Pixmap& p : pictures) frames.push_back(ToIndexed(p, palette, 8, Dither::None, false, true));
    return frames;
}

}  // namespace trovex::sample
