// .BMP files of decoded pictures: a 14-byte file header, a 40-byte info
// header and bottom-up rows padded to 4 bytes.
#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "Pictures.h"
#include "Text.h"

namespace trovex {

std::vector<std::uint8_t> EncodeBmp(const Pixmap& picture, bool keepAlpha) {
    constexpr std::uint32_t kHeadersSize = 14 + 40;
    if (picture.IsNull() || picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height)
        throw PictureError(Format("cannot write a BMP of a %d x %d picture with %zu pixels", picture.Width,
                                  picture.Height, picture.Pixels.size()));
    bool alpha = false;
    if (keepAlpha)
        for (std::uint32_t px : picture.Pixels)
            if ((px >> 24) != 0xFF) {
                alpha = true;
                break;
            }
    const std::uint32_t bytesPerPixel = alpha ? 4 : 3;
    const std::uint64_t stride = (static_cast<std::uint64_t>(picture.Width) * bytesPerPixel + 3) / 4 * 4;
    const std::uint64_t bitsSize = stride * static_cast<std::uint64_t>(picture.Height);
    // Every size field of the format is 32 bits wide.
    if (bitsSize > 0xFFFFFFFFull - kHeadersSize)
        throw PictureError(
            Format("a %d x %d picture is too large for a BMP file", picture.Width, picture.Height));

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(kHeadersSize + bitsSize));
    ByteWriter w(out);
    w.Bytes("BM").U32(static_cast<std::uint32_t>(kHeadersSize + bitsSize)).U16(0).U16(0).U32(kHeadersSize);
    w.U32(40)
        .U32(static_cast<std::uint32_t>(picture.Width))
        .U32(static_cast<std::uint32_t>(picture.Height))  // positive: bottom-up rows
        .U16(1)                                           // planes
        .U16(static_cast<std::uint16_t>(bytesPerPixel * 8))
        .U32(0)  // uncompressed; 32-bit rows keep alpha in their fourth byte
        .U32(static_cast<std::uint32_t>(bitsSize))
        .U32(2835)  // 72 dots per inch, in dots per metre
        .U32(2835)
        .U32(0)   // no colour table
        .U32(0);  // all colours important
    const auto padding =
        static_cast<std::size_t>(stride - static_cast<std::uint64_t>(picture.Width) * bytesPerPixel);
    for (int y = picture.Height - 1; y >= 0; --y) {
        const std::uint32_t* row = picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width;
        for (int x = 0; x < picture.Width; ++x) {
            std::uint32_t px = row[x];
            w.U8(px & 0xFF).U8((px >> 8) & 0xFF).U8((px >> 16) & 0xFF);
            if (alpha) w.U8(static_cast<std::uint8_t>(px >> 24));
        }
        w.Fill(padding);
    }
    return out;
}

}  // namespace trovex
