// Icons turned into plain bitmaps for buttons and toolbars: the icon drawn
// onto a solid background at its own size, optionally framed like a raised
// button.
#pragma once

#include <cstdint>

#include "platform/Pixmap.h"

namespace trovex {

// `icon` (with its transparency) blended onto `background`, a colour laid
// out as 0x00BBGGRR like the IcoBmpBG setting; the result is opaque and as
// large as the icon. `raised` draws a two-pixel raised button edge over the
// outermost pixels (light and white at the top and left, grey and dark grey
// at the bottom and right); icons smaller than 4 x 4 get no edge.
Pixmap IconToBitmap(const Pixmap& icon, std::int32_t background, bool raised);

}  // namespace trovex
