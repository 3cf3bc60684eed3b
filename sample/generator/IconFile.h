// .ICO and .CUR files: a directory of images, each a DIB whose height counts
// the colour bits and the AND mask below them.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"

namespace trovex::sample {

std::vector<std::uint8_t> EncodeIconFile(const std::vector<IndexedImage>& images);

// One monochrome cursor image with its hot spot.
std::vector<std::uint8_t> EncodeCursorFile(const IndexedImage& image, int hotX, int hotY);

}  // namespace trovex::sample
