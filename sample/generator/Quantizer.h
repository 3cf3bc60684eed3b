// Turning drawn pictures into palette pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"
#include "platform/Pixmap.h"

namespace trovex::sample {

// The 16 colours every display adapter since VGA shows, in their usual order.
const std::vector<std::uint32_t>& StandardColours16();

// The distinct colours of the opaque pixels in the order they first appear.
std::vector<std::uint32_t> DistinctColours(const Pixmap& picture);

// A palette of at most `count` colours that fits the opaque pixels, by
// splitting the colour space at the median until there are enough boxes.
std::vector<std::uint32_t> MedianCutPalette(const Pixmap& picture, std::size_t count);

enum class Dither { None, FloydSteinberg };

// Each pixel gets the nearest palette colour; pixels less than half opaque
// become transparent (index 0) when `withMask` is set, else they are
// treated as opaque. The palette is padded with black to 2^bits entries
// when `padPalette` is set.
IndexedImage ToIndexed(const Pixmap& picture, std::vector<std::uint32_t> palette, int bits, Dither dither,
                       bool withMask, bool padPalette);

// The pixels' own colours when there are few enough, else a median-cut
// palette of `maxColours`; `reserved` colours come first in the palette.
std::vector<std::uint32_t> FittingPalette(const Pixmap& picture, std::size_t maxColours,
                                          const std::vector<std::uint32_t>& reserved = {});

}  // namespace trovex::sample
