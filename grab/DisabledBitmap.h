// The "disabled" look of a button glyph, drawn the way desktop toolkits draw
// an inactive button: the picture's ink flattened to one grey and embossed
// with a white highlight one pixel down and to the right, on the button face.
#pragma once

#include "platform/Pixmap.h"

namespace trovex {

// Ink is every pixel that is neither transparent (alpha below half, or the
// colour of the bottom-left pixel, which button glyphs use as their
// transparent colour) nor light (luminance of 192 or more). The result is
// opaque and as large as `glyph`: button face (192, 192, 192) everywhere,
// white where the ink shifted by (1, 1) falls, and shadow grey
// (128, 128, 128) on the ink itself.
Pixmap DisabledBitmap(const Pixmap& glyph);

}  // namespace trovex
