/*
 * Checks the generated bitmaps, JPEG, icons and cursors by reading their headers and pixels
 * directly from the bytes. Bitmaps are decoded either by DecodeRle8 or row by row, and the JPEG is
 * followed marker by marker up to its first scan. Icons and cursors share CheckImage, which
 * verifies one directory image and unpacks its palette, colour indices and mask for the calling
 * test to judge. Stride supplies the padded row length wherever uncompressed rows are located.
 */
#include <gtest/gtest.h>

#include "SampleMedia.h"

namespace trovex::test {
namespace {

// Bytes in one row, which is padded to a multiple of four. 35 pixels of 8 bits are 280 bits, and
// (280 + 31) / 32 = 9 words give 36 bytes.
std::size_t Stride(int width, int bits) { return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4; }

struct BitmapCase {
    const char* Name;
    int Width, Height;
    std::uint32_t Compression;
    // The number of palette entries really present, so 256 where the header stores 0.
    std::uint32_t Colours;
    std::size_t MinSize, MaxSize;  // of the resource: the file without its 14-byte header
};

TEST(SampleBitmaps, HaveTheirSizeDepthPaletteAndCoding) {
    const BitmapCase cases[] = {
        {"bitmap1.bmp", 256, 256, 0, 139, 64 * 1024, 66 * 1024},
        {"bitmap2.bmp", 88, 32, 1, 256, 2560, 3584},
        {"bitmap3.bmp", 35, 36, 0, 256, 1536, 2560},
    };
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint8_t> file = ReadGenerated(c.Name);
        ByteView v = View(file);
        // The 14-byte file header and the 40-byte info header must be there before any field is
        // read.
        ASSERT_GE(v.Size(), 54u);
        EXPECT_EQ(v.U8(0), 'B');
        EXPECT_EQ(v.U8(1), 'M');
        EXPECT_EQ(v.U32(2), file.size());
        EXPECT_GE(file.size() - 14, c.MinSize);
        EXPECT_LE(file.size() - 14, c.MaxSize);
        EXPECT_EQ(v.U32(14), 40u);
        EXPECT_EQ(static_cast<int>(v.U32(18)), c.Width);
        EXPECT_EQ(static_cast<int>(v.U32(22)), c.Height);
        EXPECT_EQ(v.U16(28), 8u);
        EXPECT_EQ(v.U32(30), c.Compression);
        std::uint32_t colours = v.U32(46) ? v.U32(46) : 256;
        EXPECT_EQ(colours, c.Colours);
        std::uint32_t bitsAt = v.U32(10);
        // The pixels follow the palette with no gap: with 139 colours they begin at 54 + 556 =
        // 610.
        EXPECT_EQ(bitsAt, 54 + 4 * colours);
        ByteView bits = v.Clip(bitsAt, file.size());
        EXPECT_EQ(v.U32(34), bits.Size());

        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.Width) * c.Height);
        if (c.Compression == 1) {
            // The count must equal the number of pixels, so a picture with skipped pixels fails.
            EXPECT_EQ(DecodeRle8(bits, c.Width, c.Height, pixels), pixels.size());
        } else {
            // Uncompressed rows include their padding: 35 by 36 pixels take 36 * 36 = 1296 bytes.
            ASSERT_EQ(bits.Size(), Stride(c.Width, 8) * c.Height);
            for (int y = 0; y < c.Height; ++y)
                for (int x = 0; x < c.Width; ++x)
                    pixels[y * c.Width + x] = bits.U8(y * Stride(c.Width, 8) + x);
        }
        // Each index must have a palette entry, which matters for the bitmap with only 139. The
        // row order plays no part in this, so the uncompressed copy above stays bottom-up.
        for (std::uint8_t p : pixels) ASSERT_LT(p, colours);
    }
}

TEST(SampleJpeg, IsAProgressiveJfifOf800x600) {
    std::vector<std::uint8_t> file = ReadGenerated("jpeg1.jpg");
    EXPECT_GT(file.size(), 22u * 1024);
    EXPECT_LT(file.size(), 32u * 1024);
    MediaReader r(View(file));
    ASSERT_EQ(r.U8("SOI"), 0xFF);
    ASSERT_EQ(r.U8("SOI"), 0xD8);
    bool jfif = false, progressive = false, baseline = false;
    int width = 0, height = 0;
    for (;;) {
        ASSERT_EQ(r.U8("marker"), 0xFF);
        std::uint8_t marker = r.U8("marker");
        // The walk has to stop here, because entropy-coded data follows the scan header and can't
        // be stepped over by a length.
        if (marker == 0xDA) break;  // the first scan: the headers are over
        // The length is big-endian and counts its own two bytes, so a stored 16 leaves 14 bytes to
        // take.
        std::uint16_t length = static_cast<std::uint16_t>(r.U8("length") << 8);
        length |= r.U8("length");
        ByteView segment = r.Take(length - 2u, "segment");
        // The identifier includes its closing zero. The explicit length 5 keeps that zero in the
        // string, where a plain literal would stop before it.
        if (marker == 0xE0 && segment.Size() >= 5)
            jfif = std::string(segment.begin(), segment.begin() + 5) == std::string("JFIF\0", 5);
        // The frame header's marker tells the coding: 0xC0 is baseline, 0xC2 is progressive.
        if (marker == 0xC0) baseline = true;
        if (marker == 0xC2) {
            progressive = true;
            // Byte 0 is the sample precision; the height comes before the width, both big-endian.
            // 600 is stored as 2 and 88, and 2 << 8 | 88 gives it back.
            height = segment.U8(1) << 8 | segment.U8(2);
            width = segment.U8(3) << 8 | segment.U8(4);
        }
    }
    EXPECT_TRUE(jfif);
    EXPECT_TRUE(progressive);
    EXPECT_FALSE(baseline);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // The file must close with the end-of-image marker, 0xFF 0xD9, with nothing after it.
    EXPECT_EQ(file[file.size() - 2], 0xFF);
    EXPECT_EQ(file[file.size() - 1], 0xD9);
}

struct IconEntry {
    int Size;
    int ColourCount;  // as the directory gives it: 0 for 256 colours
    int Bits;
};

// Checks one image of an .ICO or .CUR file and returns its AND mask bits and
// colour indices (top row first).
void CheckImage(ByteView image, int size, int bits, std::vector<bool>& transparent, std::vector<int>& index,
                std::vector<std::uint32_t>& palette) {
    // A fatal assertion can only be used in a function that returns nothing, which is why the
    // results go back through references. It leaves this function, not the calling test.
    ASSERT_GE(image.Size(), 40u);
    EXPECT_EQ(image.U32(0), 40u);
    EXPECT_EQ(static_cast<int>(image.U32(4)), size);
    // The header counts the colour rows and the mask rows together, so a 32-pixel image says 64.
    EXPECT_EQ(static_cast<int>(image.U32(8)), size * 2);  // colour bits and mask
    EXPECT_EQ(image.U16(14), bits);
    EXPECT_EQ(image.U32(16), 0u);
    std::size_t colours = std::size_t{1} << bits;
    std::size_t colourBytes = Stride(size, bits) * size, maskBytes = Stride(size, 1) * size;
    // For 32 pixels at 4 bits this is 40 + 64 + 512 + 128 = 744 bytes: header, palette, colour
    // rows, mask rows.
    ASSERT_EQ(image.Size(), 40 + 4 * colours + colourBytes + maskBytes);
    palette.clear();
    // The fourth byte of an entry is no part of the colour and is masked off, leaving 0xRRGGBB.
    for (std::size_t i = 0; i < colours; ++i) palette.push_back(image.U32(40 + 4 * i) & 0xFFFFFF);
    std::size_t colourAt = 40 + 4 * colours, maskAt = colourAt + colourBytes;
    transparent.assign(static_cast<std::size_t>(size) * size, false);
    index.assign(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y) {
        // Rows are stored bottom-up, so the top row of a 32-pixel image is stored row 31.
        int row = size - 1 - y;
        for (int x = 0; x < size; ++x) {
            std::size_t bit = static_cast<std::size_t>(x) * bits;
            std::uint8_t byte = image.U8(colourAt + row * Stride(size, bits) + bit / 8);
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12, so
            // byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is the index. This works for
            // depths that don't straddle bytes, such as 1, 4 and 8.
            index[y * size + x] = (byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            transparent[y * size + x] = (image.U8(maskAt + row * Stride(size, 1) + x / 8) >> (7 - x % 8)) & 1;
        }
    }
}

TEST(SampleIcons, HoldTheGroupImagesWithCleanMasks) {
    const std::pair<const char*, std::vector<IconEntry>> files[] = {
        {"icon1.ico", {{32, 0, 8}}},
        {"icon2.ico", {{32, 0, 8}}},
        {"icon3.ico", {{32, 16, 4}, {16, 16, 4}, {48, 16, 4}, {32, 0, 8}, {16, 0, 8}, {48, 0, 8}}},
        {"mainicon.ico", {{32, 16, 4}}},
    };
    for (const auto& [name, entries] : files) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> file = ReadGenerated(name);
        ByteView v = View(file);
        ASSERT_GE(v.Size(), 6u);
        EXPECT_EQ(v.U16(0), 0u);
        EXPECT_EQ(v.U16(2), 1u);
        ASSERT_EQ(v.U16(4), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(i);
            // Entries of 16 bytes follow the 6-byte header, so the third begins at 38. The size
            // check after it catches a directory cut short.
            ByteView e = v.Clip(6 + 16 * i, 16);
            ASSERT_EQ(e.Size(), 16u);
            EXPECT_EQ(e.U8(0), entries[i].Size);
            EXPECT_EQ(e.U8(1), entries[i].Size);
            EXPECT_EQ(e.U8(2), entries[i].ColourCount);
            EXPECT_EQ(e.U16(4), 1u);
            EXPECT_EQ(e.U16(6), entries[i].Bits);
            // The entry's offset and size must lie inside the file before the image is cut out
            // with them.
            ASSERT_TRUE(v.Contains(e.U32(12), e.U32(8)));
            std::vector<bool> transparent;
            std::vector<int> index;
            std::vector<std::uint32_t> palette;
            CheckImage(v.Clip(e.U32(12), e.U32(8)), entries[i].Size, entries[i].Bits, transparent, index,
                       palette);
            // The screen shows through a transparent pixel only when its
            // colour is black; and a picture must be there at all.
            std::size_t opaque = 0;
            for (std::size_t p = 0; p < index.size(); ++p) {
                if (transparent[p]) {
                    // Drawing combines the colour with the screen by XOR where the mask is set, so
                    // only black leaves the screen as it was.
                    ASSERT_EQ(palette[index[p]], 0u) << "pixel " << p;
                } else {
                    ++opaque;
                }
            }
            // For 32 by 32 pixels, more than 256 and fewer than all 1024 must be opaque: a real
            // shape with some transparent ground.
            EXPECT_GT(opaque, index.size() / 4);
            EXPECT_LT(opaque, index.size());
        }
    }
}

TEST(SampleCursors, AreMonochrome32x32WithTheHotSpotOnTheShape) {
    for (int id = 32762; id <= 32767; ++id) {
        SCOPED_TRACE(id);
        std::vector<std::uint8_t> file = ReadGenerated("cursor" + std::to_string(id) + ".cur");
        ByteView v = View(file);
        ASSERT_GE(v.Size(), 22u);
        // Type 2 marks a cursor file, where the icons above have 1.
        EXPECT_EQ(v.U16(2), 2u);
        ASSERT_EQ(v.U16(4), 1u);
        EXPECT_EQ(v.U8(6), 32);
        EXPECT_EQ(v.U8(7), 32);
        // A cursor entry keeps its hot spot in the two words that hold planes and bit depth in an
        // icon entry: 6 + 4 and 6 + 6.
        int hotX = v.U16(10), hotY = v.U16(12);
        ASSERT_LT(hotX, 32);
        ASSERT_LT(hotY, 32);
        ASSERT_TRUE(v.Contains(v.U32(18), v.U32(14)));
        std::vector<bool> transparent;
        std::vector<int> index;
        std::vector<std::uint32_t> palette;
        CheckImage(v.Clip(v.U32(18), v.U32(14)), 32, 1, transparent, index, palette);
        EXPECT_EQ(palette, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
        // CheckImage returns the top row first, so the hot spot can index the mask directly: (5,
        // 3) is element 3 * 32 + 5 = 101.
        EXPECT_FALSE(transparent[hotY * 32 + hotX]);
        // No inverting pixels: transparent means the screen is left alone.
        for (std::size_t p = 0; p < index.size(); ++p)
            if (transparent[p]) {
                // Index 0 is black by the palette check above. A white pixel under a set mask bit
                // would invert the screen.
                ASSERT_EQ(index[p], 0) << "pixel " << p;
            }
    }
}

}  // namespace
}  // namespace trovex::test
