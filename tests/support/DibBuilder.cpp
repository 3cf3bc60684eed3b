/*
 * Writes bitmap headers, masks, colour table and bits in stored order from the given fields,
 * without checking that they agree with one another.
 */
#include "DibBuilder.h"

#include "platform/ByteWriter.h"

namespace trovex::test {

std::vector<std::uint8_t> MakeDib(const DibParts& s) {
    ByteWriter w;
    // The 12-byte core header has 16-bit sides and no compression, size or colour fields, so those
    // parts and the masks are ignored.
    bool core = s.headerSize == 12;
    if (core) {
        w.U32(12).U16(static_cast<std::uint16_t>(s.width)).U16(static_cast<std::uint16_t>(s.height)).U16(1);
        w.U16(s.bitsPerPixel);
    } else {
        w.U32(s.headerSize)
            .U32(static_cast<std::uint32_t>(s.width))
            .U32(static_cast<std::uint32_t>(s.height));
        w.U16(1).U16(s.bitsPerPixel).U32(s.compression).U32(s.sizeImage).U32(2835).U32(2835);
        w.U32(s.coloursUsed).U32(0);
        if (s.headerSize > 40) {
            // Masks that don't fit inside the header are dropped: a 52-byte header has room for
            // three. The rest of the header is filled with zeros.
            for (std::size_t i = 0; i < s.masks.size() && 40 + 4 * (i + 1) <= s.headerSize; ++i)
                w.U32(s.masks[i]);
            w.Fill(s.headerSize - w.Size());
        } else {
            for (std::uint32_t m : s.masks) w.U32(m);
        }
    }
    for (std::uint32_t c : s.palette) {
        // Colours are stored blue first.
        w.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF);
        if (!core) w.U8(0);
    }
    w.Bytes(ByteView(s.bits.data(), s.bits.size()));
    return w.Take();
}

std::vector<std::uint8_t> MakeBmpFile(const DibParts& s) {
    std::vector<std::uint8_t> dib = MakeDib(s);
    // Subtracting the bits leaves the length of everything before them; a plain 40-byte header
    // gives a file offset of 54.
    std::size_t bitsAt = dib.size() - s.bits.size();
    ByteWriter w;
    w.Bytes("BM").U32(static_cast<std::uint32_t>(14 + dib.size())).U16(0).U16(0);
    w.U32(static_cast<std::uint32_t>(14 + bitsAt));
    w.Bytes(ByteView(dib.data(), dib.size()));
    return w.Take();
}

std::vector<std::uint8_t> PaddedRows(std::initializer_list<std::vector<std::uint8_t>> rows) {
    ByteWriter w;
    for (const auto& r : rows) w.Bytes(ByteView(r.data(), r.size())).Align(4);
    return w.Take();
}

}  // namespace trovex::test
