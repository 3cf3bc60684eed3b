/*
 * Packs indexed images into the container that icons and cursors share: a header, one directory
 * entry per image, then the image bodies in the same order. Both public functions only prepare the
 * two words that differ per entry and leave the rest to Directory, which has IconImage encode each
 * body.
 */
#include "IconFile.h"

#include <stdexcept>

#include "BmpFile.h"
#include "platform/ByteWriter.h"

namespace trovex::sample {

namespace {

std::vector<std::uint8_t> IconImage(const IndexedImage& image) {
    // The palette must have exactly 2^Bits entries, 16 for a 4-bit image, which agrees with the
    // colour count Directory derives from Bits.
    if (image.Palette.size() != (std::size_t{1} << image.Bits))
        throw std::logic_error("icon images carry a full palette");
    std::vector<std::uint8_t> colour = PackRows(image);
    std::vector<std::uint8_t> mask = PackMask(image);
    ByteWriter out;
    // The stored height covers both bitmaps, so a 32 x 32 image says 64. At 4 bits its rows take
    // 512 bytes and its mask 128, an image size of 640.
    WriteInfoHeader(out, image, image.Height * 2, Compression::None,
                    static_cast<std::uint32_t>(colour.size() + mask.size()), 0);
    WritePalette(out, image);
    out.Bytes(ByteView(colour.data(), colour.size())).Bytes(ByteView(mask.data(), mask.size()));
    return out.Take();
}

// Directory entry fields for the icon and cursor kinds differ only in the
// two 16-bit words: planes and bit count for icons, the hot spot for cursors.
std::vector<std::uint8_t> Directory(std::uint16_t kind, const std::vector<IndexedImage>& images,
                                    const std::vector<std::pair<int, int>>& words) {
    // All bodies are encoded first, because the entries ahead of them state their sizes and
    // offsets.
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IndexedImage& image : images) bodies.push_back(IconImage(image));
    ByteWriter out;
    out.U16(0).U16(kind).U16(static_cast<std::uint16_t>(images.size()));
    // The header takes 6 bytes and each entry 16, so with two images the first body starts at 38
    // and the second at 38 plus the first one's size.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IndexedImage& image = images[i];
        // 256 colours and more do not fit the byte: it is 0 then.
        std::uint8_t colours = image.Bits < 8 ? static_cast<std::uint8_t>(1u << image.Bits) : 0;
        // A width or height of 256 wraps to 0 in the byte, which is how the format writes 256.
        out.U8(static_cast<std::uint8_t>(image.Width))
            .U8(static_cast<std::uint8_t>(image.Height))
            .U8(colours)
            .U8(0)
            .U16(static_cast<std::uint16_t>(words[i].first))
            .U16(static_cast<std::uint16_t>(words[i].second))
            .U32(static_cast<std::uint32_t>(bodies[i].size()))
            .U32(offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies) out.Bytes(ByteView(body.data(), body.size()));
    return out.Take();
}

}  // namespace

std::vector<std::uint8_t> EncodeIconFile(const std::vector<IndexedImage>& images) {
    std::vector<std::pair<int, int>> words;
    for (const IndexedImage& image : images) words.emplace_back(1, image.Bits);
    return Directory(1, images, words);
}

std::vector<std::uint8_t> EncodeCursorFile(const IndexedImage& image, int hotX, int hotY) {
    return Directory(2, {image}, {{hotX, hotY}});
}

}  // namespace trovex::sample
