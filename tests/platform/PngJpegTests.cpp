// PNG and JPEG through their libraries: colour types and depths, CMYK, the
// progressive flag, quality, and damaged or hostile streams.
#include <gtest/gtest.h>

#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"
#include "platform/Pictures.h"
#include "tests/support/DibBuilder.h"

namespace trovex {
namespace {

using Bytes = std::vector<std::uint8_t>;

ByteView View(const Bytes& b) { return ByteView(b.data(), b.size()); }

std::string Hex(std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", v);
    return b;
}

// --- PNG streams built chunk by chunk

void Chunk(ByteWriter& w, const char* type, const Bytes& data) {
    // PNG stores its integers with the high byte first, so 0x01020304 goes out as 01 02 03 04.
    auto be32 = [&](std::uint32_t v) { w.U8(v >> 24).U8((v >> 16) & 0xFF).U8((v >> 8) & 0xFF).U8(v & 0xFF); };
    be32(static_cast<std::uint32_t>(data.size()));
    // Takes exactly four characters of the type name and leaves the terminating null behind. The
    // length written above counts the data alone, without these four bytes.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    w.Bytes(View(typed));
    // The checksum runs over type and data together but not over the length, which is why both
    // were joined in one buffer first.
    be32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

Bytes Be32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// `rows` hold each row's bytes without its filter byte (filter 0 is added).
Bytes MakePng(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colourType,
              const std::vector<Bytes>& rows, const std::vector<std::pair<const char*, Bytes>>& extra = {}) {
    ByteWriter w;
    w.Bytes(std::string_view("\x89PNG\r\n\x1A\n", 8));
    Bytes ihdr = Be32(width);
    for (std::uint8_t b : Be32(height)) ihdr.push_back(b);
    // After the sizes come depth and colour type, then zeros for compression, filter method and
    // interlacing, which brings IHDR to its 13 bytes.
    for (std::uint8_t b : {depth, colourType, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}})
        ihdr.push_back(b);
    Chunk(w, "IHDR", ihdr);
    // Extra chunks land between IHDR and IDAT, where PLTE and tRNS belong. They keep the caller's
    // order, so PLTE has to be listed ahead of tRNS.
    for (const auto& [type, data] : extra) Chunk(w, type, data);
    Bytes raw;
    for (const auto& r : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), r.begin(), r.end());
    }
    // compressBound gives the worst case, so the buffer is large enough for any input. compress
    // then overwrites packedSize with the real length, and the resize below drops the unused tail,
    // which would otherwise end up inside IDAT.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    packed.resize(packedSize);
    Chunk(w, "IDAT", packed);
    Chunk(w, "IEND", {});
    return w.Take();
}

// Expected values are 0xAARRGGBB with colour not multiplied by alpha. The 2-bit row 0x18 is 00 01
// 10 00: entries 0, 1, 2 and two bits of padding, with alphas FF, 00 and 80 from tRNS. The 1-bit
// row 0xA0 starts 1 0 1, so white, black, white. 16-bit samples keep their high byte, 0x1234
// giving 0x12. The colour key holds 16-bit samples 4, 5, 6, so the second pixel turns transparent
// but keeps its colour.
TEST(DecodePng, EveryColourTypeBecomesArgb) {
    struct Case {
        const char* name;
        Bytes png;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"palette, 2 bits, with tRNS",
         MakePng(3, 1, 2, 3, {{0x18}},
                 {{"PLTE", {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}}, {"tRNS", {0xFF, 0x00, 0x80}}}),
         {0xFFFF0000, 0x0000FF00, 0x800000FF}},
        {"grey, 1 bit", MakePng(3, 1, 1, 0, {{0xA0}}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"grey, 16 bits", MakePng(2, 1, 16, 0, {{0x80, 0x00, 0xFF, 0xFF}}), {0xFF808080, 0xFFFFFFFF}},
        {"grey and alpha", MakePng(1, 1, 8, 4, {{0x40, 0x80}}), {0x80404040}},
        {"RGB, 16 bits", MakePng(1, 1, 16, 2, {{0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34}}), {0xFFFF0012}},
        {"RGB with a tRNS colour key",
         MakePng(2, 1, 8, 2, {{1, 2, 3, 4, 5, 6}}, {{"tRNS", {0, 4, 0, 5, 0, 6}}}),
         {0xFF010203, 0x00040506}},
        {"RGBA",
         MakePng(2, 1, 8, 6, {{0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xFF}}),
         {0x44112233, 0xFFAABBCC}},
        {"two rows", MakePng(1, 2, 8, 0, {{0x10}, {0x20}}), {0xFF101010, 0xFF202020}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsPng(View(c.png))) << c.name;
        // Catching inside the loop ties an exception to its case name and lets the remaining cases
        // run.
        try {
            Pixmap p = DecodePng(View(c.png));
            // Fatal, since the loop below indexes Pixels by the expected count.
            ASSERT_EQ(p.Pixels.size(), c.expected.size()) << c.name;
            for (std::size_t i = 0; i < c.expected.size(); ++i)
                EXPECT_EQ(Hex(p.Pixels[i]), Hex(c.expected[i])) << c.name << " pixel " << i;
        } catch (const PictureError& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(EncodePng, RoundTripKeepsEveryPixelAndAlpha) {
    Pixmap p(5, 3);
    // The product cut to 32 bits varies all four channels: pixel 1 has alpha 0x1F, pixel 2 has
    // 0x3E. Colour under partial alpha therefore has to survive exactly, which premultiplying
    // would spoil.
    for (std::size_t i = 0; i < p.Pixels.size(); ++i)
        p.Pixels[i] = static_cast<std::uint32_t>(i * 0x1F2E3D4Bu);
    Bytes png = EncodePng(p);
    ASSERT_TRUE(IsPng(View(png)));
    Pixmap back = DecodePng(View(png));
    ASSERT_EQ(back.Width, 5);
    ASSERT_EQ(back.Height, 3);
    EXPECT_EQ(back.Pixels, p.Pixels);
    EXPECT_THROW(EncodePng(Pixmap()), PictureError);
}

TEST(DecodePng, DamagedAndHostileStreams) {
    Bytes good = MakePng(4, 4, 8, 0, std::vector<Bytes>(4, Bytes(4, 0x55)));
    ASSERT_NO_THROW(DecodePng(View(good)));
    // An error counts when it is a PictureError whose text starts with "PNG"; rfind with position
    // 0 is a prefix test. An exception of another type leaves the lambda and fails the test.
    auto expectError = [](const Bytes& b, const char* name) {
        try {
            DecodePng(View(b));
            ADD_FAILURE() << name << ": decoded";
        } catch (const PictureError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("PNG", 0), 0u) << name << ": " << e.what();
        }
    };
    // The cuts fall at different stages: nothing at all, inside the 8-byte signature, right after
    // it, inside the IHDR data (bytes 16 to 28), and inside the type name of the IDAT chunk that
    // starts at byte 33.
    for (std::size_t n : {0, 7, 8, 20, 40})
        expectError(Bytes(good.begin(), good.begin() + static_cast<long>(std::min(n, good.size()))),
                    "cut short");
    // The last 20 bytes are the 12 of IEND, the 4 of the IDAT checksum and the final 4 of the
    // compressed data.
    expectError(Bytes(good.begin(), good.end() - 20), "cut inside the pixel data");
    Bytes badCrc = good;
    // Offset 29 is 8 of signature, 4 of length, 4 of type and 13 of header data.
    badCrc[29] ^= 1;  // a byte of the IHDR checksum
    expectError(badCrc, "header checksum");
    // The row is complete, so the width is the one thing to refuse here.
    expectError(MakePng(100000, 1, 8, 0, {Bytes(100000, 0)}), "wider than the side limit");
    // Within the side limit but past the pixel limit: refused before any
    // allocation, so the missing pixel data is never asked for.
    expectError(MakePng(60000, 60000, 8, 0, {Bytes(1, 0)}), "past the pixel limit");
    EXPECT_FALSE(IsPng(ByteView(std::string_view("\x89PNG\r\n\x1A"))));
}

TEST(DecodeDib, CarriesAPngStream) {
    Pixmap p(2, 1);
    p.Pixels = {0xFF102030, 0x80405060};
    Bytes png = EncodePng(p);
    test::DibParts s;
    s.width = 2;
    s.height = 1;
    // In a bitmap header compression 5 is BI_PNG, and a bit count of 0 leaves the depth to the
    // embedded stream.
    s.bitsPerPixel = 0;
    s.compression = 5;
    s.sizeImage = static_cast<std::uint32_t>(png.size());
    s.bits = png;
    s.bits.resize(png.size() + 3);  // padding after the stream is not part of it
    Bytes dib = test::MakeDib(s);
    EXPECT_EQ(DecodeDib(View(dib)).Pixels, p.Pixels);
}

// --- JPEG

// A 16 x 16 picture of four solid quarters.
Pixmap Quarters() {
    Pixmap p(16, 16);
    // The quarters meet at 8, on the edge of JPEG's 8 x 8 blocks, so each brightness block is one
    // flat value and loses little.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            p.At(x, y) = y < 8 ? (x < 8 ? 0xFFE01010 : 0xFF10E010) : (x < 8 ? 0xFF1010E0 : 0xFFF0F0F0);
    return p;
}

// Compares colours within a tolerance, since JPEG is lossy, but wants alpha to be exactly 255
// because JPEG carries none. The alpha of `want` is not looked at.
void ExpectNear(std::uint32_t got, std::uint32_t want, int tolerance, const std::string& what) {
    EXPECT_EQ(got >> 24, 0xFFu) << what;
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        EXPECT_LE(std::abs(g - w), tolerance) << what << ": got " << Hex(got) << ", want " << Hex(want);
    }
}

bool HasMarker(const Bytes& jpeg, std::uint8_t marker) {
    // A plain byte search, not a segment parser. Compressed scan data puts a 00 after a data byte
    // of FF, so it cannot imitate a frame marker. Writing i + 1 < size() keeps an empty vector
    // from wrapping around.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return true;
    return false;
}

TEST(Jpeg, RoundTripBaselineAndProgressive) {
    const Pixmap p = Quarters();
    for (bool progressive : {false, true}) {
        Bytes jpeg = EncodeJpeg(p, 95, progressive);
        ASSERT_TRUE(IsJpeg(View(jpeg)));
        // Baseline frames start with SOF0, progressive ones with SOF2.
        EXPECT_EQ(HasMarker(jpeg, 0xC2), progressive);
        EXPECT_EQ(HasMarker(jpeg, 0xC0), !progressive);
        Pixmap back = DecodeJpeg(View(jpeg));
        ASSERT_EQ(back.Width, 16);
        ASSERT_EQ(back.Height, 16);
        // One point well inside each quarter, at least four pixels from the inner edges, where
        // colours may bleed into each other.
        for (auto [x, y] : {std::pair{3, 3}, {12, 3}, {3, 12}, {12, 12}})
            ExpectNear(back.At(x, y), p.At(x, y), 12, progressive ? "progressive" : "baseline");
    }
}

TEST(EncodeJpeg, QualityIsClampedAndBadPicturesAreRefused) {
    Pixmap p(32, 32);
    // Varied pixels make quality show in the file size. The largest product, 1023 * 7919 =
    // 8101137, stays below 2^24, so alpha remains 255.
    for (std::size_t i = 0; i < p.Pixels.size(); ++i)
        p.Pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 7919u);
    EXPECT_EQ(EncodeJpeg(p, 150, false), EncodeJpeg(p, 100, false));
    EXPECT_EQ(EncodeJpeg(p, -20, false), EncodeJpeg(p, 0, false));
    EXPECT_LT(EncodeJpeg(p, 0, false).size(), EncodeJpeg(p, 100, false).size());
    EXPECT_THROW(EncodeJpeg(Pixmap(), 80, false), PictureError);
    // Wider than JPEG allows: libjpeg's complaint arrives as PictureError.
    EXPECT_THROW(EncodeJpeg(Pixmap(70000, 1), 80, false), PictureError);
}

// Writes a JPEG of raw samples straight through libjpeg, for the colour
// spaces Trovex never writes itself.
Bytes RawJpeg(int width, int height, J_COLOR_SPACE space, int components, const Bytes& samples,
              bool adobeMarker) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the process on a fatal error, so callers must pass
    // valid arguments.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself. Both variables are final
    // after jpeg_finish_compress, and the buffer is then ours to free.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = space;
    // The defaults depend on in_color_space, so that field is set first.
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, space);
    // Has to follow jpeg_set_colorspace, which sets this flag itself and turns it on for CMYK.
    c.write_Adobe_marker = adobeMarker;
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // Rows are packed without padding: row 3 of an 8-pixel CMYK picture starts at 3 * 8 * 4 =
        // 96. jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + c.next_scanline * width * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes result(out, out + size);
    std::free(out);
    return result;
}

TEST(DecodeJpeg, GreyAndCmyk) {
    Bytes grey = RawJpeg(8, 8, JCS_GRAYSCALE, 1, Bytes(64, 0x60), false);
    Pixmap g = DecodeJpeg(View(grey));
    ASSERT_EQ(g.Width, 8);
    ExpectNear(g.At(4, 4), 0xFF606060, 2, "grey");

    // Red is C 0, M 255, Y 255, K 0. Photoshop stores the inks inverted and
    // marks its files with the Adobe marker; without it the inks are plain.
    Bytes inverted, plain;
    for (int i = 0; i < 64; ++i) {
        for (std::uint8_t v : {255, 0, 0, 255}) inverted.push_back(v);
        for (std::uint8_t v : {0, 255, 255, 0}) plain.push_back(v);
    }
    ExpectNear(DecodeJpeg(View(RawJpeg(8, 8, JCS_CMYK, 4, inverted, true))).At(4, 4), 0xFFFF0000, 3,
               "Adobe CMYK");
    ExpectNear(DecodeJpeg(View(RawJpeg(8, 8, JCS_CMYK, 4, plain, false))).At(4, 4), 0xFFFF0000, 3,
               "plain CMYK");
}

TEST(DecodeJpeg, DamagedAndHostileStreams) {
    const Bytes good = EncodeJpeg(Quarters(), 90, false);
    // `part` names a piece of the message, to show that the intended check refused the stream and
    // not an earlier one.
    auto expectError = [](const Bytes& b, const char* name, const char* part = "") {
        try {
            DecodeJpeg(View(b));
            ADD_FAILURE() << name << ": decoded";
        } catch (const PictureError& e) {
            std::string text = e.what();
            EXPECT_EQ(text.rfind("JPEG", 0), 0u) << name << ": " << text;
            EXPECT_NE(text.find(part), std::string::npos) << name << ": " << text;
        }
    };
    expectError({}, "empty");
    expectError({0x89, 'P', 'N', 'G', 0, 0, 0, 0}, "not a JPEG", "Not a JPEG");
    // Thirty bytes end before the frame header, so no picture size is known and there is nothing
    // to fill in.
    expectError(Bytes(good.begin(), good.begin() + 30), "cut inside the headers");

    // Cut inside the pixel data: libjpeg fills the rest, as viewers show it.
    Bytes cut(good.begin(), good.end() - 40);
    Pixmap partial = DecodeJpeg(View(cut));
    EXPECT_EQ(partial.Width, 16);
    EXPECT_EQ(partial.Height, 16);

    // A frame header claiming 65000 x 65000 pixels.
    Bytes huge = good;
    const std::uint8_t sof0[] = {0xFF, 0xC0};
    auto sof = std::search(huge.begin(), huge.end(), std::begin(sof0), std::end(sof0));
    // Without a match, the offset computed next would lie past the end of the vector.
    ASSERT_NE(sof, huge.end());
    std::size_t at = static_cast<std::size_t>(sof - huge.begin()) + 5;  // marker, length, precision
    // Height and width are two big-endian bytes each: 0xFDE8 is 253 * 256 + 232 = 65000. That is
    // below libjpeg's own limit of 65500, so the refusal has to come from the decoder's size
    // check.
    huge[at] = huge[at + 2] = 0xFD;
    huge[at + 1] = huge[at + 3] = 0xE8;
    expectError(huge, "65000 x 65000", "too large");

    // A progressive file whose last scan repeats 1100 times: each repeat is
    // only a warning to libjpeg, so the scan limit is what stops it.
    Bytes prog = EncodeJpeg(Quarters(), 90, true);
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < prog.size(); ++i)
        if (prog[i] == 0xFF && prog[i + 1] == 0xDA) lastScan = i;
    // Offset 0 holds the start-of-image marker, so 0 here means that no scan was found.
    ASSERT_GT(lastScan, 0u);
    Bytes scan(prog.begin() + static_cast<long>(lastScan), prog.end() - 2);  // up to the end marker
    // Drops the two-byte end marker so that the copies follow the last scan directly; the marker
    // is put back after the loop.
    Bytes many(prog.begin(), prog.end() - 2);
    for (int i = 0; i < 1100; ++i) many.insert(many.end(), scan.begin(), scan.end());
    many.push_back(0xFF);
    many.push_back(0xD9);
    expectError(many, "1100 repeated scans", "scans");
}

}  // namespace
}  // namespace trovex
