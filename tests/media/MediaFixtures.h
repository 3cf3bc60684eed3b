// What the media tests share: clips made by FFmpeg's command-line tool (a
// peer that writes the codecs our builders do not), and FFmpeg's own
// decoding of a clip for comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/MediaBytes.h"
#include "platform/Pixmap.h"
#include "tests/support/TempDir.h"

namespace trovex::test {

// Runs `ffmpeg -v error -y ARGS` and returns the bytes of `output` inside
// `dir`; empty when the tool is missing or failed.
std::vector<std::uint8_t> FfmpegMake(const TempDir& dir, const std::string& args, const std::string& output);

// Every frame of `path` as FFmpeg's tool decodes it, as opaque pictures.
std::vector<Pixmap> FfmpegFrames(const std::string& path, int width, int height);

inline MediaBytes Bytes(const std::vector<std::uint8_t>& b) { return MediaBytes::Copy(ByteView(b.data(), b.size())); }

// The first (x, y) where two pictures differ, as text; empty when equal.
std::string FirstDifference(const Pixmap& a, const Pixmap& b);

}  // namespace trovex::test
