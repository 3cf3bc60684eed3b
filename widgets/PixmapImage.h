// A platform picture as a Qt image, for the windows that show what the
// engines decode.
#pragma once

#include <QImage>

#include "platform/Pixmap.h"

namespace trovex {

// A copy of `picture` (null when the picture is empty).
QImage ImageOfPixmap(const Pixmap& picture);

}  // namespace trovex
