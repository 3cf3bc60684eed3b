/*
 * Reduces pictures to palette indices in two stages. The first finds a palette: the picture's own
 * colours when they fit, otherwise the means of boxes made by repeatedly splitting its colour
 * histogram. The second maps each pixel to the nearest entry and can spread the rounding error to
 * its neighbours. Pixels less than half opaque take no part in choosing colours, and alpha is
 * stripped before colours are compared. Ties are settled by fixed rules, so equal input gives
 * equal output.
 */
#include "Quantizer.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>

namespace trovex::sample {

namespace {

bool Opaque(std::uint32_t argb) { return (argb >> 24) >= 128; }

// Axis 0 is red, 1 green and 2 blue, with shifts of 16, 8 and 0: Channel(0x112233, 1) is 0x22.
// Alpha bits above them are masked off.
int Channel(std::uint32_t rgb, int axis) { return (rgb >> (16 - 8 * axis)) & 0xFF; }

// A group of distinct colours that ends up as one palette entry. Splitting needs at least two
// colours, and Mean needs at least one because it divides by the pixel count.
struct ColourBox {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> Colours;  // colour, pixel count

    int Range(int axis) const {
        int lo = 255, hi = 0;
        for (const auto& [c, n] : Colours) {
            lo = std::min(lo, Channel(c, axis));
            hi = std::max(hi, Channel(c, axis));
        }
        return hi - lo;
    }
    // The comparison is strict, so equal spreads favour red over green and green over blue.
    int WidestAxis() const {
        int best = 0;
        for (int axis = 1; axis < 3; ++axis)
            if (Range(axis) > Range(best)) best = axis;
        return best;
    }
    // Weights each colour by its pixels and rounds to the nearest value. Three pixels of 10 and
    // one of 20 in a channel give (50 + 2) / 4 = 13.
    std::uint32_t Mean() const {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t total = 0;
        for (const auto& [c, n] : Colours) {
            for (int axis = 0; axis < 3; ++axis) sum[axis] += std::uint64_t(Channel(c, axis)) * n;
            total += n;
        }
        std::uint32_t out = 0;
        for (int axis = 0; axis < 3; ++axis)
            out = (out << 8) | static_cast<std::uint32_t>((sum[axis] + total / 2) / total);
        return out;
    }
};

// Takes doubles because spread errors can push a channel below 0 or above 255. Of equally near
// entries the first wins. Searching an empty range returns `from` itself, so the palette needs an
// entry there.
std::size_t Nearest(const std::vector<std::uint32_t>& palette, double r, double g, double b,
                    std::size_t from) {
    std::size_t best = from;
    double bestDistance = 1e18;
    for (std::size_t i = from; i < palette.size(); ++i) {
        double dr = r - Channel(palette[i], 0), dg = g - Channel(palette[i], 1),
               db = b - Channel(palette[i], 2);
        // Weighted like the eye: green differences show most, blue least.
        double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

}  // namespace

const std::vector<std::uint32_t>& StandardColours16() {
    static const std::vector<std::uint32_t> colours = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return colours;
}

std::vector<std::uint32_t> DistinctColours(const Pixmap& picture) {
    std::vector<std::uint32_t> out;
    // Only answers whether a colour has appeared; its sorted order would lose the order of
    // appearance that `out` keeps.
    std::set<std::uint32_t> seen;
    for (std::uint32_t p : picture.Pixels) {
        if (!Opaque(p)) continue;
        std::uint32_t rgb = p & 0xFFFFFF;
        if (seen.insert(rgb).second) out.push_back(rgb);
    }
    return out;
}

// Starts with one box holding the whole histogram and splits one box per round. It stops early
// when no box has two colours left, so the result can be shorter than `count`.
std::vector<std::uint32_t> MedianCutPalette(const Pixmap& picture, std::size_t count) {
    std::map<std::uint32_t, std::uint64_t> histogram;
    for (std::uint32_t p : picture.Pixels)
        if (Opaque(p)) ++histogram[p & 0xFFFFFF];
    std::vector<ColourBox> boxes(1);
    boxes[0].Colours.assign(histogram.begin(), histogram.end());
    while (boxes.size() < count) {
        // Split the box with the widest spread that still holds two colours.
        std::size_t pick = boxes.size();
        int pickRange = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].Colours.size() < 2) continue;
            int r = boxes[i].Range(boxes[i].WidestAxis());
            if (r > pickRange) pickRange = r, pick = i;
        }
        if (pick == boxes.size()) break;
        ColourBox& box = boxes[pick];
        int axis = box.WidestAxis();
        // Comparing the whole colour on a tie leaves no two entries equal, so the order does not
        // depend on how std::sort is implemented.
        std::sort(box.Colours.begin(), box.Colours.end(), [axis](const auto& a, const auto& b) {
            int ca = Channel(a.first, axis), cb = Channel(b.first, axis);
            return ca != cb ? ca < cb : a.first < b.first;
        });
        std::uint64_t total = 0;
        for (const auto& entry : box.Colours) total += entry.second;
        std::uint64_t half = 0;
        std::size_t cut = 0;
        // Moves colours to the lower part while it holds at most half the pixels. With counts 2, 3
        // and 4 the limit is 9 / 2 = 4: the 2 fits, 2 + 3 does not, so the cut falls after the
        // first colour. Stopping before the last entry leaves the upper part at least one colour.
        while (cut < box.Colours.size() - 1 && half + box.Colours[cut].second <= total / 2)
            half += box.Colours[cut++].second;
        // Happens when the first colour alone outweighs half the pixels; the lower part still has
        // to get one colour.
        if (cut == 0) cut = 1;
        ColourBox upper;
        upper.Colours.assign(box.Colours.begin() + static_cast<std::ptrdiff_t>(cut), box.Colours.end());
        box.Colours.resize(cut);
        // `box` refers into this vector, and growing it may move the elements, so `box` must not
        // be used after this call.
        boxes.push_back(std::move(upper));
    }
    std::vector<std::uint32_t> palette;
    // A picture without opaque pixels leaves its single box empty and yields an empty palette;
    // Mean would divide by zero.
    for (const ColourBox& box : boxes)
        if (!box.Colours.empty()) palette.push_back(box.Mean());
    return palette;
}

IndexedImage ToIndexed(const Pixmap& picture, std::vector<std::uint32_t> palette, int bits, Dither dither,
                       bool withMask, bool padPalette) {
    std::size_t capacity = std::size_t{1} << bits;
    if (palette.size() > capacity) throw std::logic_error("palette larger than the bit depth allows");
    IndexedImage out;
    out.Width = picture.Width;
    out.Height = picture.Height;
    out.Bits = bits;
    out.Pixels.assign(picture.Pixels.size(), 0);
    if (withMask) out.Transparent.assign(picture.Pixels.size(), 0);

    // Index 0 stays for the transparent pixels of a masked picture (it must
    // be black so the screen shows through unchanged); opaque pixels only
    // use it when it is the colour they need.
    std::vector<double> error(static_cast<std::size_t>(picture.Width + 2) * 3 * 2, 0.0);
    auto errorAt = [&](int row, int x) {
        return &error[(static_cast<std::size_t>(row & 1) * (picture.Width + 2) + x + 1) * 3];
    };
    for (int y = 0; y < picture.Height; ++y) {
        // This row still holds the used errors of row y - 1, so it has to be cleared before row y
        // spreads into it.
        for (int x = -1; x <= picture.Width; ++x) std::fill_n(errorAt(y + 1, x), 3, 0.0);
        for (int x = 0; x < picture.Width; ++x) {
            std::uint32_t p = picture.At(x, y);
            std::size_t at = static_cast<std::size_t>(y) * picture.Width + x;
            // The pixel keeps index 0, and the error that reached it is dropped rather than passed
            // on.
            if (withMask && !Opaque(p)) {
                out.Transparent[at] = 1;
                continue;
            }
            double* e = errorAt(y, x);
            double r = Channel(p, 0), g = Channel(p, 1), b = Channel(p, 2);
            if (dither == Dither::FloydSteinberg) r += e[0], g += e[1], b += e[2];
            std::size_t index = Nearest(palette, r, g, b, 0);
            out.Pixels[at] = static_cast<std::uint8_t>(index);
            if (dither == Dither::FloydSteinberg) {
                double d[3] = {r - Channel(palette[index], 0), g - Channel(palette[index], 1),
                               b - Channel(palette[index], 2)};
                // The shares add up to 16/16: an error of 16 sends 7 to the right and 3, 5 and 1
                // to the row below. What lands in the spare cells at the sides is lost.
                for (int c = 0; c < 3; ++c) {
                    errorAt(y, x + 1)[c] += d[c] * 7 / 16;
                    errorAt(y + 1, x - 1)[c] += d[c] * 3 / 16;
                    errorAt(y + 1, x)[c] += d[c] * 5 / 16;
                    errorAt(y + 1, x + 1)[c] += d[c] * 1 / 16;
                }
            }
        }
    }
    // Padding comes after the mapping, so no pixel can be matched to a filler entry.
    if (padPalette) palette.resize(capacity, 0);
    out.Palette = std::move(palette);
    return out;
}

// Room for the picture's own colours is what the reserved ones leave: 16 with 1 reserved leaves
// 15. `reserved` must not exceed `maxColours`, as the unsigned subtraction would wrap. When the
// cut is needed it works on all opaque pixels, including those of reserved colours.
std::vector<std::uint32_t> FittingPalette(const Pixmap& picture, std::size_t maxColours,
                                          const std::vector<std::uint32_t>& reserved) {
    std::vector<std::uint32_t> palette = reserved;
    std::vector<std::uint32_t> own = DistinctColours(picture);
    std::erase_if(own, [&](std::uint32_t c) {
        return std::find(reserved.begin(), reserved.end(), c) != reserved.end();
    });
    if (own.size() > maxColours - reserved.size())
        own = MedianCutPalette(picture, maxColours - reserved.size());
    palette.insert(palette.end(), own.begin(), own.end());
    return palette;
}

}  // namespace trovex::sample
