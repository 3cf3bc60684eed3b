// The pictures a scan makes of resources: icons on a background with a
// button edge, disabled looks, glyphs cut from strips, dialog snapshots as
// JPEG or bitmap.
#include <gtest/gtest.h>

#include "grab/DisabledBitmap.h"
#include "grab/GlyphSplit.h"
#include "grab/IconToBitmap.h"
#include "grab/SnapshotPicture.h"
#include "platform/Pictures.h"
#include "settings/AppSettings.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

std::uint32_t Rgb(std::uint32_t px) { return px & 0xFFFFFF; }

TEST(IconToBitmap, RaisedEdgeFramesTheIcon) {
    Pixmap icon(6, 5, 0xFFFF0000);
    icon.At(2, 2) = 0x00000000;  // transparent: the background shows
    Pixmap flat = IconToBitmap(icon, 0x0000FF00, false);
    EXPECT_EQ(Rgb(flat.At(0, 0)), 0xFF0000u);
    EXPECT_EQ(Rgb(flat.At(2, 2)), 0x00FF00u);
    EXPECT_EQ(flat.At(2, 2) >> 24, 0xFFu);

    Pixmap raised = IconToBitmap(icon, 0x0000FF00, true);
    struct Case {
        int x, y;
        std::uint32_t rgb;
    } cases[] = {
        {0, 0, 0xE3E3E3}, {4, 0, 0xE3E3E3}, {0, 3, 0xE3E3E3},  // outer top and left
        {5, 0, 0x696969}, {0, 4, 0x696969}, {5, 4, 0x696969},  // outer bottom and right own the corners
        {1, 1, 0xFFFFFF}, {3, 1, 0xFFFFFF}, {1, 2, 0xFFFFFF},  // inner top and left
        {4, 1, 0xA0A0A0}, {1, 3, 0xA0A0A0}, {4, 3, 0xA0A0A0},  // inner bottom and right
        {2, 2, 0x00FF00}, {3, 2, 0xFF0000},                    // inside stays as drawn
    };
    for (const auto& c : cases) EXPECT_EQ(Rgb(raised.At(c.x, c.y)), c.rgb) << c.x << "," << c.y;
    // Too small for an edge: drawn flat.
    Pixmap tiny(3, 3, 0xFF123456);
    EXPECT_EQ(IconToBitmap(tiny, 0, true).Pixels, IconToBitmap(tiny, 0, false).Pixels);
}

TEST(DisabledBitmap, InkIsEmbossedAndTheRestBecomesButtonFace) {
    const std::uint32_t magenta = 0xFFFF00FF;
    Pixmap g(4, 4, magenta);
    g.At(1, 1) = 0xFF000000;  // dark ink
    g.At(2, 1) = 0xFFE6E6E6;  // light: vanishes
    g.At(3, 3) = 0xFF0000FF;  // ink in the last column and row: no highlight outside
    g.At(0, 0) = 0x00000000;  // transparent by alpha
    Pixmap d = DisabledBitmap(g);
    ASSERT_EQ(d.Width, 4);
    EXPECT_EQ(Rgb(d.At(1, 1)), 0x808080u);
    EXPECT_EQ(Rgb(d.At(2, 2)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(d.At(2, 1)), 0xC0C0C0u);
    EXPECT_EQ(Rgb(d.At(3, 3)), 0x808080u);
    EXPECT_EQ(Rgb(d.At(0, 0)), 0xC0C0C0u);
    EXPECT_EQ(Rgb(d.At(0, 3)), 0xC0C0C0u);
    for (std::uint32_t px : d.Pixels) EXPECT_EQ(px >> 24, 0xFFu);
}

TEST(GlyphSplit, StripsAndTheirGlyphs) {
    struct Case {
        int w, h, count;
    } cases[] = {{48, 16, 3}, {48, 20, 0}, {16, 48, 3}, {16, 16, 0}, {0, 16, 0}, {17, 1, 17}, {33, 16, 0}};
    for (const auto& c : cases) EXPECT_EQ(GlyphCount(c.w, c.h), c.count) << c.w << "x" << c.h;

    Pixmap strip(48, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) strip.At(x, y) = 0xFF000000u | std::uint32_t(x << 8 | y);
    std::vector<Pixmap> glyphs = SplitGlyphs(strip);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[2].Width, 16);
    EXPECT_EQ(glyphs[2].At(5, 7), strip.At(37, 7));
    // Too thin, or too many squares, to be a row of buttons.
    EXPECT_TRUE(SplitGlyphs(Pixmap(28, 4)).empty());
    EXPECT_TRUE(SplitGlyphs(Pixmap(8 * (kMaxGlyphs + 1), 8)).empty());
    EXPECT_EQ(SplitGlyphs(Pixmap(8 * kMaxGlyphs, 8)).size(), std::size_t(kMaxGlyphs));

    EXPECT_EQ(GlyphPath("/o/TOOLBAR.BMP", 1, 12), "/o/TOOLBAR-01.BMP");
    EXPECT_EQ(GlyphPath("/o/TOOLBAR~001.BMP", 3, 3), "/o/TOOLBAR~001-3.BMP");
    EXPECT_EQ(GlyphPath("/o.d/X", 7, 100), "/o.d/X-007");
}

// The first value of the first quantisation table of a JPEG file, and
// whether the file has a progressive frame.
void InspectJpeg(const std::vector<std::uint8_t>& f, int& firstQuant, bool& progressive) {
    firstQuant = -1;
    progressive = false;
    for (std::size_t i = 0; i + 5 < f.size(); ++i) {
        if (f[i] != 0xFF) continue;
        if (f[i + 1] == 0xDB && firstQuant < 0) firstQuant = f[i + 5];
        if (f[i + 1] == 0xC2) progressive = true;
    }
}

TEST(SnapshotPicture, JpegOfTheConfiguredQualityOrBitmap) {
    test::TempDir dir;
    Pixmap picture(40, 30, 0xFF336699);
    AppSettings s;
    s.SaveFrmJPG = true;
    // Quality q scales the standard tables by 5000/q below 50 and by
    // 200 - 2q above; the luminance table starts with 16.
    struct Case {
        int quality, first;
    } cases[] = {{60, 13}, {90, 3}, {25, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        s.JPGQuality = c.quality;
        std::string path = WriteSnapshotPicture(s, picture, dir / "100.DLG");
        EXPECT_EQ(path, dir / "100.JPG");
        std::vector<std::uint8_t> f = test::ReadFileBytes(path);
        int first;
        bool progressive;
        InspectJpeg(f, first, progressive);
        EXPECT_TRUE(progressive);
        EXPECT_EQ(first, c.first);
        Pixmap back = DecodeJpeg(ByteView(f.data(), f.size()));
        EXPECT_EQ(back.Width, 40);
        EXPECT_EQ(back.Height, 30);
    }
    s.SaveFrmJPG = false;
    std::string path = WriteSnapshotPicture(s, picture, dir / "100.DLG");
    EXPECT_EQ(path, dir / "100.BMP");
    std::vector<std::uint8_t> f = test::ReadFileBytes(path);
    Pixmap back = DecodeBmpFile(ByteView(f.data(), f.size()));
    EXPECT_EQ(back.Pixels, picture.Pixels);
}

}  // namespace
}  // namespace trovex
