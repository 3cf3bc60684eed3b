// The size check every picture decoder makes before it allocates pixels.
#pragma once

#include <cstdint>

#include "Pictures.h"
#include "Text.h"

namespace trovex {

// Throws PictureError unless width × height is a picture Trovex is willing to
// hold; `what` names the format in the message ("bitmap", "PNG" ...).
inline void CheckPictureSize(std::int64_t width, std::int64_t height, const char* what) {
    if (width < 1 || height < 1)
        throw PictureError(Format("%s has no pixels (%lld x %lld)", what, static_cast<long long>(width),
                                  static_cast<long long>(height)));
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        throw PictureError(Format("%s of %lld x %lld pixels is larger than Trovex decodes", what,
                                  static_cast<long long>(width), static_cast<long long>(height)));
}

}  // namespace trovex
