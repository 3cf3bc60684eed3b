// Picture decoding and encoding: device-independent bitmaps as Windows
// executables store them, BMP/PNG/JPEG files.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteView.h"
#include "Pixmap.h"

namespace trovex {

// Limits every decoder applies before it allocates a picture. No resource or
// picture file of the kind Trovex digs out comes near them; a header that
// asks for more is damaged or hostile, and honouring it would exhaust memory.
// A side of 65535 is above JPEG's own limit (65500) and leaves room for long
// toolbar strips; 64 Mi pixels keep one decoded picture at 256 MiB.
inline constexpr int kMaxPictureSide = 65535;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} * 1024 * 1024;

// Where the pixel bits of a headerless DIB (BITMAPINFOHEADER/BITMAPCOREHEADER
// + colour table + bits) begin, counted from the start of the DIB. Colour
// masks that follow a 40-byte header (compression 3: three masks, 6: four)
// are counted, and so is the colour table: the colours-used field (at most
// 256 entries for 8 bits and less), or 2^bits when it is 0. Throws
// PictureError when the header is unknown or cut short, or the colour table
// runs past the end of `dib`; the offset returned never lies past the end.
std::uint32_t DibBitsOffset(ByteView dib);

// Decodes a headerless DIB: 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4,
// RLE8, bit fields (compression 3 and 6), core (12-byte) headers, bottom-up
// and top-down rows. 32-bit pixels keep their alpha only when some pixel has
// a non-zero alpha; otherwise the picture is opaque. Palette indices past
// the colour table give opaque black; pixels that RLE data skips (delta and
// end-of-line escapes, data that ends early) stay transparent black.
// Uncompressed bits that stop before the last row raise PictureError.
Pixmap DecodeDib(ByteView dib);

// Decodes a .BMP file (14-byte file header, then a DIB); the pixel bits are
// taken at the file header's offset.
Pixmap DecodeBmpFile(ByteView file);

// Decodes one icon or cursor image as resources store it (a DIB whose height
// counts image and AND mask, or a PNG stream); a cursor image is passed
// without its 4-byte hot spot. The AND mask makes pixels transparent (alpha
// 0, colour kept); 32-bit images with any non-zero alpha use their alpha
// instead. An image whose mask is missing or cut short stays opaque.
Pixmap DecodeIconImage(ByteView image);

// PNG of any colour type and bit depth; EncodePng writes 8-bit RGBA.
bool IsPng(ByteView data);
Pixmap DecodePng(ByteView data);
std::vector<std::uint8_t> EncodePng(const Pixmap& picture);

// JPEG: greyscale, colour and CMYK (Adobe's inverted form too), baseline and
// progressive. Data that ends early decodes as far as it goes.
bool IsJpeg(ByteView data);
Pixmap DecodeJpeg(ByteView data);
// Quality 0..100 (clamped); progressive when asked. JPEG has no alpha: the
// colour of every pixel is written whatever its alpha.
std::vector<std::uint8_t> EncodeJpeg(const Pixmap& picture, int quality, bool progressive);

// A .BMP file of the picture: 24 bits per pixel, or 32 bits with alpha when
// `keepAlpha` is set and the picture has any transparency.
std::vector<std::uint8_t> EncodeBmp(const Pixmap& picture, bool keepAlpha = false);

}  // namespace trovex
