// Bitmaps in a scan: the size limits and the big-bitmap folder, the
// duplicate rules, numbering, and the extra pictures made of saved bitmaps
// (glyphs of strips, disabled copies).
#include "GrabFixture.h"

namespace trovex {
namespace {

using test::PeBuilder;
using test::ReadFileBytes;

Bytes BmpFileOf(const Bytes& dib) {
    // What the bitmap's file image must be: the resource after a 14-byte header.
    Bytes out = {'B', 'M'};
    // The size field covers header and DIB together and goes out lowest byte first: a 16x16 24-bit
    // DIB has 40 + 768 bytes, so size is 822 (0x336) and the loop appends 36 03 00 00.
    std::uint32_t size = static_cast<std::uint32_t>(dib.size() + 14);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    // Four reserved bytes, then the offset of the pixels. The fixed 54 is 14 + 40, so this helper
    // only fits DIBs with a 40-byte header and no colour table; a palette bitmap would need a
    // larger offset.
    out.insert(out.end(), {0, 0, 0, 0, 54, 0, 0, 0});
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// A bitmap exactly at the limits still counts as small, and one pixel over on either axis is
// enough to make it big: 65x32 and 16x33 both exceed 64x32. BigBmpLogic then decides between the
// second folder and no file at all. A limit of 0 leaves its axis unchecked, so 300x20 passes 0x32.
TEST_F(GrabTest, BitmapSizeLimitsChooseTheFolder) {
    struct Case {
        int maxX, maxY, width, height;
        bool bigLogic;
        const char* folder;  // "" when nothing is written
    } cases[] = {
        {64, 32, 64, 32, true, "Bitmaps"},   {64, 32, 65, 32, true, "BigBMPs"}, {64, 32, 16, 33, true, "BigBMPs"},
        {64, 32, 65, 32, false, ""},         {0, 0, 300, 200, false, "Bitmaps"}, {0, 32, 300, 20, false, "Bitmaps"},
        {64, 0, 20, 300, false, "Bitmaps"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " limits " << c.maxX << "x" << c.maxY
                                        << (c.bigLogic ? " BigBmpLogic" : ""));
        // Each case writes below its own root, so the 100.BMP of an earlier case can't satisfy or
        // disturb the checks of a later one.
        std::string root = dir / ("case" + std::to_string(++n));
        OutputsBelow(root);
        s.MaxX = c.maxX;
        s.MaxY = c.maxY;
        s.BigBmpLogic = c.bigLogic;
        Bytes dib = Dib24(c.width, c.height, [](int x, int y) { return std::uint32_t(x * 3 + y); });
        PeBuilder b;
        b.Add(2u, 100u, dib);
        ScanFile(Exe("case" + std::to_string(n) + ".exe", b));
        // A bitmap turned away for its size is still counted as found. The count is 1 on each
        // pass, so it covers one scan and doesn't add up over the cases.
        EXPECT_EQ(engine->Stats().BitmapsFound, 1u);
        if (*c.folder) {
            EXPECT_EQ(Files(root + "/" + c.folder), std::vector<std::string>{"100.BMP"});
            EXPECT_EQ(ReadFileBytes(root + "/" + c.folder + "/100.BMP"), BmpFileOf(dib));
            EXPECT_TRUE(Logged("writing " + root + "/" + c.folder + "/100.BMP .."));
            EXPECT_EQ(engine->Stats().BitmapsSaved, 1u);
        } else {
            EXPECT_TRUE(Logged("..skipped \"100\": size .."));
            EXPECT_TRUE(Files(root + "/Bitmaps").empty());
            EXPECT_TRUE(Files(root + "/BigBMPs").empty());
            EXPECT_EQ(engine->Stats().BitmapsSaved, 0u);
        }
    }
}

// One executable holding a single bitmap. Two entries with equal width, height and shade give
// identical bytes, whatever their file and id.
struct DupFile {
    const char* file;
    std::uint32_t id;
    int width;
    std::uint8_t shade;  // makes the bytes differ at the same size
    int height = 16;
};

Bytes DupDib(const DupFile& f) {
    // The shade sits in the second byte and x + y in the lowest. For the sizes used here x + y
    // stays far below 256 (at most 47 + 15 = 62), so it never spills into the shade, and two
    // shades differ in every pixel.
    return Dib24(f.width, f.height, [&](int x, int y) { return std::uint32_t(f.shade) << 8 | std::uint32_t(x + y); });
}

// The files are scanned in the order a, b, c and share the id 100, so each write replaces the one
// before and the 32-pixel picture of c.exe remains. BitmapsSaved counts writes, not files left
// over: 3 for a single file.
TEST_F(GrabTest, BitmapsOfOneNameOverwriteWithoutNoDupes) {
    s.NoDupes = false;
    DupFile files[] = {{"a.exe", 100, 16, 1}, {"b.exe", 100, 16, 2}, {"c.exe", 100, 32, 3}};
    for (const auto& f : files) {
        PeBuilder b;
        b.Add(2u, f.id, DupDib(f));
        Exe(f.file, b);
    }
    ScanIn();
    EXPECT_EQ(Files(s.BmpDir), std::vector<std::string>{"100.BMP"});
    EXPECT_EQ(ReadFileBytes(s.BmpDir + "/100.BMP"), BmpFileOf(DupDib(files[2])));
    EXPECT_EQ(engine->Stats().BitmapsSaved, 3u);
}

TEST_F(GrabTest, NoDupesSkipsBitmapsOfAKnownSizeAndKeepsOthers) {
    s.NoDupes = true;
    // Same size as a file of the name: skipped; another size (in height
    // alone, too): the next free name; a size met further along the name's
    // sequence: skipped too; the very bytes under another name: skipped as
    // already written.
    DupFile files[] = {
        {"a.exe", 100, 16, 1}, {"b.exe", 100, 16, 2}, {"c.exe", 100, 32, 3}, {"d.exe", 100, 32, 4},
        {"e.exe", 100, 48, 5}, {"f.exe", 200, 16, 1}, {"g.exe", 100, 16, 6, 24},
    };
    // In scan order: a takes 100.BMP, b matches its size and is skipped, c takes 100~001, d
    // matches that one and is skipped, e takes 100~002, f repeats the bytes of a and is skipped, g
    // differs in height and takes 100~003. The expected names depend on this order.
    for (const auto& f : files) {
        PeBuilder b;
        b.Add(2u, f.id, DupDib(f));
        Exe(f.file, b);
    }
    ScanIn();
    EXPECT_EQ(Files(s.BmpDir), (std::vector<std::string>{"100.BMP", "100~001.BMP", "100~002.BMP", "100~003.BMP"}));
    EXPECT_EQ(ReadFileBytes(s.BmpDir + "/100~001.BMP"), BmpFileOf(DupDib(files[2])));
    EXPECT_EQ(ReadFileBytes(s.BmpDir + "/100~002.BMP"), BmpFileOf(DupDib(files[4])));
    EXPECT_EQ(ReadFileBytes(s.BmpDir + "/100~003.BMP"), BmpFileOf(DupDib(files[6])));
    int skipped100 = 0, skipped200 = 0;
    for (const auto& l : host.Lines) {
        // Each comparison adds 0 or 1, so these are counts of exact log lines: b and d for the
        // name 100, f for 200. With the 4 saved files they account for all 7 bitmaps found.
        skipped100 += l == "skipped \"100\": already grabbed..";
        skipped200 += l == "skipped \"200\": already grabbed..";
    }
    EXPECT_EQ(skipped100, 2);
    EXPECT_EQ(skipped200, 1);
    EXPECT_EQ(engine->Stats().BitmapsFound, 7u);
    EXPECT_EQ(engine->Stats().BitmapsSaved, 4u);
}

TEST_F(GrabTest, IdenticalBytesAreWrittenAgainWithoutNoDupes) {
    DupFile f{"a.exe", 100, 16, 1};
    PeBuilder b;
    b.Add(2u, 100u, DupDib(f)).Add(2u, 200u, DupDib(f));
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.BmpDir), (std::vector<std::string>{"100.BMP", "200.BMP"}));
}

// With these modes the file name is the running number and the subfolder is its first digit, so
// 10, 11 and 12 join 1 in folder "1". The second bitmap is too wide and is skipped, but it uses up
// its number: the next file is 3/3.BMP and no folder "2" appears.
TEST_F(GrabTest, NumericNamesCountSkippedBitmapsToo) {
    s.FilMode = 1;
    s.DirMode = 1;
    s.BigBmpLogic = false;
    PeBuilder b;
    auto small = Dib24(8, 8, [](int, int) { return 0x112233u; });
    b.Add(2u, 1u, small).Add(2u, 2u, Dib24(100, 8, [](int, int) { return 0u; })).Add(2u, 3u, small);
    for (int i = 4; i <= 12; ++i) b.Add(2u, static_cast<std::uint32_t>(i), Dib24(4, 4, [i](int, int) { return i; }));
    ScanFile(Exe("a.exe", b));
    std::vector<std::string> files = Files(s.BmpDir);
    // The list is in plain character order: '.' sorts before '0', which puts 1/1.BMP ahead of
    // 1/10.BMP.
    EXPECT_EQ(files, (std::vector<std::string>{"1/1.BMP", "1/10.BMP", "1/11.BMP", "1/12.BMP", "3/3.BMP", "4/4.BMP",
                                               "5/5.BMP", "6/6.BMP", "7/7.BMP", "8/8.BMP", "9/9.BMP"}));
    EXPECT_TRUE(Logged("..skipped \"2\": size .."));
}

TEST_F(GrabTest, UnreadableBitmapIsReportedAndTheScanGoesOn) {
    Bytes broken = Dib24(8, 8, [](int, int) { return 0u; });
    broken[0] = 7;  // no bitmap header has this size
    Bytes cut = Dib24(8, 8, [](int, int) { return 0u; });
    // After the 40-byte header 20 bytes remain, less than a single 24-byte row of the 8x8 picture.
    // The header itself stays valid, unlike in the other damaged bitmap.
    cut.resize(60);  // rows missing
    PeBuilder b;
    b.Add(2u, 5u, broken).Add(2u, 6u, cut).Add(2u, 7u, Dib24(8, 8, [](int, int) { return 0xFFu; }));
    ScanFile(Exe("a.exe", b));
    EXPECT_TRUE(Logged(Invalid("5")));
    EXPECT_TRUE(Logged(Invalid("6")));
    EXPECT_EQ(Files(s.BmpDir), std::vector<std::string>{"7.BMP"});
    EXPECT_EQ(engine->Stats().BitmapsSaved, 1u);
}

TEST_F(GrabTest, BitmapThatCannotBeWrittenIsNotCountedAsSaved) {
    // The bitmap folder's place is taken by a file, so nothing can be
    // created there.
    dir.Write("blocked", std::string("x"));
    s.BmpDir = dir / "blocked/Bitmaps";
    PeBuilder b;
    b.Add(2u, 100u, Dib24(8, 8, [](int, int) { return 0u; }));
    ScanFile(Exe("a.exe", b));
    // A failed write is logged with the same line as an unreadable bitmap.
    EXPECT_TRUE(Logged(Invalid("100")));
    EXPECT_EQ(engine->Stats().BitmapsFound, 1u);
    EXPECT_EQ(engine->Stats().BitmapsSaved, 0u);
}

// The separators become underscores while the dots stay, which makes the whole resource name one
// file name; its own extension gives way to .BMP.
TEST_F(GrabTest, NamesFromTheFileStayInsideTheOutputFolder) {
    PeBuilder b;
    b.Add(2u, std::string("../../X/LOGO.GIF"), Dib24(8, 8, [](int, int) { return 0u; }));
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.BmpDir), std::vector<std::string>{".._.._X_LOGO.BMP"});
}

TEST_F(GrabTest, BitmapsAreShownWhileWrittenAndClearedAfterwards) {
    PeBuilder b;
    b.Add(2u, 1u, Dib24(12, 7, [](int, int) { return 0u; })).Add(2u, 2u, Dib24(5, 3, [](int, int) { return 0u; }));
    ScanFile(Exe("a.exe", b));
    ASSERT_EQ(host.Previews.size(), 2u);
    EXPECT_EQ(host.Previews[0].Width, 12);
    EXPECT_EQ(host.Previews[1].Height, 3);
    // One clearing for each of the two bitmaps, not a single one at the end of the scan.
    EXPECT_EQ(host.PreviewsCleared, 2);
}

TEST_F(GrabTest, StripsAreAlsoWrittenAsTheirGlyphs) {
    s.SplitGlyph = true;
    // Without limits none of the strips is turned away for its size, so only the splitting is
    // tested.
    s.MaxX = s.MaxY = 0;
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    PeBuilder b;
    b.Add(2u, 100u, Dib24(48, 16, [&](int x, int) { return colours[x / 16]; }));
    b.Add(2u, 101u, Dib24(16, 48, [&](int, int y) { return colours[y / 16]; }));
    // 48 is not a multiple of 20, so this one doesn't divide into square glyphs and is written
    // whole only.
    b.Add(2u, 102u, Dib24(48, 20, [](int, int) { return 0u; }));
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.BmpDir), (std::vector<std::string>{"100-1.BMP", "100-2.BMP", "100-3.BMP", "100.BMP",
                                                         "101-1.BMP", "101-2.BMP", "101-3.BMP", "101.BMP",
                                                         "102.BMP"}));
    for (const char* strip : {"100", "101"}) {
        for (int i = 0; i < 3; ++i) {
            std::string path = s.BmpDir + "/" + strip + "-" + std::to_string(i + 1) + ".BMP";
            SCOPED_TRACE(path);
            Pixmap g = DecodeFile(path);
            ASSERT_EQ(g.Width, 16);
            ASSERT_EQ(g.Height, 16);
            // Opposite corners must both have the strip's i-th colour. A cut that is off by a
            // pixel along the strip would bring a neighbour's colour into one of them.
            EXPECT_EQ(Rgb(g.At(0, 0)), colours[i]);
            EXPECT_EQ(Rgb(g.At(15, 15)), colours[i]);
        }
    }
    // Only the three strips count as saved; their six glyph files don't.
    EXPECT_EQ(engine->Stats().BitmapsSaved, 3u);
    EXPECT_TRUE(Logged("writing " + s.BmpDir + "/100-2.BMP .."));
}

TEST_F(GrabTest, EverySavedBitmapGetsADisabledCopy) {
    s.SrchDisabled = true;
    s.BigBmpLogic = true;
    s.NoDupes = true;
    PeBuilder b;
    // A single black dot on a magenta background, so each tone of the disabled copy can be checked
    // at one known pixel.
    auto glyph = [](int x, int y) { return x == 2 && y == 2 ? 0x000000u : 0xFF00FFu; };
    b.Add(2u, 1u, Dib24(8, 8, glyph)).Add(2u, 2u, Dib24(100, 8, glyph));
    b.Add(2u, 3u, Dib24(8, 8, glyph));  // same picture as 1: skipped, so no copy either
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.DisabledDir), (std::vector<std::string>{"1.BMP", "2.BMP"}));
    Pixmap d = DecodeFile(s.DisabledDir + "/1.BMP");
    ASSERT_EQ(d.Width, 8);
    // The dot turns grey, its highlight appears one pixel to the right and below in white, and the
    // background becomes light grey.
    EXPECT_EQ(Rgb(d.At(2, 2)), 0x808080u);
    EXPECT_EQ(Rgb(d.At(3, 3)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(d.At(0, 0)), 0xC0C0C0u);
    // The wide bitmap gets its copy too, and in the same folder as the small one's.
    EXPECT_EQ(DecodeFile(s.DisabledDir + "/2.BMP").Width, 100);
    // The copies are not counted as bitmaps of their own.
    EXPECT_EQ(engine->Stats().BitmapsFound, 3u);
    EXPECT_EQ(engine->Stats().BitmapsSaved, 2u);
}

TEST_F(GrabTest, NoDupesNoLongerCountsAFileThatALaterWriterReplaced) {
    s.SrchDisabled = true;
    s.NoDupes = true;
    // Disabled copies in the bitmaps' own folder replace the bitmaps they
    // were made of: 1.BMP no longer holds the picture, so its twin under
    // another name is written.
    s.DisabledDir = s.BmpDir;
    PeBuilder b;
    auto glyph = [](int x, int y) { return x == 2 && y == 2 ? 0x000000u : 0xFF00FFu; };
    b.Add(2u, 1u, Dib24(8, 8, glyph)).Add(2u, 3u, Dib24(8, 8, glyph));
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.BmpDir), (std::vector<std::string>{"1.BMP", "3.BMP"}));
    // Grey at the dot shows that 3.BMP was written and then replaced by its own disabled copy,
    // just as 1.BMP was. Had 3 been skipped as a duplicate, neither the file nor the second saved
    // bitmap would exist.
    EXPECT_EQ(Rgb(DecodeFile(s.BmpDir + "/3.BMP").At(2, 2)), 0x808080u);
    EXPECT_EQ(engine->Stats().BitmapsSaved, 2u);
}

}  // namespace
}  // namespace trovex
