// A RIFF AVI file with one video stream of RLE8-coded 8-bit frames, the
// kind of clip Windows' animation and media players show.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"

namespace trovex::sample {

// Every `keyInterval`-th frame, starting with the first, is coded whole (a
// key frame, where a player can start); the others only carry the rows that
// changed since the frame before. The frames share the first frame's palette.
std::vector<std::uint8_t> EncodeRle8Avi(const std::vector<IndexedImage>& frames, int framesPerSecond,
                                        int keyInterval);

}  // namespace trovex::sample
