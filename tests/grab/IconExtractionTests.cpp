// Icons and cursors in a scan: single images reached through their groups,
// packed groups, duplicates, damaged groups, and icons converted to bitmaps.
#include "GrabFixture.h"
#include "tests/support/Command.h"

namespace trovex {
namespace {

using test::GroupEntry;
using test::PeBuilder;
using test::ReadFileBytes;

ByteView ViewOf(const Bytes& b) { return ByteView(b.data(), b.size()); }

// Three icon images of different size and the group that refers to them, the common input of
// several tests here.
struct IconFile {
    Bytes i1 = test::MakeIconImage(32, 32, 4), i2 = test::MakeIconImage(16, 16, 4), i3 = test::MakeIconImage(48, 48, 8);

    PeBuilder& AddTo(PeBuilder& b, std::uint32_t group = 101, std::uint16_t firstId = 1) {
        // Icon images are resources of type 3 and their group is type 14. The group finds its
        // images by id, so the ids here and in the entries below must stay in step.
        b.Add(3u, std::uint32_t(firstId), i1).Add(3u, std::uint32_t(firstId + 1), i2).Add(3u, std::uint32_t(firstId + 2), i3);
        // The colour count of the last entry is 0, the usual value for 256 colours, which do not
        // fit its byte. The file names take it as it is, hence "48 X 48 0 Colors".
        b.Add(14u, group,
              test::MakeGroup(1, {{32, 32, 16, 4, std::uint32_t(i1.size()), firstId},
                                  {16, 16, 16, 4, std::uint32_t(i2.size()), std::uint16_t(firstId + 1)},
                                  {48, 48, 0, 8, std::uint32_t(i3.size()), std::uint16_t(firstId + 2)}}));
        return b;
    }
};

// icotool's listing of an icon or cursor file: one line per image, exit 0.
void ExpectIcotoolLists(const std::string& path, int images) {
    test::WithTool("icotool", "icoutils", [&] {
        int status = -1;
        // Standard error is merged in, so a warning from the tool also upsets the line count
        // below.
        std::string out = test::RunCommand("icotool -l '" + path + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), images) << out;
        // Leaves out the first letter to match both "Error" and "error".
        EXPECT_EQ(out.find("rror"), std::string::npos) << out;
    });
}

TEST_F(GrabTest, IconImagesAreWrittenOneFileEach) {
    IconFile icons;
    PeBuilder b;
    icons.AddTo(b);
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.IcoDir),
              (std::vector<std::string>{"16 X 16 16 Colors.ICO", "32 X 32 16 Colors.ICO", "48 X 48 0 Colors.ICO"}));
    // A single-image icon file: header, one entry pointing at 22, the image.
    Bytes file = ReadFileBytes(s.IcoDir + "/32 X 32 16 Colors.ICO");
    // 22 is the 6-byte header plus one 16-byte entry.
    ASSERT_EQ(file.size(), 22 + icons.i1.size());
    EXPECT_EQ(ViewOf(file).U16(2), 1u);
    EXPECT_EQ(ViewOf(file).U16(4), 1u);
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(ViewOf(file).U32(14), icons.i1.size());
    EXPECT_EQ(ViewOf(file).U32(18), 22u);
    EXPECT_TRUE(std::equal(icons.i1.begin(), icons.i1.end(), file.begin() + 22));
    for (const auto& f : Files(s.IcoDir)) ExpectIcotoolLists(s.IcoDir + "/" + f, 1);
    EXPECT_EQ(engine->Stats().IconsFound, 3u);
    EXPECT_EQ(engine->Stats().IconsSaved, 3u);
    // Each image was shown at its own size while it was written.
    ASSERT_EQ(host.Previews.size(), 3u);
    // Previews follow the order of the group, 32, 16, 48, and not the sorted order of the file
    // names.
    EXPECT_EQ(host.Previews[0].Width, 32);
    EXPECT_EQ(host.Previews[2].Height, 48);
    EXPECT_EQ(host.PreviewsCleared, 3);
}

TEST_F(GrabTest, PackedIconsKeepTheGroupInOneFile) {
    // With SplitIco off the whole group becomes one file named after the group's id.
    s.SplitIco = false;
    IconFile icons;
    PeBuilder b;
    icons.AddTo(b);
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.IcoDir), std::vector<std::string>{"101.ICO"});
    Bytes file = ReadFileBytes(s.IcoDir + "/101.ICO");
    EXPECT_EQ(ViewOf(file).U16(4), 3u);
    EXPECT_EQ(ViewOf(file).U32(6 + 12), 54u);  // first image after 6 + 3 x 16
    ExpectIcotoolLists(s.IcoDir + "/101.ICO", 3);
    EXPECT_TRUE(Logged("writing " + s.IcoDir + "/101.ICO .."));
    // A packed group counts as one icon, however many images it holds; split, the same input
    // counts three.
    EXPECT_EQ(engine->Stats().IconsFound, 1u);
    EXPECT_EQ(engine->Stats().IconsSaved, 1u);
    EXPECT_EQ(host.PreviewsCleared, 1);
}

TEST_F(GrabTest, CursorsOfOneNameGetTheNextFreeName) {
    Bytes image = CursorImage(5, 9, test::MakeIconImage(32, 32, 1));
    for (const char* name : {"a.exe", "b.exe"}) {
        PeBuilder b;
        // The group gives the height as 64 because it covers both the colour image and the mask;
        // the file name has the real 32.
        b.Add(1u, 1u, image).Add(12u, 1u, test::MakeGroup(2, {{32, 64, 0, 1, std::uint32_t(image.size()), 1}}));
        Exe(name, b);
    }
    ScanIn();
    // Both programs yield the same name, and the second file gets a number instead of replacing
    // the first.
    EXPECT_EQ(Files(s.CurDir), (std::vector<std::string>{"32 X 32 1 Bit(s).CUR", "32 X 32 1 Bit(s)~001.CUR"}));
    Bytes file = ReadFileBytes(s.CurDir + "/32 X 32 1 Bit(s)~001.CUR");
    // The image resource starts with 4 bytes of hot spot. In the file they move into the directory
    // entry, at offsets 10 and 12, so the image shrinks by 4.
    ASSERT_EQ(file.size(), 22 + image.size() - 4);
    EXPECT_EQ(ViewOf(file).U16(2), 2u);
    EXPECT_EQ(ViewOf(file).U16(10), 5u);  // hot spot
    EXPECT_EQ(ViewOf(file).U16(12), 9u);
    ExpectIcotoolLists(s.CurDir + "/32 X 32 1 Bit(s).CUR", 1);
    EXPECT_EQ(engine->Stats().CursorsFound, 2u);
    EXPECT_EQ(engine->Stats().CursorsSaved, 2u);
}

TEST_F(GrabTest, NoDupesSkipsIconsAndCursorsWrittenBefore) {
    s.NoDupes = true;
    // Two groups sharing an image, and a second file holding the same
    // cursor: each is written once.
    Bytes icon = test::MakeIconImage(16, 16, 4);
    Bytes cursor = CursorImage(1, 1, test::MakeIconImage(32, 32, 1));
    auto group = [&](std::uint16_t id) { return test::MakeGroup(1, {{16, 16, 16, 4, std::uint32_t(icon.size()), id}}); };
    for (const char* name : {"a.exe", "b.exe"}) {
        PeBuilder b;
        // Both groups name image 1, so the icon is met twice in each program and four times in the
        // whole scan.
        b.Add(3u, 1u, icon).Add(14u, 101u, group(1)).Add(14u, 102u, group(1));
        b.Add(1u, 1u, cursor).Add(12u, 1u, test::MakeGroup(2, {{32, 64, 0, 1, std::uint32_t(cursor.size()), 1}}));
        Exe(name, b);
    }
    ScanIn();
    EXPECT_EQ(Files(s.IcoDir), std::vector<std::string>{"16 X 16 16 Colors.ICO"});
    EXPECT_EQ(Files(s.CurDir), std::vector<std::string>{"32 X 32 1 Bit(s).CUR"});
    EXPECT_TRUE(Logged("skipped \"16 X 16 16 Colors\": already grabbed.."));
    EXPECT_TRUE(Logged("skipped \"32 X 32 1 Bit(s)\": already grabbed.."));
    // Skipped duplicates still count as found: 2 programs x 2 groups, of which one was saved.
    EXPECT_EQ(engine->Stats().IconsFound, 4u);
    EXPECT_EQ(engine->Stats().IconsSaved, 1u);

    // Without NoDupes every copy is written.
    s.NoDupes = false;
    // The counts below hold only if the file of the first scan is gone; otherwise it would be
    // counted as a fifth icon.
    s.Cleanup = true;
    ScanIn();
    EXPECT_EQ(Files(s.IcoDir).size(), 4u);
    EXPECT_EQ(Files(s.CurDir).size(), 2u);
}

TEST_F(GrabTest, DamagedIconsAreReportedAndTheScanGoesOn) {
    Bytes good = test::MakeIconImage(16, 16, 4);
    Bytes garbage(40, 0);  // a header that claims no size at all
    PeBuilder b;
    b.Add(3u, 1u, garbage).Add(3u, 2u, good);
    // The damaged image comes first, so the good one is written only if the group is continued
    // after the failure.
    b.Add(14u, 101u,
          test::MakeGroup(1, {{32, 32, 16, 4, std::uint32_t(garbage.size()), 1},
                              {16, 16, 16, 4, std::uint32_t(good.size()), 2}}));
    // A resource of another kind, to show that the rest of the program is scanned too.
    b.Add(2u, 7u, Dib24(4, 4, [](int, int) { return 0u; }));
    ScanFile(Exe("a.exe", b));
    EXPECT_TRUE(Logged(Invalid("32 X 32 16 Colors")));
    EXPECT_EQ(Files(s.IcoDir), std::vector<std::string>{"16 X 16 16 Colors.ICO"});
    EXPECT_EQ(Files(s.BmpDir), std::vector<std::string>{"7.BMP"});
}

TEST_F(GrabTest, PackedGroupWithAMissingImageIsReported) {
    s.SplitIco = false;
    Bytes good = test::MakeIconImage(16, 16, 4);
    PeBuilder b;
    b.Add(3u, 1u, good);
    // The second entry names image 9, which is not in the program. The group is given up as a
    // whole, and no file with just the first image may appear.
    b.Add(14u, 101u,
          test::MakeGroup(1, {{16, 16, 16, 4, std::uint32_t(good.size()), 1},
                              {32, 32, 16, 4, std::uint32_t(good.size()), 9}}));
    // Uses the same good image, which must still be usable after group 101 has failed.
    b.Add(14u, 102u, test::MakeGroup(1, {{16, 16, 16, 4, std::uint32_t(good.size()), 1}}));
    ScanFile(Exe("a.exe", b));
    EXPECT_TRUE(Logged(Invalid("101")));
    EXPECT_EQ(Files(s.IcoDir), std::vector<std::string>{"102.ICO"});
    EXPECT_EQ(engine->Stats().IconsSaved, 1u);
}

TEST_F(GrabTest, IconsAreConvertedToBitmapsOnTheBackground) {
    s.Ico2Bmp = true;
    s.IcoBmpBG = 0x00FF0000;  // blue, laid out as 0x00BBGGRR
    // Transparent pixels are white with alpha 0, so white in the result would show that alpha was
    // ignored. The AND mask is all zero and cannot hide them either.
    Bytes icon = Icon32(8, 8, [](int x, int y) -> std::uint32_t {
        if (x >= 4) return 0x00FFFFFF;        // transparent
        return y < 4 ? 0xFFFF0000 : 0x8000FF00;  // opaque red, half green
    });
    PeBuilder b;
    b.Add(3u, 1u, icon).Add(14u, 101u, test::MakeGroup(1, {{8, 8, 0, 32, std::uint32_t(icon.size()), 1}}));
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.IcoBmpDir), std::vector<std::string>{"8 X 8 0 Colors.BMP"});
    Pixmap p = DecodeFile(s.IcoBmpDir + "/8 X 8 0 Colors.BMP");
    ASSERT_EQ(p.Width, 8);
    ASSERT_EQ(p.Height, 8);
    EXPECT_EQ(Rgb(p.At(1, 1)), 0xFF0000u);
    // The background was set as 0x00BBGGRR and is read back here as 0x00RRGGBB, so blue moves to
    // the low byte.
    EXPECT_EQ(Rgb(p.At(6, 1)), 0x0000FFu);
    // With alpha 128, green is 255 x 128 / 255 = 128 (0x80) and blue keeps 255 x 127 / 255 = 127
    // (0x7F).
    EXPECT_EQ(Rgb(p.At(1, 6)), 0x00807Fu);  // 128/255 green over blue
    EXPECT_EQ(Files(s.IcoDir).size(), 1u);  // the icon itself as well
    // Counted once as an icon and once as the bitmap written.
    EXPECT_EQ(engine->Stats().IconsFound, 1u);
    EXPECT_EQ(engine->Stats().IconsSaved, 1u);
    EXPECT_EQ(engine->Stats().BitmapsFound, 1u);
    EXPECT_EQ(engine->Stats().BitmapsSaved, 1u);
}

TEST_F(GrabTest, IconConversionWorksWithoutSavingIcons) {
    s.Ico2Bmp = true;
    s.SrchICO = false;
    // Both layouts must give the same three bitmaps, since a packed group is still converted image
    // by image.
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "split");
        s.SplitIco = !packed;
        // Each pass has to start without the bitmaps of the one before, or their names would no
        // longer be free.
        s.Cleanup = true;
        IconFile icons;
        PeBuilder b;
        icons.AddTo(b);
        ScanFile(Exe("a.exe", b));
        EXPECT_TRUE(Files(s.IcoDir).empty());
        EXPECT_EQ(Files(s.IcoBmpDir), (std::vector<std::string>{"16 X 16 16 Colors.BMP", "32 X 32 16 Colors.BMP",
                                                                "48 X 48 0 Colors.BMP"}));
        EXPECT_EQ(DecodeFile(s.IcoBmpDir + "/48 X 48 0 Colors.BMP").Width, 48);
        // The summary tells of three bitmaps, not of icons that were not
        // saved ("Icons: 0 of 3").
        EXPECT_EQ(engine->Stats().IconsFound, 0u);
        EXPECT_EQ(engine->Stats().IconsSaved, 0u);
        EXPECT_EQ(engine->Stats().BitmapsFound, 3u);
        EXPECT_EQ(engine->Stats().BitmapsSaved, 3u);
    }
    // Numbered names: each converted image keeps its icon's number.
    s.SplitIco = true;
    // Cleanup is still on from the loop, so the list below holds only the numbered names.
    s.FilMode = 1;
    IconFile icons;
    PeBuilder b;
    icons.AddTo(b);
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(Files(s.IcoBmpDir), (std::vector<std::string>{"1.BMP", "2.BMP", "3.BMP"}));
    // Image 3 is the 48-pixel one in IconFile, which ties the number to the right picture and not
    // just to a count.
    EXPECT_EQ(DecodeFile(s.IcoBmpDir + "/3.BMP").Width, 48);
}

TEST_F(GrabTest, SwitchedOffKindsLeaveNoTrace) {
    s.SrchBMP = s.SrchICO = s.SrchCUR = s.SrchMenu = s.SrchDlg = s.SrchFont = s.SrchString = false;
    IconFile icons;
    PeBuilder b;
    icons.AddTo(b);
    b.Add(2u, 1u, Dib24(4, 4, [](int, int) { return 0u; }));
    b.Add(4u, 1u, test::MakeMenu({{0x80, 1, "x"}}));
    // The dialog and the font are filler bytes, enough to put a resource of each kind into the
    // program.
    b.Add(5u, 1u, Bytes(30, 1)).Add(6u, 1u, test::MakeStringTable({"a"})).Add(8u, 1u, Bytes(10, 2));
    ScanFile(Exe("a.exe", b));
    // Folder is a pointer to a settings member, so this visits the output folder of each kind in
    // turn.
    for (const auto& k : OutputKinds()) EXPECT_TRUE(Files(s.*k.Folder).empty()) << k.Name;
    EXPECT_TRUE(host.Previews.empty());
    for (const auto& l : host.Lines)
        for (const char* start : {"writing", "Resource", "skipped", "..skipped"}) EXPECT_FALSE(l.starts_with(start)) << l;
    // Comparing with the summary of fresh statistics shows that switched-off kinds are not even
    // counted as found.
    EXPECT_EQ(engine->Stats().Summary(), GrabStats().Summary());
}

}  // namespace
}  // namespace trovex
