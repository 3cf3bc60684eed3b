// Device-independent bitmaps as resources, .BMP files and icon images store
// them: header layouts, colour tables, the uncompressed depths, bit fields,
// RLE4/RLE8 and the AND mask of icons and cursors.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "PictureSize.h"
#include "Pictures.h"
#include "Text.h"

namespace trovex {

namespace {

// Header sizes found in the wild: OS/2 1.x and Windows' core header (12),
// OS/2 2.x (64, or 16 when its optional fields are left out), the info
// header (40), its variants with the masks inside the header (52: colour
// masks, 56: plus alpha), and the V4 (108) and V5 (124) headers.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kOs2ShortHeaderSize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMaskHeaderSize = 52;
constexpr std::uint32_t kAlphaMaskHeaderSize = 56;
constexpr std::uint32_t kOs2HeaderSize = 64;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kJpegBits = 4;
constexpr std::uint32_t kPngBits = 5;
constexpr std::uint32_t kAlphaBitFields = 6;

// An index of 8 bits or less addresses at most 256 colours; Windows reads
// no larger table for such bitmaps, whatever the colours-used field says.
constexpr std::uint32_t kMaxIndexedColours = 256;

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Where the parts of a DIB lie and how its pixels are coded.
struct DibLayout {
    std::uint32_t headerSize = 0;
    bool core = false;  // 12-byte header: 16-bit sizes, 3-byte colour entries
    bool os2 = false;   // OS/2 2.x header: compression 3 and 4 mean other codings
    std::int64_t width = 0;
    std::int64_t height = 0;  // as stored: negative for top-down rows
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t sizeImage = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha (bit fields only)
    std::uint32_t tableOffset = 0;
    std::uint32_t colourCount = 0;
    std::uint32_t entrySize = 4;
    std::uint32_t bitsOffset = 0;
};

bool IsKnownHeaderSize(std::uint32_t size) {
    switch (size) {
    case kCoreHeaderSize:
    case kOs2ShortHeaderSize:
    case kInfoHeaderSize:
    case kMaskHeaderSize:
    case kAlphaMaskHeaderSize:
    case kOs2HeaderSize:
    case kV4HeaderSize:
    case kV5HeaderSize:
        return true;
    default:
        return false;
    }
}

bool UsesBitFields(const DibLayout& l) {
    return !l.os2 && (l.compression == kBitFields || l.compression == kAlphaBitFields);
}

DibLayout ParseDibLayout(ByteView dib) {
    DibLayout l;
    l.headerSize = U32At<PictureError>(dib, 0, "bitmap header size");
    if (!IsKnownHeaderSize(l.headerSize))
        throw PictureError(Format("unknown bitmap header size %u", l.headerSize));
    ByteView h = SliceOrThrow<PictureError>(dib, 0, l.headerSize, "bitmap header");
    if (l.headerSize == kCoreHeaderSize) {
        l.core = true;
        l.width = h.U16(4);
        l.height = h.U16(6);
        l.bitsPerPixel = h.U16(10);
    } else {
        l.os2 = l.headerSize == kOs2ShortHeaderSize || l.headerSize == kOs2HeaderSize;
        l.width = static_cast<std::int32_t>(h.U32(4));
        l.height = static_cast<std::int32_t>(h.U32(8));
        l.bitsPerPixel = h.U16(14);
        if (l.headerSize >= 20) l.compression = h.U32(16);
        if (l.headerSize >= 24) l.sizeImage = h.U32(20);
    }
    std::uint32_t coloursUsed = l.headerSize >= 36 ? h.U32(32) : 0;

    std::uint64_t maskBytes = 0;
    if (UsesBitFields(l)) {
        if (l.headerSize == kInfoHeaderSize) {
            // The masks follow the 40-byte header: three, or four with alpha.
            maskBytes = l.compression == kAlphaBitFields ? 16 : 12;
            ByteView m = SliceOrThrow<PictureError>(dib, l.headerSize, maskBytes, "bitmap colour masks");
            for (std::size_t i = 0; i * 4 < maskBytes; ++i) l.masks[i] = m.U32(i * 4);
        } else {
            for (std::size_t i = 0; i < 3; ++i) l.masks[i] = h.U32(40 + i * 4);
            if (l.headerSize >= kAlphaMaskHeaderSize) l.masks[3] = h.U32(52);
        }
    }

    if (l.bitsPerPixel >= 1 && l.bitsPerPixel <= 8) {
        std::uint32_t full = 1u << l.bitsPerPixel;
        l.colourCount = coloursUsed == 0 ? full : std::min(coloursUsed, kMaxIndexedColours);
    } else {
        // Deeper bitmaps may carry an optional table (a palette suggestion
        // for 256-colour displays); the pixels never index it.
        l.colourCount = coloursUsed;
    }
    l.entrySize = l.core ? 3 : 4;
    l.tableOffset = static_cast<std::uint32_t>(l.headerSize + maskBytes);
    std::uint64_t end = l.tableOffset + static_cast<std::uint64_t>(l.colourCount) * l.entrySize;
    if (end > dib.Size())
        throw PictureError(Format("colour table of %u entries runs past the end of the bitmap (%zu bytes)",
                                  l.colourCount, dib.Size()));
    l.bitsOffset = static_cast<std::uint32_t>(end);
    return l;
}

// The colour table as 256 entries; indices past the table read opaque black.
std::array<std::uint32_t, 256> ReadPalette(const DibLayout& l, ByteView dib) {
    std::array<std::uint32_t, 256> palette;
    palette.fill(kOpaque);
    std::uint32_t count = std::min(l.colourCount, kMaxIndexedColours);
    const std::uint8_t* p = dib.Data() + l.tableOffset;  // inside the view: checked by ParseDibLayout
    for (std::uint32_t i = 0; i < count; ++i, p += l.entrySize)
        palette[i] = kOpaque | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    return palette;
}

// One colour channel of a bit-field pixel, scaled to 8 bits.
class Channel {
public:
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        bits_ = 32 - std::countl_zero(mask >> shift_);
        if (bits_ <= 8) {
            // Narrow channels are stretched so that their maximum is 255
            // (5 bits: 31 -> 255), as Windows shows them.
            std::uint32_t max = (1u << bits_) - 1;
            for (std::uint32_t v = 0; v <= max; ++v)
                lut_[v] = static_cast<std::uint8_t>((v * 255 + max / 2) / max);
        }
    }
    bool Present() const { return mask_ != 0; }
    std::uint32_t Value(std::uint32_t pixel) const {
        std::uint32_t v = (pixel & mask_) >> shift_;
        return bits_ > 8 ? v >> (bits_ - 8) : lut_[v];
    }

private:
    std::uint32_t mask_;
    int shift_ = 0;
    int bits_ = 0;
    std::array<std::uint8_t, 256> lut_{};
};

// Result of decoding the colour bits; `alphaFromData` tells an icon decoder
// to ignore the AND mask.
struct DecodedBits {
    Pixmap picture;
    bool alphaFromData = false;
};

// Row `r` in stored order is picture row y.
inline int PictureRow(std::int64_t r, std::int64_t rows, bool topDown) {
    return static_cast<int>(topDown ? r : rows - 1 - r);
}

template <int Bits>
void IndexedRow(const std::uint8_t* src, std::uint32_t* out, int width,
                const std::array<std::uint32_t, 256>& pal) {
    constexpr int perByte = 8 / Bits;
    constexpr unsigned mask = (1u << Bits) - 1;
    for (int x = 0; x < width; ++x) {
        int shift = 8 - Bits * (x % perByte + 1);
        out[x] = pal[(src[x / perByte] >> shift) & mask];
    }
}

// Forces every pixel opaque when no pixel carried a non-zero alpha: such
// bitmaps were written with an unused fourth byte.
bool KeepAlphaIfUsed(Pixmap& p, std::uint32_t alphaSeen) {
    if (alphaSeen != 0) return true;
    for (auto& px : p.Pixels) px |= kOpaque;
    return false;
}

DecodedBits DecodeUncompressed(const DibLayout& l, ByteView dib, ByteView bits, std::int64_t rows,
                               bool topDown) {
    const int bpp = l.bitsPerPixel;
    const int width = static_cast<int>(l.width);
    std::uint64_t stride = (static_cast<std::uint64_t>(width) * bpp + 31) / 32 * 4;
    std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bpp + 7) / 8;
    // The padding of the last row is not needed; some writers leave it out.
    std::uint64_t need = static_cast<std::uint64_t>(rows - 1) * stride + rowBytes;
    if (bits.Size() < need)
        throw PictureError(Format("bitmap bits cut short: %zu of %llu bytes", bits.Size(),
                                  static_cast<unsigned long long>(need)));

    DecodedBits out;
    out.picture = Pixmap(width, static_cast<int>(rows));
    Pixmap& pic = out.picture;
    auto rowIn = [&](std::int64_t r) { return bits.Data() + r * stride; };
    auto rowOut = [&](std::int64_t r) { return &pic.At(0, PictureRow(r, rows, topDown)); };

    if (bpp <= 8) {
        auto pal = ReadPalette(l, dib);
        for (std::int64_t r = 0; r < rows; ++r) {
            switch (bpp) {
            case 1:
                IndexedRow<1>(rowIn(r), rowOut(r), width, pal);
                break;
            case 2:
                IndexedRow<2>(rowIn(r), rowOut(r), width, pal);
                break;
            case 4:
                IndexedRow<4>(rowIn(r), rowOut(r), width, pal);
                break;
            default:
                IndexedRow<8>(rowIn(r), rowOut(r), width, pal);
                break;
            }
        }
        return out;
    }
    if (bpp == 24) {
        for (std::int64_t r = 0; r < rows; ++r) {
            const std::uint8_t* s = rowIn(r);
            std::uint32_t* d = rowOut(r);
            for (int x = 0; x < width; ++x, s += 3)
                d[x] = kOpaque | (std::uint32_t{s[2]} << 16) | (std::uint32_t{s[1]} << 8) | s[0];
        }
        return out;
    }

    std::array<std::uint32_t, 4> masks = l.masks;
    bool fields = UsesBitFields(l);
    if (!fields && bpp == 16) masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (bpp == 32 && (!fields || (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF &&
                                  (masks[3] == 0 || masks[3] == 0xFF000000u)))) {
        // Blue, green, red and a fourth byte: the common case, read whole.
        bool alpha = !fields || masks[3] != 0;
        std::uint32_t alphaSeen = 0;
        for (std::int64_t r = 0; r < rows; ++r) {
            ByteView s(rowIn(r), static_cast<std::size_t>(rowBytes));
            std::uint32_t* d = rowOut(r);
            for (int x = 0; x < width; ++x) {
                std::uint32_t v = s.U32(static_cast<std::size_t>(x) * 4);
                alphaSeen |= v & 0xFF000000u;
                d[x] = v;
            }
        }
        if (alpha) {
            out.alphaFromData = KeepAlphaIfUsed(pic, alphaSeen);
        } else {
            for (auto& px : pic.Pixels) px |= kOpaque;
        }
        return out;
    }

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    std::uint32_t alphaSeen = 0;
    for (std::int64_t r = 0; r < rows; ++r) {
        ByteView s(rowIn(r), static_cast<std::size_t>(rowBytes));
        std::uint32_t* d = rowOut(r);
        for (int x = 0; x < width; ++x) {
            std::uint32_t v =
                bpp == 16 ? s.U16(static_cast<std::size_t>(x) * 2) : s.U32(static_cast<std::size_t>(x) * 4);
            std::uint32_t a = alpha.Present() ? alpha.Value(v) : 0xFF;
            alphaSeen |= a;
            d[x] = (a << 24) | (red.Value(v) << 16) | (green.Value(v) << 8) | blue.Value(v);
        }
    }
    if (alpha.Present()) out.alphaFromData = KeepAlphaIfUsed(pic, alphaSeen);
    return out;
}

// RLE8 and RLE4: runs and literal groups of palette indices, with escapes
// for end of line, end of bitmap and a jump (delta). Pixels the data never
// reaches stay transparent black. Runs past the right edge are clipped, and
// data that ends early or runs past the last row just stops: the codec has
// no way to resynchronise, and what was drawn is kept.
DecodedBits DecodeRle(const DibLayout& l, ByteView dib, ByteView bits, std::int64_t rows, bool topDown) {
    const bool rle4 = l.compression == kRle4;
    if (l.bitsPerPixel != (rle4 ? 4 : 8))
        throw PictureError(Format("RLE%d bitmap with %d bits per pixel", rle4 ? 4 : 8, l.bitsPerPixel));
    const auto pal = ReadPalette(l, dib);
    const std::int64_t width = l.width;
    DecodedBits out;
    out.picture = Pixmap(static_cast<int>(width), static_cast<int>(rows), 0);
    Pixmap& pic = out.picture;

    const std::uint8_t* b = bits.Data();
    const std::size_t size = bits.Size();
    std::size_t pos = 0;
    std::int64_t x = 0, y = 0;
    // Draws `count` pixels from x on; index i of the group comes from `index(i)`.
    auto draw = [&](std::int64_t count, auto index) {
        if (y < rows && x < width) {
            std::uint32_t* d = &pic.At(0, PictureRow(y, rows, topDown));
            std::int64_t n = std::min(count, width - x);
            for (std::int64_t i = 0; i < n; ++i) d[x + i] = pal[index(i)];
        }
        x += count;
    };
    while (pos + 2 <= size && y < rows) {
        std::uint8_t count = b[pos], value = b[pos + 1];
        pos += 2;
        if (count > 0) {
            if (rle4)
                draw(count, [&](std::int64_t i) { return (i & 1) ? value & 0x0F : value >> 4; });
            else
                draw(count, [&](std::int64_t) { return value; });
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta: move right and up
            if (pos + 2 > size) break;
            x += b[pos];
            y += b[pos + 1];
            pos += 2;
        } else {  // literal group of `value` pixels, padded to a 16-bit boundary
            std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
            std::size_t avail = std::min(bytes, size - pos);
            std::int64_t pixels = rle4 ? std::min<std::int64_t>(value, static_cast<std::int64_t>(avail) * 2)
                                       : static_cast<std::int64_t>(avail);
            const std::uint8_t* lit = b + pos;
            if (rle4)
                draw(pixels, [&](std::int64_t i) { return (i & 1) ? lit[i / 2] & 0x0F : lit[i / 2] >> 4; });
            else
                draw(pixels, [&](std::int64_t i) { return lit[i]; });
            if (avail < bytes) break;
            pos += bytes + (bytes & 1);
        }
    }
    return out;
}

DecodedBits DecodeBits(const DibLayout& l, ByteView dib, ByteView bits, std::int64_t rows, bool topDown) {
    if (l.os2 && (l.compression == 3 || l.compression == 4))
        throw PictureError(Format("OS/2 bitmap compression %u (%s) is not supported", l.compression,
                                  l.compression == 3 ? "Huffman" : "RLE24"));
    if (l.compression == kJpegBits || l.compression == kPngBits) {
        // The bits are a whole JPEG or PNG stream (allowed by the V4/V5 headers).
        ByteView stream = l.sizeImage != 0 ? bits.Clip(0, l.sizeImage) : bits;
        if (l.compression == kJpegBits) return {DecodeJpeg(stream), false};
        return {DecodePng(stream), true};
    }
    CheckPictureSize(l.width, rows, "bitmap");
    switch (l.compression) {
    case kRle8:
    case kRle4:
        return DecodeRle(l, dib, bits, rows, topDown);
    case kRgb:
        switch (l.bitsPerPixel) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return DecodeUncompressed(l, dib, bits, rows, topDown);
        default:
            throw PictureError(Format("bitmap with %d bits per pixel", l.bitsPerPixel));
        }
    case kBitFields:
    case kAlphaBitFields:
        if (l.bitsPerPixel != 16 && l.bitsPerPixel != 32)
            throw PictureError(Format("bit-field bitmap with %d bits per pixel", l.bitsPerPixel));
        return DecodeUncompressed(l, dib, bits, rows, topDown);
    default:
        throw PictureError(Format("unsupported bitmap compression %u", l.compression));
    }
}

// Bottom-up unless the height is negative; core headers have no sign.
bool IsTopDown(const DibLayout& l) { return l.height < 0; }
std::int64_t RowCount(const DibLayout& l) { return l.height < 0 ? -l.height : l.height; }

}  // namespace

std::uint32_t DibBitsOffset(ByteView dib) { return ParseDibLayout(dib).bitsOffset; }

Pixmap DecodeDib(ByteView dib) {
    DibLayout l = ParseDibLayout(dib);
    return DecodeBits(l, dib, dib.Clip(l.bitsOffset, dib.Size()), RowCount(l), IsTopDown(l)).picture;
}

Pixmap DecodeBmpFile(ByteView file) {
    constexpr std::size_t kFileHeaderSize = 14;
    if (file.Size() < kFileHeaderSize || file.U8(0) != 'B' || file.U8(1) != 'M')
        throw PictureError("not a BMP file");
    ByteView dib = file.Clip(kFileHeaderSize, file.Size());
    DibLayout l = ParseDibLayout(dib);
    std::uint64_t offBits = file.U32(10);
    // Some writers leave the offset 0; the bits then follow the colour table.
    if (offBits == 0) offBits = kFileHeaderSize + l.bitsOffset;
    if (offBits < kFileHeaderSize + l.headerSize || offBits > file.Size())
        throw PictureError(Format("BMP bits offset %llu lies outside the file (%zu bytes)",
                                  static_cast<unsigned long long>(offBits), file.Size()));
    return DecodeBits(l, dib, file.Clip(offBits, file.Size()), RowCount(l), IsTopDown(l)).picture;
}

Pixmap DecodeIconImage(ByteView image) {
    if (IsPng(image)) return DecodePng(image);
    DibLayout l = ParseDibLayout(image);
    // The height counts the colour bits and the AND mask below them.
    std::int64_t rows = RowCount(l) / 2;
    if (rows == 0)
        throw PictureError(Format("icon image of height %lld has no rows", static_cast<long long>(l.height)));
    const bool topDown = IsTopDown(l);
    ByteView bits = image.Clip(l.bitsOffset, image.Size());

    const bool compressed = l.compression != kRgb && !UsesBitFields(l);
    if (compressed && l.sizeImage != 0) bits = bits.Clip(0, l.sizeImage);
    DecodedBits decoded = DecodeBits(l, image, bits, rows, topDown);
    Pixmap& pic = decoded.picture;
    if (decoded.alphaFromData) return std::move(pic);

    // The mask follows the colour bits; compressed bits end where their
    // stored size says, and without that size the mask cannot be found.
    std::uint64_t maskOffset = l.bitsOffset;
    if (!compressed)
        maskOffset += (static_cast<std::uint64_t>(pic.Width) * l.bitsPerPixel + 31) / 32 * 4 *
                      static_cast<std::uint64_t>(pic.Height);
    else if (l.sizeImage != 0)
        maskOffset += l.sizeImage;
    else
        return std::move(pic);
    const std::uint64_t maskStride = (static_cast<std::uint64_t>(pic.Width) + 31) / 32 * 4;
    if (!image.Contains(maskOffset, maskStride * static_cast<std::uint64_t>(pic.Height)))
        return std::move(pic);  // no mask stored: the image stays opaque
    const std::uint8_t* mask = image.Data() + maskOffset;
    for (std::int64_t r = 0; r < pic.Height; ++r, mask += maskStride) {
        std::uint32_t* d = &pic.At(0, PictureRow(r, pic.Height, topDown));
        for (int x = 0; x < pic.Width; ++x)
            if (mask[x >> 3] & (0x80 >> (x & 7))) d[x] &= 0x00FFFFFFu;
    }
    return std::move(pic);
}

}  // namespace trovex
