// Multi-glyph strips: toolbars and image lists keep their button pictures
// side by side (or one above the other) in a single bitmap of N equal
// squares.
#pragma once

#include <string>
#include <vector>

#include "platform/Pixmap.h"

namespace trovex {

// A strip is cut only when its squares are at least this large (thinner
// "strips" are gradients and rules, not buttons) ...
inline constexpr int kMinGlyphSide = 8;
// ... and hold at most this many squares (real image lists stay well below;
// more would flood the output folder with slivers of one picture).
inline constexpr int kMaxGlyphs = 1024;

// N when a width x height bitmap is a strip of N square images: the sides
// differ and the larger is an exact multiple of the smaller. 0 otherwise.
int GlyphCount(int width, int height);

// The squares of `strip` from left to right (or top to bottom), or nothing
// when it is no strip or lies outside the limits above.
std::vector<Pixmap> SplitGlyphs(const Pixmap& strip);

// Where glyph `index` (from 1) of `count` of the strip written to
// `stripPath` goes: beside it, named after it with "-" and the index, padded
// with zeros to the width of `count` (TOOLBAR.BMP gives TOOLBAR-01.BMP ...
// TOOLBAR-12.BMP for twelve glyphs).
std::string GlyphPath(const std::string& stripPath, int index, int count);

}  // namespace trovex
