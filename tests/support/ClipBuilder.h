// AVI clips with known frames, built in code: 8-bit frames over one palette,
// stored uncompressed (raw DIB rows) or coded as Microsoft Video-1 in its
// 8-bit form, where frames between key frames carry only the 4 x 4 blocks
// that changed (a decoder must start at a key frame to get them right).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Pixmap.h"

namespace trovex::test {

struct PaletteClip {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Palette;             // 0x00RRGGBB
    std::vector<std::vector<std::uint8_t>> Frames;  // indices, top row first
};

enum class AviCodec { Raw8, Video1 };

struct AviOptions {
    AviCodec Codec = AviCodec::Raw8;
    int FramesPerSecond = 10;
    int KeyInterval = 5;            // Video-1 only; raw frames are all key frames
    std::uint32_t ClaimedFrames = 0;  // frame count the headers claim; 0: the real count
    bool Index = true;              // write the idx1 index
};

std::vector<std::uint8_t> BuildAvi(const PaletteClip& clip, const AviOptions& options = {});

// A clip of `frames` frames, width and height multiples of 4, with at most
// two colours in each 4 x 4 block (as Video-1's two-colour blocks need). A
// square of one block moves along the picture and the frame's number is
// drawn in binary as blocks in the bottom row, so every frame differs from
// every other and from the one before by a few blocks only.
PaletteClip CountingClip(int width, int height, int frames);

// Frame n of a clip as the opaque picture a decoder should give.
Pixmap ExpectedFrame(const PaletteClip& clip, int n);

}  // namespace trovex::test
