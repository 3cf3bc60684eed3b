// JFIF files through libjpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Pixmap.h"

namespace trovex::sample {

// A progressive JFIF file of the opaque picture at the given quality.
std::vector<std::uint8_t> EncodeProgressiveJpeg(const Pixmap& picture, int quality);

}  // namespace trovex::sample
