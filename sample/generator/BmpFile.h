// Device-independent bitmaps: the .BMP file, the header-and-palette part
// that icons and clips share, and the pixel rows plain or RLE8-coded.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"
#include "platform/ByteWriter.h"

namespace trovex::sample {

enum class Compression : std::uint32_t { None = 0, Rle8 = 1 };

// Rows bottom-up, each padded to a multiple of four bytes.
std::vector<std::uint8_t> PackRows(const IndexedImage& image);

// The AND mask of an icon or cursor: 1 bit per pixel, set where the
// background shows, rows bottom-up and padded like the pixel rows.
std::vector<std::uint8_t> PackMask(const IndexedImage& image);

// RLE8 coding of an 8-bit picture, bottom row first: repeated bytes as
// (count, value), stretches of differing bytes in absolute mode, an
// end-of-line after each row and an end-of-bitmap at the end. With a
// `previous` picture of the same size (a clip's delta frame) the rows that
// did not change are skipped, so the decoder keeps what it showed before.
std::vector<std::uint8_t> EncodeRle8(const IndexedImage& image, const IndexedImage* previous = nullptr);

// BITMAPINFOHEADER with the given height and image size, then the palette.
void WriteInfoHeader(ByteWriter& out, const IndexedImage& image, int storedHeight, Compression compression,
                     std::uint32_t imageSize, std::uint32_t pixelsPerMetre);
void WritePalette(ByteWriter& out, const IndexedImage& image);

// A complete .BMP file (file header, info header, palette, bits).
std::vector<std::uint8_t> EncodeBmpFile(const IndexedImage& image, Compression compression);

}  // namespace trovex::sample
