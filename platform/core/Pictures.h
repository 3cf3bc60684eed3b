// Picture decoding and encoding: device-independent bitmaps as Windows
// executables store them, BMP/PNG/JPEG files.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteView.h"
#include "Pixmap.h"

namespace trovex {

// Where the pixel bits of a headerless DIB (BITMAPINFOHEADER/BITMAPCOREHEADER
// + colour table + bits) begin, counted from the start of the DIB. Colour
// masks that follow a 40-byte header (compression 3: three masks, 6: four)
// are counted. Throws PictureError when the header is cut short.
std::uint32_t DibBitsOffset(ByteView dib);

// Decodes a headerless DIB: 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4,
// RLE8, bit fields (compression 3 and 6), core (12-byte) headers, bottom-up
// and top-down rows. 32-bit pixels keep their alpha only when some pixel has
// a non-zero alpha; otherwise the picture is opaque.
Pixmap DecodeDib(ByteView dib);

// Decodes a .BMP file (14-byte file header, then a DIB); the pixel bits are
// taken at the file header's offset.
Pixmap DecodeBmpFile(ByteView file);

// Decodes one icon or cursor image as resources store it (a DIB whose height
// counts image and AND mask, or a PNG stream). The AND mask makes pixels
// transparent; 32-bit images use their alpha instead.
Pixmap DecodeIconImage(ByteView image);

bool IsPng(ByteView data);
Pixmap DecodePng(ByteView data);
std::vector<std::uint8_t> EncodePng(const Pixmap& picture);

bool IsJpeg(ByteView data);
Pixmap DecodeJpeg(ByteView data);
// Quality 0..100 (clamped); progressive when asked.
std::vector<std::uint8_t> EncodeJpeg(const Pixmap& picture, int quality, bool progressive);

// A .BMP file of the picture: 24 bits per pixel, or 32 bits with alpha when
// `keepAlpha` is set and the picture has any transparency.
std::vector<std::uint8_t> EncodeBmp(const Pixmap& picture, bool keepAlpha = false);

}  // namespace trovex
