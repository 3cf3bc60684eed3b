// Device-independent bitmaps: header layouts, every depth and coding, icon
// masks, .BMP files, and damaged or hostile headers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"
#include "platform/Pictures.h"
#include "tests/support/DibBuilder.h"

namespace trovex {
namespace {

using test::DibParts;
using test::MakeBmpFile;
using test::MakeDib;
using test::PaddedRows;
using Bytes = std::vector<std::uint8_t>;

ByteView View(const Bytes& b) { return ByteView(b.data(), b.size()); }

// Pixmap pixels are 0xAARRGGBB, while the palettes in these tests are written as 0xRRGGBB without
// alpha: a table entry of 0xFF0000 must decode to kRed.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;
constexpr std::uint32_t kClear = 0x00000000;  // transparent black: what RLE leaves undrawn

// Eight zero-padded digits keep the alpha visible in a failure message: transparent blue prints as
// 000000FF, where an unpadded number would show just FF.
std::string Hex(std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", v);
    return b;
}

// Compares a picture with the expected pixels, top row first.
void ExpectPixels(const Pixmap& p, int width, int height, const std::vector<std::uint32_t>& expected,
                  const std::string& name) {
    // A failing ASSERT_EQ returns from this helper, not from the calling test, so a loop over
    // cases still goes on to the next case. The size check has to come before the loop below,
    // which indexes p.Pixels by the length of expected.
    ASSERT_EQ(p.Width, width) << name;
    ASSERT_EQ(p.Height, height) << name;
    ASSERT_EQ(p.Pixels.size(), expected.size()) << name;
    // The running index is turned back into a position for the message: with width 3, index 4 is
    // reported as (1,1).
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Hex(p.Pixels[i]), Hex(expected[i]))
            << name << ": pixel (" << i % width << "," << i / width << ")";
}

// The expected offset is the header, plus four bytes per mask stored after it, plus the colour
// table: 40 + 16 * 4 = 104, 40 + 3 * 4 = 52, and 12 + 256 * 3 = 780 for the three-byte entries of
// a core header. Headers of 52, 56 and 124 bytes add nothing for masks, which lie inside them.
TEST(DibBitsOffset, CountsHeaderMasksAndColourTable) {
    struct Case {
        const char* name;
        std::uint32_t header;
        std::uint16_t bpp;
        std::uint32_t compression;
        std::uint32_t coloursUsed;
        std::size_t tableEntries;  // entries actually written
        std::size_t masks;
        std::uint32_t offset;
    } cases[] = {
        // 32 x 32, 16 colours: the bits follow a 64-byte table (a file puts them at 14 + 104 = 118).
        {"4 bpp, full table", 40, 4, 0, 0, 16, 0, 104},
        {"24 bpp, no table", 40, 24, 0, 0, 0, 0, 40},
        {"8 bpp, 20 colours used", 40, 8, 0, 20, 20, 0, 120},
        {"1 bpp claiming 300 colours reads 256", 40, 1, 0, 300, 256, 0, 40 + 1024},
        {"24 bpp with an optional table", 40, 24, 0, 2, 2, 0, 48},
        {"16 bpp bit fields: three masks", 40, 16, 3, 0, 0, 3, 52},
        {"32 bpp alpha bit fields: four masks", 40, 32, 6, 0, 0, 4, 56},
        {"V5 header holds its masks", 124, 32, 3, 0, 0, 4, 124},
        {"V4 header, 8 bpp", 108, 8, 0, 0, 256, 0, 108 + 1024},
        {"52-byte header holds its masks", 52, 16, 3, 0, 0, 3, 52},
        {"56-byte header holds its masks", 56, 16, 3, 0, 0, 4, 56},
        {"OS/2 2.x header, 4 bpp", 64, 4, 0, 0, 16, 0, 64 + 64},
        {"core header, 8 bpp, 3-byte entries", 12, 8, 0, 0, 256, 0, 12 + 768},
        {"core header, 24 bpp", 12, 24, 0, 0, 0, 0, 12},
    };
    for (const auto& c : cases) {
        DibParts s;
        s.headerSize = c.header;
        s.width = 32;
        s.height = 32;
        s.bitsPerPixel = c.bpp;
        s.compression = c.compression;
        s.coloursUsed = c.coloursUsed;
        // The count claimed in the header and the entries really written are set separately. That
        // lets one case claim 300 colours over a table of 256, and lets a count of 0 stand before
        // a full table.
        s.palette.assign(c.tableEntries, 0x808080);
        s.masks.assign(c.masks, 0);
        // Sixteen bytes are far too few for 32 x 32 pixels, which need 3072 at 24 bits. The offset
        // is expected all the same, since it depends on the header and tables and not on the
        // amount of bits.
        s.bits.assign(16, 0);
        Bytes dib = MakeDib(s);
        EXPECT_EQ(DibBitsOffset(View(dib)), c.offset) << c.name;
        // A file header whose offset counts the same parts.
        Bytes file = MakeBmpFile(s);
        EXPECT_EQ(ByteView(View(file)).U32(10), 14 + c.offset) << c.name;
    }
}

TEST(DibBitsOffset, RejectsDamagedHeaders) {
    DibParts s;
    s.bitsPerPixel = 24;
    Bytes good = MakeDib(s);
    // The size field still says 40, but the data ends after 30 bytes, so the header's later fields
    // cannot be read.
    Bytes shortHeader(good.begin(), good.begin() + 30);
    EXPECT_THROW(DibBitsOffset(View(shortHeader)), PictureError);
    // Two bytes do not even fill the four-byte size field. The length is passed explicitly because
    // the literal holds a zero byte, where a plain C string would end.
    EXPECT_THROW(DibBitsOffset(ByteView(std::string_view("\x28\x00", 2))), PictureError);

    Bytes unknown = good;
    unknown[0] = 20;  // no header has 20 bytes
    EXPECT_THROW(DibBitsOffset(View(unknown)), PictureError);

    // A colours-used field of 2^32 - 1 must neither wrap the offset nor
    // point past the data.
    s.coloursUsed = 0xFFFFFFFF;
    // In 32-bit arithmetic 4 * 0xFFFFFFFF is 0xFFFFFFFC, and adding the 40-byte header wraps to
    // 36, which would look like a plausible offset inside the data.
    Bytes hostile = MakeDib(s);
    EXPECT_THROW(DibBitsOffset(View(hostile)), PictureError);

    // An 8-bit table cut short.
    DibParts t;
    t.bitsPerPixel = 8;
    // A hundred entries take 400 bytes, while the 256 colours an 8-bit index can select take 1024.
    t.palette.assign(100, 0);
    Bytes cut = MakeDib(t);
    EXPECT_THROW(DibBitsOffset(View(cut)), PictureError);

    // A bit-field header whose masks are missing.
    DibParts m;
    m.bitsPerPixel = 16;
    m.compression = 3;
    // Compression 3 behind a 40-byte header calls for three four-byte masks. Since m.masks stays
    // empty, those 12 bytes are not written.
    Bytes noMasks = MakeDib(m);
    EXPECT_THROW(DibBitsOffset(View(noMasks)), PictureError);
}

// One decoding example. The bits in parts are in stored order, usually bottom row first, so for
// pictures of several rows the two lists run in opposite directions unless the height is negative.
struct DecodeCase {
    const char* name;
    DibParts parts;
    std::vector<std::uint32_t> expected;  // top row first
};

// Builds the parts of a bitmap from its bits and optional tables. For depths up to 8 the header
// states the real palette size, so a three-colour table is valid at 8 bits; without the count a
// reader would expect 256 entries. The 12-byte core header has no such field, so there the count
// is left alone and the palette must be full for the bitmap to decode.
DibParts Dib(std::int32_t w, std::int32_t h, std::uint16_t bpp, Bytes bits,
             std::vector<std::uint32_t> palette = {}, std::uint32_t compression = 0,
             std::vector<std::uint32_t> masks = {}, std::uint32_t header = 40) {
    DibParts s;
    s.headerSize = header;
    s.width = w;
    s.height = h;
    s.bitsPerPixel = bpp;
    s.compression = compression;
    s.palette = std::move(palette);
    if (bpp <= 8 && header != 12) s.coloursUsed = static_cast<std::uint32_t>(s.palette.size());
    s.masks = std::move(masks);
    s.bits = std::move(bits);
    return s;
}

TEST(DecodeDib, EveryDepthAndLayout) {
    const std::uint32_t c1 = 0x112233, c2 = 0xAABBCC, c3 = 0x445566;
    const std::uint32_t o1 = 0xFF112233, o2 = 0xFFAABBCC, o3 = 0xFF445566;
    // A grey ramp makes each index its own brightness: index 0x80 gives 0x808080, so a misread
    // table shows up in the decoded value.
    std::vector<std::uint32_t> full(256);
    for (std::uint32_t i = 0; i < 256; ++i) full[i] = i * 0x010101;
    DibParts fullTable = Dib(2, 1, 8, PaddedRows({{0xFF, 0x80}}), full);
    fullTable.coloursUsed = 0;  // 0: the table has 2^8 entries
    // Core header: entries 1 and 15 hold colours; a 4-byte entry size would misplace them.
    std::vector<std::uint32_t> corePalette(16, 0);
    corePalette[1] = c2;
    corePalette[15] = c3;

    // Indexes are packed from the high bits down: at 1 bit, 0xA0 starts 1 0 1 and gives c2 c1 c2.
    // Bit-field samples are scaled to the full 0 to 255 range, not just shifted. The 5-6-5 word
    // 0x8410 holds 16, 32 and 16, which become 0x84, 0x82 and 0x84; in 5-5-5, 0x4210 gives 0x84
    // three times. At 10 bits, 0x200 becomes 0x80. With 4-4-4-4 masks, 0x4321 splits into alpha 4,
    // red 3, green 2 and blue 1, hence 0x44332211.
    std::vector<DecodeCase> cases = {
        // Bottom-up: the first stored row is the bottom one.
        {"1 bpp", Dib(3, 2, 1, PaddedRows({{0xA0}, {0x40}}), {c1, c2}), {o1, o2, o1, o2, o1, o2}},
        {"2 bpp", Dib(3, 1, 2, PaddedRows({{0x1B}}), {c1, c2, c3, 0}), {o1, o2, o3}},
        {"4 bpp",
         Dib(3, 2, 4, PaddedRows({{0x21, 0x00}, {0x01, 0x20}}), {c1, c2, c3}),
         {o1, o2, o3, o3, o2, o1}},
        {"8 bpp", Dib(3, 1, 8, PaddedRows({{2, 0, 1}}), {c1, c2, c3}), {o3, o1, o2}},
        {"8 bpp, index past the 3-entry table is opaque black",
         Dib(2, 1, 8, PaddedRows({{7, 255}}), {c1, c2, c3}),
         {kBlack, kBlack}},
        {"8 bpp, colours-used 0 means 256 entries", fullTable, {0xFFFFFFFF, 0xFF808080}},
        {"16 bpp, 5-5-5 by default",
         Dib(4, 1, 16, PaddedRows({{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42}})),
         {kRed, kGreen, kBlue, 0xFF848484}},
        {"24 bpp",
         Dib(2, 2, 24, PaddedRows({{0x33, 0x22, 0x11, 0, 0, 0xFF}, {0xFF, 0, 0, 0, 0xFF, 0}})),
         {kBlue, kGreen, 0xFF112233, kRed}},
        {"32 bpp, fourth byte all zero: opaque",
         Dib(2, 1, 32, PaddedRows({{0x33, 0x22, 0x11, 0, 0xFF, 0, 0, 0}})),
         {0xFF112233, kBlue}},
        {"32 bpp, fourth byte used: alpha kept",
         Dib(2, 1, 32, PaddedRows({{0x33, 0x22, 0x11, 0x80, 0xFF, 0, 0, 0}})),
         {0x80112233, 0x000000FF}},
        {"16 bpp, 5-6-5 bit fields",
         Dib(4, 1, 16, PaddedRows({{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84}}), {}, 3,
             {0xF800, 0x07E0, 0x001F}),
         {kRed, kGreen, kBlue, 0xFF848284}},
        {"16 bpp, 4-4-4-4 alpha bit fields",
         Dib(2, 1, 16, PaddedRows({{0x00, 0xFF, 0x21, 0x43}}), {}, 6, {0x0F00, 0x00F0, 0x000F, 0xF000}),
         {0xFFFF0000, 0x44332211}},
        {"32 bpp bit fields in R, G, B, A byte order",
         Dib(1, 1, 32, PaddedRows({{0x11, 0x22, 0x33, 0x80}}), {}, 6, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}),
         {0x80112233}},
        {"32 bpp, 10-10-10 bit fields in a V5 header",
         Dib(2, 1, 32, PaddedRows({{0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20}}), {}, 3,
             {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, 124),
         {kBlue, 0xFF800000}},
        {"32 bpp standard bit fields without alpha mask ignore the fourth byte",
         Dib(1, 1, 32, PaddedRows({{0x33, 0x22, 0x11, 0x80}}), {}, 3, {0xFF0000, 0xFF00, 0xFF}),
         {0xFF112233}},
        {"top-down rows", Dib(1, -2, 24, PaddedRows({{0xFF, 0, 0}, {0, 0, 0xFF}})), {kBlue, kRed}},
        // Core header: 16-bit sizes and 3-byte colour entries.
        {"core header, 4 bpp",
         Dib(2, 2, 4, PaddedRows({{0x10}, {0xF1}}), corePalette, 0, {}, 12),
         {o3, o2, o2, kBlack}},
        {"OS/2 2.x header, 8 bpp", Dib(1, 1, 8, PaddedRows({{1}}), {c1, c2}, 0, {}, 64), {o2}},
    };
    for (const auto& c : cases) {
        Bytes dib = MakeDib(c.parts);
        // Catching the error per case reports a wrongly refused layout under its own name and lets
        // the remaining cases run.
        try {
            // A negative height marks top-down rows; the decoded picture has the positive height,
            // so -2 is compared as 2.
            ExpectPixels(DecodeDib(View(dib)), c.parts.width, std::abs(c.parts.height), c.expected, c.name);
        } catch (const PictureError& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(DecodeDib, Rle8RunsLiteralsAndEscapes) {
    // Index 0 is black, which decodes to opaque 0xFF000000. It therefore differs from kClear, and
    // a pixel drawn with colour 0 cannot be mistaken for one never drawn.
    const std::vector<std::uint32_t> pal = {0, 0xFF0000, 0x00FF00, 0x0000FF};
    DibParts s = Dib(6, 3, 8, {}, pal, 1);
    // The pairs are a count and a colour; a zero count starts an escape. The first row gets three
    // pixels from the run and three from the literal, filling its six columns. In the second, the
    // delta skips columns 0 and 1, the run fills 2 and 3, and the line end leaves 4 and 5 undrawn.
    // The run of ten must be clipped without spilling into another row.
    s.bits = {
        0x03, 0x01,                          // bottom row: three of colour 1
        0x00, 0x03, 0x02, 0x03, 0x02, 0x00,  // literal 2 3 2, padded to a word
        0x00, 0x00,                          // end of line
        0x00, 0x02, 0x02, 0x00,              // delta: two right
        0x02, 0x03,                          // two of colour 3
        0x00, 0x00,                          // end of line
        0x0A, 0x01,                          // ten of colour 1, clipped to the six columns
        0x00, 0x01,                          // end of bitmap
        0x05, 0x02,                          // after the end: ignored
    };
    Bytes dib = MakeDib(s);
    // The last row listed here is the first one coded, because RLE data runs from the bottom row
    // up.
    ExpectPixels(DecodeDib(View(dib)), 6, 3,
                 {kRed, kRed, kRed, kRed, kRed, kRed,            //
                  kClear, kClear, kBlue, kBlue, kClear, kClear,  //
                  kRed, kRed, kRed, kGreen, kBlue, kGreen},
                 "RLE8");
}

TEST(DecodeDib, Rle4RunsLiteralsAndEscapes) {
    const std::vector<std::uint32_t> pal = {0, 0xFF0000, 0x00FF00, 0x0000FF};
    DibParts s = Dib(8, 3, 4, {}, pal, 2);
    // A run alternates the two halves of its colour byte, so count 3 with 0x12 gives 1 2 1. The
    // literal adds five more pixels and the row is full at eight. Its three data bytes are
    // followed by a pad, since literals end on a 16-bit boundary; without skipping the pad the
    // next escape would be read one byte off.
    s.bits = {
        0x03, 0x12,                          // bottom row: 1 2 1
        0x00, 0x05, 0x23, 0x12, 0x30, 0x00,  // literal of five: 2 3 1 2 3, three bytes and a pad
        0x00, 0x00,                          // end of line
        0x00, 0x02, 0x06, 0x01,              // delta: six right, one up: row 1 stays undrawn
        0x02, 0x33,                          // top row, columns 6 and 7
        0x01, 0x20,                          // column 8: past the edge, dropped
    };
    // The data simply ends: no end-of-bitmap escape.
    Bytes dib = MakeDib(s);
    std::uint32_t T = kClear;
    // The delta starts at column 0 of the middle row, after the end of line, so six right and one
    // up lands on column 6 of the top row.
    ExpectPixels(DecodeDib(View(dib)), 8, 3,
                 {T, T, T, T, T, T, kBlue, kBlue,  //
                  T, T, T, T, T, T, T, T,          //
                  kRed, kGreen, kRed, kGreen, kBlue, kRed, kGreen, kBlue},
                 "RLE4");
}

// Broken RLE data is treated differently from plain rows that are too short: decoding ends quietly
// and returns the picture drawn so far, where missing uncompressed rows raise PictureError.
TEST(DecodeDib, DamagedRleStopsWithoutReadingPastTheData) {
    const std::vector<std::uint32_t> pal = {0, 0xFF0000};
    struct Case {
        const char* name;
        std::uint32_t compression;
        std::uint16_t bpp;
        Bytes bits;
    } cases[] = {
        {"delta far past the last row", 1, 8, {0x01, 0x01, 0x00, 0x02, 0xFF, 0xFF, 0x01, 0x01}},
        {"literal longer than the data", 1, 8, {0x01, 0x01, 0x00, 0xFF, 0x01, 0x01}},
        {"RLE4 literal longer than the data", 2, 4, {0x01, 0x10, 0x00, 0xFF, 0x11}},
        {"delta cut short", 1, 8, {0x01, 0x01, 0x00, 0x02, 0x05}},
        {"odd trailing byte", 1, 8, {0x01, 0x01, 0x07}},
        {"no data at all", 1, 8, {}},
        {"endless end-of-line escapes", 1, 8, Bytes(4000, 0x00)},
    };
    for (const auto& c : cases) {
        DibParts s = Dib(4, 2, c.bpp, c.bits, pal, c.compression);
        Bytes dib = MakeDib(s);
        Pixmap p = DecodeDib(View(dib));
        ASSERT_EQ(p.Width, 4) << c.name;
        ASSERT_EQ(p.Height, 2) << c.name;
        // A stream that begins with 0x01 draws one pixel in colour 1 at the bottom left, which is
        // (0,1) in a picture of two rows. The empty stream and the one made of zeros draw nothing
        // there.
        if (!c.bits.empty() && c.bits[0] == 0x01) {
            EXPECT_EQ(Hex(p.At(0, 1)), Hex(kRed)) << c.name << ": the pixel drawn before the damage stays";
        }
        // None of the streams validly reaches the top right pixel. Colour there would mean that
        // decoding went on after a bad delta or took bytes from beyond the data.
        EXPECT_EQ(Hex(p.At(3, 0)), Hex(kClear)) << c.name;
    }
}

TEST(DecodeDib, RejectsHostileAndUnsupportedHeaders) {
    struct Case {
        const char* name;
        DibParts parts;
    };
    // The 1024 zero bytes are more than the small cases need, so for them a refusal must come from
    // the header field under test and not from missing bits.
    auto big = [](std::int32_t w, std::int32_t h, std::uint16_t bpp = 24, std::uint32_t compression = 0) {
        return Dib(w, h, bpp, Bytes(1024, 0), {}, compression);
    };
    // 30000 x 30000 is 900 million pixels, or 3.6 GB at four bytes each. The RLE8 variant matters
    // because its two bytes are a complete stream, an end-of-bitmap escape, so the bits cannot
    // give the size away. INT_MIN has no positive counterpart in 32 bits, so it cannot simply be
    // negated as other top-down heights can. The case one row short supplies 16 of the 24 bytes
    // that three padded rows take.
    std::vector<Case> cases = {
        {"width past the side limit", big(kMaxPictureSide + 1, 1)},
        {"30000 x 30000 pixels", big(30000, 30000)},
        {"30000 x 30000 pixels of RLE8", Dib(30000, 30000, 8, {0x00, 0x01}, {0}, 1)},
        {"negative width", big(-4, 1)},
        {"zero height", big(4, 0)},
        {"most negative height", big(4, INT_MIN)},
        {"7 bits per pixel", big(1, 1, 7)},
        {"unknown compression", big(1, 1, 24, 9)},
        {"RLE8 with 4 bits per pixel", big(1, 1, 4, 1)},
        {"bit fields with 24 bits per pixel", Dib(1, 1, 24, Bytes(8, 0), {}, 3, {0xFF, 0xFF00, 0xFF0000})},
        {"OS/2 Huffman coding", Dib(1, 1, 1, Bytes(8, 0), {0, 0}, 3, {}, 64)},
        {"bits one row short", Dib(2, 3, 24, PaddedRows({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}))},
        {"no bits at all", Dib(1, 1, 8, {}, {0})},
    };
    for (const auto& c : cases) {
        Bytes dib = MakeDib(c.parts);
        EXPECT_THROW(DecodeDib(View(dib)), PictureError) << c.name;
    }
    // The last row may lack its padding: writers that size the bits
    // exactly are common.
    Bytes unpadded = MakeDib(Dib(1, 2, 24, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0}));
    // One 24-bit pixel is three bytes padded to four. Dropping the final byte leaves 4 + 3 = 7
    // bytes, enough for both pixels.
    unpadded.resize(unpadded.size() - 1);
    ExpectPixels(DecodeDib(View(unpadded)), 1, 2, {kGreen, kRed}, "unpadded last row");
}

TEST(DecodeDib, SurvivesEveryTruncationAndByteFlip) {
    // Each fixture, cut at every length and with each byte flipped, must
    // decode to a consistent picture or raise PictureError.
    std::vector<DibParts> fixtures = {
        Dib(3, 2, 4, PaddedRows({{0x21, 0x00}, {0x01, 0x20}}), {0x112233, 0xAABBCC, 0x445566}),
        Dib(2, 2, 16, PaddedRows({{1, 2, 3, 4}, {5, 6, 7, 8}}), {}, 3, {0xF800, 0x07E0, 0x001F}),
        Dib(2, 1, 32, PaddedRows({{1, 2, 3, 4, 5, 6, 7, 8}}), {}, 6, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}),
        Dib(6, 3, 8, {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x02, 0x00, 0x00, 0x02, 0x02, 0x00, 0x00, 0x01},
            {0, 0xFF, 0xFF00, 0xFF0000}, 1),
        Dib(3, 2, 8, PaddedRows({{1, 2, 3}, {3, 2, 1}}), std::vector<std::uint32_t>(4, 0x123456), 0, {}, 12),
    };
    int decoded = 0, rejected = 0;
    // Runs one damaged input through both decoders. PictureError counts as a rejection; another
    // exception type is not caught here and fails the test. The second call ignores the picture,
    // because it checks just that nothing but PictureError comes out of the icon path.
    auto attempt = [&](const Bytes& b) {
        try {
            Pixmap p = DecodeDib(View(b));
            // The product is formed in size_t so that large dimensions from a flipped header byte
            // cannot overflow an int.
            ASSERT_EQ(p.Pixels.size(), static_cast<std::size_t>(p.Width) * p.Height);
            ASSERT_FALSE(p.IsNull());
            ++decoded;
        } catch (const PictureError&) {
            ++rejected;
        }
        try {
            DecodeIconImage(View(b));
        } catch (const PictureError&) {
        }
    };
    for (const auto& f : fixtures) {
        Bytes dib = MakeDib(f);
        // The upper bound is inclusive, so the undamaged bitmap is tried as well as the empty one.
        for (std::size_t n = 0; n <= dib.size(); ++n) attempt(Bytes(dib.begin(), dib.begin() + n));
        for (std::size_t i = 0; i < dib.size(); ++i)
            for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
                // Each flip starts from a fresh copy, so exactly one byte is damaged at a time.
                // The three patterns change the lowest bit, the highest bit or the whole byte: a
                // depth of 4 becomes 5, 132 or 251.
                Bytes b = dib;
                b[i] ^= flip;
                attempt(b);
            }
    }
    // Both counts must be above zero; otherwise a decoder that refused or accepted everything
    // would pass.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(rejected, 0);
}

// --- .BMP files

TEST(DecodeBmpFile, TakesTheBitsAtTheFileOffset) {
    // Entry 0 is blue and entry 1 red, so the indexes 1, 0 decode to red, blue.
    DibParts s = Dib(2, 1, 8, PaddedRows({{1, 0}}), {0x0000FF, 0xFF0000});
    Bytes file = MakeBmpFile(s);
    ExpectPixels(DecodeBmpFile(View(file)), 2, 1, {kRed, kBlue}, "plain");

    // A gap between table and bits that only the file offset knows about.
    Bytes gap = file;
    // Byte 62 is the end of the 14-byte file header, the 40-byte header and two table entries. A
    // decoder that ignored the file offset would read the inserted ones as indexes and return red,
    // red.
    gap.insert(gap.begin() + 14 + 40 + 8, {0x01, 0x01, 0x01, 0x01});
    ByteWriter(gap).PatchU32(10, 14 + 40 + 8 + 4);
    ExpectPixels(DecodeBmpFile(View(gap)), 2, 1, {kRed, kBlue}, "gap before the bits");

    // Offset 0, left by careless writers: the bits follow the table.
    Bytes zero = file;
    ByteWriter(zero).PatchU32(10, 0);
    ExpectPixels(DecodeBmpFile(View(zero)), 2, 1, {kRed, kBlue}, "offset 0");

    // Offset 20 points into the bitmap header, the second value is close enough to 2^32 to wrap
    // when a size is added, and the third lies one byte past the end of the file.
    for (std::uint32_t bad : {20u, 0xFFFFFFF0u, static_cast<std::uint32_t>(file.size() + 1)}) {
        Bytes b = file;
        ByteWriter(b).PatchU32(10, bad);
        EXPECT_THROW(DecodeBmpFile(View(b)), PictureError) << bad;
    }
    Bytes notBmp = file;
    notBmp[0] = 'X';
    EXPECT_THROW(DecodeBmpFile(View(notBmp)), PictureError);
    EXPECT_THROW(DecodeBmpFile(ByteView(std::string_view("BM"))), PictureError);
}

TEST(EncodeBmp, WritesBottomUpRowsThatDecodeBack) {
    Pixmap p(3, 2);
    p.Pixels = {kRed, kGreen, kBlue, 0xFF102030, 0xFFFFFFFF, kBlack};
    Bytes file = EncodeBmp(p);
    ByteView v = View(file);
    ASSERT_EQ(v.U8(0), 'B');
    // Byte 2 holds the file size, byte 10 the offset of the bits (14 + 40 = 54) and byte 28 the
    // depth, which sits 14 bytes into the bitmap header.
    EXPECT_EQ(v.U32(2), file.size());
    EXPECT_EQ(v.U32(10), 54u);
    EXPECT_EQ(v.U16(28), 24);
    EXPECT_EQ(file.size(), 54u + 2 * 12);  // 9 bytes of pixels padded to 12 per row
    // The first stored row is the bottom one.
    EXPECT_EQ(v.U8(54), 0x30);
    // Pixels are stored blue first: 0xFF102030, the first pixel of the bottom row, becomes the
    // bytes 30 20 10.
    EXPECT_EQ(v.U8(56), 0x10);
    ExpectPixels(DecodeBmpFile(v), 3, 2, p.Pixels, "24-bit round trip");

    // Alpha is kept only when asked for and present.
    Pixmap t = p;
    // One half-transparent and one fully transparent pixel make the alpha worth keeping.
    t.Pixels[1] = 0x8000FF00;
    t.Pixels[5] = 0x00000000;
    Bytes withAlpha = EncodeBmp(t, true);
    EXPECT_EQ(View(withAlpha).U16(28), 32);
    ExpectPixels(DecodeBmpFile(View(withAlpha)), 3, 2, t.Pixels, "32-bit round trip");
    // Without the alpha option the colour is written as it is, not blended: 0x8000FF00 comes back
    // as opaque green.
    Bytes dropped = EncodeBmp(t, false);
    EXPECT_EQ(View(dropped).U16(28), 24);
    EXPECT_EQ(Hex(DecodeBmpFile(View(dropped)).At(1, 0)), Hex(kGreen));
    EXPECT_EQ(View(EncodeBmp(p, true)).U16(28), 24);  // opaque: no alpha to keep

    EXPECT_THROW(EncodeBmp(Pixmap()), PictureError);
    Pixmap inconsistent(2, 2);
    // A 2 x 2 picture needs four pixels. With three, the encoder must refuse instead of reading
    // past the vector.
    inconsistent.Pixels.resize(3);
    EXPECT_THROW(EncodeBmp(inconsistent), PictureError);
}

// --- icon and cursor images

// An icon image: header with doubled height, table, colour rows, mask rows.
Bytes IconImage(DibParts s, const Bytes& colourRows, const Bytes& maskRows) {
    // The height field of an icon counts the colour rows and the mask rows together, so an image
    // of 2 rows states 4. The parts are passed by value, which lets callers reuse theirs. Callers
    // may pass a short or empty mask; the stated height stays doubled.
    s.height *= 2;
    s.bits = colourRows;
    s.bits.insert(s.bits.end(), maskRows.begin(), maskRows.end());
    return MakeDib(s);
}

TEST(DecodeIconImage, AndMaskMakesPixelsTransparent) {
    DibParts s = Dib(3, 2, 4, {}, {0xFF0000, 0x00FF00, 0x0000FF});
    Bytes colours = PaddedRows({{0x01, 0x20}, {0x21, 0x00}});  // bottom: 0 1 2, top: 2 1 0
    Bytes mask = PaddedRows({{0x20}, {0x80}});                 // bottom: column 2, top: column 0
    Bytes image = IconImage(s, colours, mask);
    // A set mask bit clears the alpha and keeps the colour, so masked blue is 0x000000FF and not
    // kClear.
    ExpectPixels(DecodeIconImage(View(image)), 3, 2,
                 {kBlue & 0x00FFFFFF, kGreen, kRed,  //
                  kRed, kGreen, kBlue & 0x00FFFFFF},
                 "4-bit icon");

    // Without its mask the image is opaque.
    Bytes noMask = IconImage(s, colours, {});
    ExpectPixels(DecodeIconImage(View(noMask)), 3, 2, {kBlue, kGreen, kRed, kRed, kGreen, kBlue}, "no mask");
    // A mask cut short is not used either.
    Bytes shortMask = IconImage(s, colours, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // Two mask rows padded to four bytes need eight bytes and five are given. All their bits are
    // set, so using even the one complete row would hide pixels.
    ExpectPixels(DecodeIconImage(View(shortMask)), 3, 2, {kBlue, kGreen, kRed, kRed, kGreen, kBlue},
                 "short mask");

    // Colour rows cut short are an error, as in any bitmap.
    Bytes cut = IconImage(s, {0x01, 0x20}, {});
    EXPECT_THROW(DecodeIconImage(View(cut)), PictureError);
    // A height field of 1 leaves no image rows.
    DibParts flat = s;
    // Halving 1 in integers gives 0 rows. MakeDib is called directly here because IconImage would
    // double the height to 2.
    flat.height = 1;
    Bytes flatImage = MakeDib(flat);
    EXPECT_THROW(DecodeIconImage(View(flatImage)), PictureError);
}

TEST(DecodeIconImage, ThirtyTwoBitAlphaWinsOverTheMask) {
    DibParts s = Dib(2, 1, 32, {});
    // The top two bits cover both columns, so if the mask were applied neither pixel would stay
    // visible.
    Bytes allMasked = PaddedRows({{0xC0}});
    Bytes withAlpha = IconImage(s, {0x00, 0x00, 0xFF, 0x80, 0xFF, 0x00, 0x00, 0xFF}, allMasked);
    ExpectPixels(DecodeIconImage(View(withAlpha)), 2, 1, {0x80FF0000, kBlue}, "alpha used, mask ignored");

    // All alpha bytes zero: an old-style icon; the mask decides.
    Bytes noAlpha = IconImage(s, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}, PaddedRows({{0x40}}));
    ExpectPixels(DecodeIconImage(View(noAlpha)), 2, 1, {kRed, 0x000000FF}, "mask used");
}

// An icon may hold a whole PNG stream in place of a bitmap header. Then the size is the real one,
// with no doubled height and no mask rows, and partial alpha must survive.
TEST(DecodeIconImage, PngStream) {
    Pixmap p(2, 2);
    p.Pixels = {kRed, 0x8000FF00, 0x00000000, kBlue};
    Bytes png = EncodePng(p);
    ExpectPixels(DecodeIconImage(View(png)), 2, 2, p.Pixels, "PNG icon");
}

}  // namespace
}  // namespace trovex
