// File images (.BMP, .ICO, .CUR) and text lines of the standard resources.
#include <gtest/gtest.h>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/ByteWriter.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::Bytes;
using test::PeBuilder;
using test::TempDir;

// Each test builds a small PE or NE file in memory, writes it to a temporary directory and opens
// it with tExeImage. It then walks from a type (Item) to a resource (Child) and checks what comes
// back. FileImage returns the bytes of a stand-alone .BMP, .ICO or .CUR file, and AssignTo fills a
// list of text lines for string tables and menus. Res narrows a tree item to tResourceItem, giving
// null for an item of another class. Icon and cursor images depend on their group, so the order in
// which tree nodes are asked matters in several tests.
tResourceItem* Res(tExeObjItem* item) { return dynamic_cast<tResourceItem*>(item); }

ByteView ViewOf(const Bytes& b) { return ByteView(b.data(), b.size()); }

// The bitmap file header: size and pixel offset for each header layout.
TEST(BitmapFileImage, HeaderAndPixelOffset) {
    // Builds a DIB with the 12-byte core header, whose palette entries take 3 bytes instead of 4.
    // With 8 bits that is 3 x 256 = 768 bytes of palette, with 24 bits none. The 256 bytes after
    // it are only filler for the pixels.
    auto core = [](int bits) {
        ByteWriter w;
        w.U32(12).U16(8).U16(8).U16(1).U16(static_cast<std::uint16_t>(bits));
        w.Fill(bits <= 8 ? 3 * (1 << bits) : 0).Fill(64 * 4);
        return w.Take();
    };
    // The expected offset is 14 bytes of file header, the DIB's own header, then the palette or
    // the masks. For 16 colours that is 14 + 40 + 16 x 4 = 118. A header that states 100 used
    // colours counts 100 entries, not 256, and bit fields add three 4-byte masks.
    struct Case {
        const char* name;
        Bytes dib;
        std::uint32_t offset;
    } cases[] = {
        {"32x32 16 colours", test::MakeDib(32, 32, 4), 118},
        {"24 bits", test::MakeDib(8, 8, 24), 54},
        {"8 bits, 100 colours used", test::MakeDib(4, 4, 8, 100), 14 + 40 + 400},
        {"1 bit", test::MakeDib(16, 16, 1), 14 + 40 + 8},
        {"16-bit 5-6-5 bit fields", test::MakeDib(8, 8, 16, 0, 3), 14 + 40 + 12},
        {"32-bit bit fields", test::MakeDib(8, 8, 32, 0, 3), 14 + 40 + 12},
        {"16 bits plain", test::MakeDib(8, 8, 16, 0, 0), 54},
        {"core header 8 bits", core(8), 14 + 12 + 768},
        {"core header 24 bits", core(24), 14 + 12},
    };
    {
        // Alpha bit fields carry a fourth mask.
        Bytes dib = test::MakeDib(4, 4, 32, 0, 0);
        // Byte 16 is the low byte of the compression field, and 6 selects bit fields with alpha.
        // Only the header changes, so the test is about the computed offset: four masks of 4 bytes
        // give 70.
        dib[16] = 6;
        // Checks the test's own builder: 40 header bytes, 64 of palette and 32 rows of 16 bytes
        // make 616.
        EXPECT_EQ(test::MakeDib(32, 32, 4).size(), 616u);
        TempDir dir;
        tExeImage image(dir.Write("a.exe", PeBuilder().Add(2u, 1u, dib).Build()));
        Bytes file = Res(image.GetResources()->Item(0)->Child(0))->FileImage();
        EXPECT_EQ(ViewOf(file).U32(10), 14u + 40 + 16);
    }
    TempDir dir;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        tExeImage image(dir.Write("x.exe", PeBuilder().Add(2u, 1u, c.dib).Build()));
        Bytes file = Res(image.GetResources()->Item(0)->Child(0))->FileImage();
        // This has to be an ASSERT, because the comparison below reads c.dib.size() bytes from
        // position 14 on and would run past a shorter file.
        ASSERT_EQ(file.size(), c.dib.size() + 14);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(ViewOf(file).U32(2), c.dib.size() + 14);
        EXPECT_EQ(ViewOf(file).U32(6), 0u);
        // The pixel offset sits at byte 10 of the file header, after the signature, the file size
        // and two reserved words that must be 0.
        EXPECT_EQ(ViewOf(file).U32(10), c.offset);
        EXPECT_TRUE(std::equal(c.dib.begin(), c.dib.end(), file.begin() + 14));
    }
}

// An opened PE file with one icon group of three images. The member order matters: dir is declared
// before image and so is destroyed after it. The group pointer is a plain pointer into the image's
// tree and must not be used once image is gone.
struct IconFixture {
    TempDir dir;
    Bytes i1 = test::MakeIconImage(32, 32, 4), i2 = test::MakeIconImage(16, 16, 4), i3 = test::MakeIconImage(48, 48, 8);
    std::unique_ptr<tExeImage> image;
    tExeObjItem* group = nullptr;

    // With missingImage set, image 3 is left out of the file while the group still lists it, which
    // gives a group with a dangling member.
    explicit IconFixture(bool missingImage = false) {
        PeBuilder b;
        b.Add(3u, 1u, i1).Add(3u, 2u, i2);
        if (!missingImage) b.Add(3u, 3u, i3);
        // Each entry holds width, height, colour count, bits, data size and the id of the image
        // resource. The 8-bit image has 0 as its colour count because 256 does not fit in a byte.
        b.Add(14u, 101u,
              test::MakeGroup(1, {{32, 32, 16, 4, std::uint32_t(i1.size()), 1},
                                  {16, 16, 16, 4, std::uint32_t(i2.size()), 2},
                                  {48, 48, 0, 8, std::uint32_t(i3.size()), 3}}));
        image = std::make_unique<tExeImage>(dir.Write("icons.exe", b.Build()));
        // Item(0) is the group type although the images were added first: in a PE file the image
        // type 3 is not listed at the top level.
        group = image->GetResources()->Item(0)->Child(0);
    }
};

TEST(IconFileImage, GroupBecomesMultiImageIcon) {
    IconFixture f;
    Bytes file = f.group->FileImage();
    ByteView v = ViewOf(file);
    ASSERT_EQ(v.U16(2), 1);
    ASSERT_EQ(v.U16(4), 3);
    // A directory entry takes 16 bytes and keeps its image's file offset at byte 12 and its size
    // at byte 8. The images follow the directory without gaps, in group order, so each offset is
    // the previous one plus the previous size.
    EXPECT_EQ(v.U32(6 + 12), 54u);  // the first image starts after 6 + 3 x 16 bytes
    EXPECT_EQ(v.U32(6 + 16 + 12), 54u + f.i1.size());
    EXPECT_EQ(v.U32(6 + 32 + 12), 54u + f.i1.size() + f.i2.size());
    EXPECT_EQ(v.U8(6 + 32), 48);
    EXPECT_EQ(v.U32(6 + 32 + 8), f.i3.size());
    EXPECT_EQ(file.size(), 54u + f.i1.size() + f.i2.size() + f.i3.size());
    EXPECT_TRUE(std::equal(f.i3.begin(), f.i3.end(), file.end() - static_cast<long>(f.i3.size())));

    // A single member becomes a one-image file with its entry's figures.
    Bytes one = f.group->Child(1)->FileImage();
    ByteView o = ViewOf(one);
    EXPECT_EQ(o.U16(4), 1);
    EXPECT_EQ(o.U8(6), 16);
    EXPECT_EQ(o.U8(8), 16);
    // With a single entry the image starts at 6 + 16 = 22, so the offset is computed anew and not
    // taken from the group's file.
    EXPECT_EQ(o.U32(6 + 12), 22u);
    EXPECT_EQ(one.size(), 22 + f.i2.size());
}

// The group's list and its file treat a missing image differently: the list just shows the two
// images that exist, while FileImage throws instead of writing an icon file with fewer images.
TEST(IconFileImage, MissingMemberAndOrphanImageFail) {
    IconFixture f(true);
    EXPECT_EQ(f.group->GetList()->Count(), 2);
    EXPECT_THROW(f.group->FileImage(), eExeError);

    // An image no group has reached cannot become a file.
    TempDir dir;
    // An NE file lists its icon images at the top level, so an image can be reached here without
    // going through a group.
    test::NeBuilder ne;
    ne.Add(3u, 1u, test::MakeIconImage(16, 16, 4));
    tExeImage image(dir.Write("orphan.exe", ne.Build()));
    tExeObjItem* entry = image.GetResources()->Item(0)->Child(0);
    // The name is still the bare id, since no group has supplied the size and colours that the
    // usual text and the directory entry are made from.
    EXPECT_EQ(entry->GetName(), "1");
    EXPECT_THROW(entry->FileImage(), eExeError);
}

TEST(IconFileImage, GroupsOf256EntriesAreDamaged) {
    TempDir dir;
    Bytes icon = test::MakeIconImage(16, 16, 4);
    // All 256 entries point at the same valid image, so the number of entries is the only thing
    // that can make this group count as damaged.
    std::vector<test::GroupEntry> many(256, {16, 16, 16, 4, std::uint32_t(icon.size()), 1});
    PeBuilder b;
    b.Add(3u, 1u, icon)
        .Add(14u, 1u, test::MakeGroup(1, many))
        .Add(14u, 2u, test::MakeGroup(1, {{16, 16, 16, 4, std::uint32_t(icon.size()), 1}}));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tExeObjList* groups = image.GetResources()->Item(0)->GetList();
    // This call must come first. Asking the oversized group is what marks the icon groups of this
    // image object as damaged, and the next check depends on that mark.
    EXPECT_EQ(groups->Item(0)->GetList()->Count(), 0);
    // Every group asked afterwards in the same file is taken as damaged too...
    EXPECT_EQ(groups->Item(1)->GetList()->Count(), 0);
    EXPECT_THROW(groups->Item(1)->FileImage(), eExeError);
    // ...but the next file starts clean.
    tExeImage again(dir.Write("y.exe", b.Build()));
    // The second group is asked here without touching the first. It then shows its one image, so
    // the mark belongs to the tExeImage object and is not shared between files.
    EXPECT_EQ(again.GetResources()->Item(0)->GetList()->Item(1)->GetList()->Count(), 1);
}

// A cursor resource begins with two words for the hot spot, ahead of the DIB. In a .CUR file those
// words move into the directory entry at bytes 10 and 12, and the image data starts with the DIB
// itself.
TEST(CursorFileImage, HotSpotAndHalfHeight) {
    TempDir dir;
    ByteWriter img;
    img.U16(5).U16(9);  // hot spot
    Bytes bits = test::MakeIconImage(32, 32, 1);
    img.Bytes(ViewOf(bits));
    Bytes cursor = img.Take();
    PeBuilder b;
    // The group states the height as 64, double the visible height, and a size that includes the 4
    // hot spot bytes. The name and the file must show 32, and the file must give the size without
    // those 4 bytes.
    b.Add(1u, 1u, cursor).Add(12u, 32512u, test::MakeGroup(2, {{32, 64, 0, 1, std::uint32_t(cursor.size()), 1}}));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tExeObjItem* group = image.GetResources()->Item(0)->Child(0);
    EXPECT_NE(dynamic_cast<tCursorResource*>(group), nullptr);
    ASSERT_EQ(group->GetList()->Count(), 1);
    EXPECT_EQ(group->Child(0)->GetName(), "32 X 32 1 Bit(s)");

    // The group has one member, so the file of the member and the file of the whole group must
    // have the same layout.
    for (Bytes file : {group->Child(0)->FileImage(), group->FileImage()}) {
        ByteView v = ViewOf(file);
        EXPECT_EQ(v.U16(2), 2);
        EXPECT_EQ(v.U16(4), 1);
        EXPECT_EQ(v.U8(6), 32);
        EXPECT_EQ(v.U8(7), 32);
        EXPECT_EQ(v.U16(10), 5);
        EXPECT_EQ(v.U16(12), 9);
        EXPECT_EQ(v.U32(14), bits.size());
        EXPECT_EQ(v.U32(18), 22u);
        ASSERT_EQ(file.size(), 22 + bits.size());
        EXPECT_TRUE(std::equal(bits.begin(), bits.end(), file.begin() + 22));
    }
}

TEST(StringLines, PeTableNumbersAndUtf8) {
    TempDir dir;
    PeBuilder b;
    // A string table resource holds 16 slots, and slot s of table n has the number (n - 1) x 16 +
    // s. "Close" in slot 5 of table 2 is therefore 16 + 5 = 21. Empty slots take up a number but
    // give no line.
    b.Add(6u, 2u, test::MakeStringTable({"Open", "", "", "", "", "Close"}))
        .Add(6u, 1u, test::MakeStringTable({"", "Gr\xC3\xBC\xC3\x9F \"quoted\""}));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tExeObjList* tables = image.GetResources()->Item(0)->GetList();
    // The old entry shows that AssignTo replaces the list's contents and does not append to them.
    tStrings lines{"stale"};
    // Table 2 was added first but is Item(1), because the directory is ordered by id.
    Res(tables->Item(1))->AssignTo(lines);
    EXPECT_EQ(lines, (tStrings{"16,  \"Open\"", "21,  \"Close\""}));
    Res(tables->Item(0))->AssignTo(lines);
    EXPECT_EQ(lines, (tStrings{"1,  \"Gr\xC3\xBC\xC3\x9F \"quoted\"\""}));
}

TEST(StringLines, NulCharactersAreKeptAndACutTableKeepsWhatCameBefore) {
    TempDir dir;
    // The length is given explicitly, since building the string from the literal alone would stop
    // at the NUL.
    const std::string withNul("a\0b", 3);
    // PE and NE alike: a text with a NUL in it is one whole line.
    Bytes pe = test::MakeStringTable({"x", withNul});
    Bytes ne = test::MakeStringTable({"x", withNul}, false);
    // The count of the third slot promises 5 characters; 2 are there.
    Bytes cut = test::MakeStringTable({"One", "Two", "Three"});
    // Each text is a 2-byte count followed by 2 bytes per character. The cut keeps "One" and "Two"
    // at 8 bytes each, then the count of "Three" and 2 of its characters, 22 bytes in all.
    cut.resize(2 + 6 + 2 + 6 + 2 + 4);
    PeBuilder b;
    b.Add(6u, 1u, pe).Add(6u, 2u, cut);
    tExeImage peImage(dir.Write("x.exe", b.Build()));
    tExeImage neImage(dir.Write("x16.exe", test::NeBuilder().Add(6u, 1u, ne).Build()));
    tStrings lines;
    Res(peImage.GetResources()->Item(0)->Child(0))->AssignTo(lines);
    EXPECT_EQ(lines, (tStrings{"0,  \"x\"", "1,  \"" + withNul + "\""}));
    Res(neImage.GetResources()->Item(0)->Child(0))->AssignTo(lines);
    EXPECT_EQ(lines, (tStrings{"0,  \"x\"", "1,  \"" + withNul + "\""}));
    // The incomplete third text is dropped without an exception, and the two complete ones keep
    // their numbers.
    Res(peImage.GetResources()->Item(0)->Child(1))->AssignTo(lines);
    EXPECT_EQ(lines, (tStrings{"16,  \"One\"", "17,  \"Two\""}));
}

TEST(MenuLines, NestedPopupsSeparatorsAndEnds) {
    using test::MenuItem;
    // Flag 0x10 opens a pop-up and 0x80 marks the last item of a level, so 0x90 is a pop-up that
    // is itself last. An item with no flags, id or text is a separator.
    std::vector<MenuItem> menu = {
        {0x10, 0, "&File"}, {0, 100, "&Open"}, {0, 0, ""}, {0x80, 101, "E&xit"},
        {0x90, 0, "&Help"}, {0x80, 200, "&About"},
    };
    // Six items give eight lines, because each pop-up adds an ENDPOPUP after its last item, and
    // the indent grows by two spaces per level.
    tStrings expected = {
        "POPUP \"&File\"", "  MENUITEM \"&Open\",  100", "  MENUITEM SEPARATOR", "  MENUITEM \"E&xit\",  101",
        "ENDPOPUP",        "POPUP \"&Help\"",            "  MENUITEM \"&About\",  200", "ENDPOPUP",
    };
    // Nested: a pop-up that is the last item of its level closes two levels.
    std::vector<MenuItem> nested = {
        {0x10, 0, "A"}, {0, 1, "a1"}, {0x90, 0, "B"}, {0x80, 2, "b1"}, {0x90, 0, ""}, {0x80, 65535, "c1"},
    };
    // "b1" ends the level of B, and B was the last item of A, so two ENDPOPUP lines follow it. The
    // next item is a pop-up with an empty text, which is printed with the separator's words after
    // POPUP. Its child shows that an id of 65535 is printed unsigned.
    tStrings nestedLines = {
        "POPUP \"A\"", "  MENUITEM \"a1\",  1", "  POPUP \"B\"", "    MENUITEM \"b1\",  2", "  ENDPOPUP",
        "ENDPOPUP",    "POPUP MENUITEM SEPARATOR", "  MENUITEM \"c1\",  65535", "ENDPOPUP",
    };
    TempDir dir;
    // The same menus are stored once in PE form and once in NE form, and both must give identical
    // lines.
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "PE" : "NE");
        Bytes file;
        if (wide) {
            file = PeBuilder().Add(4u, 1u, test::MakeMenu(menu)).Add(4u, 2u, test::MakeMenu(nested)).Build();
        } else {
            test::NeBuilder ne;
            ne.Add(4u, 1u, test::MakeMenu(menu, false)).Add(4u, 2u, test::MakeMenu(nested, false));
            file = ne.Build();
        }
        tExeImage image(dir.Write("m.exe", file));
        tExeObjList* menus = image.GetResources()->Item(0)->GetList();
        tStrings lines;
        Res(menus->Item(0))->AssignTo(lines);
        EXPECT_EQ(lines, expected);
        Res(menus->Item(1))->AssignTo(lines);
        EXPECT_EQ(lines, nestedLines);
    }
}

TEST(MenuLines, ExtendedTemplatesRenderLikeClassicOnes) {
    using test::MenuExItem;
    // The fields are type, id, flags and text. Here 0x01 marks a pop-up and 0x80 the last item,
    // unlike the classic flags, and a separator is recognised by type 0x800. "one" closes only
    // Recent, because Recent is not flagged as last in File.
    Bytes menu = test::MakeMenuEx({
        {0, 0, 0x01, "&File"},
        {0, 100, 0, "&Open"},
        {0x800, 0, 0, ""},
        {0, 0, 0x01, "&Recent"},
        {0, 110, 0x80, "one"},
        {0, 101, 0x80, "E&xit"},  // an item after a pop-up, last of File
        {0, 0, 0x81, "&Help"},
        {0, 0, 0x80, "&About"},  // no id
    });
    TempDir dir;
    Bytes truncated(menu.begin(), menu.begin() + 30);
    Bytes version2 = menu;
    // Changes the low byte of the version word at the start of the template, while the items
    // behind it stay valid.
    version2[0] = 2;
    tExeImage image(dir.Write("m.exe", PeBuilder()
                                           .Add(4u, 1u, menu)
                                           .Add(4u, 2u, truncated)
                                           .Add(4u, 3u, version2)
                                           .Build()));
    tExeObjList* menus = image.GetResources()->Item(0)->GetList();
    tStrings lines;
    Res(menus->Item(0))->AssignTo(lines);
    EXPECT_EQ(lines, (tStrings{"POPUP \"&File\"", "  MENUITEM \"&Open\",  100", "  MENUITEM SEPARATOR",
                               "  POPUP \"&Recent\"", "    MENUITEM \"one\",  110", "  ENDPOPUP",
                               "  MENUITEM \"E&xit\",  101", "ENDPOPUP", "POPUP \"&Help\"",
                               "  MENUITEM \"&About\",  0", "ENDPOPUP"}));
    // A menu that is cut short throws, unlike a cut string table, which returns the texts read so
    // far.
    EXPECT_THROW(Res(menus->Item(1))->AssignTo(lines), eExeError);
    // Written as try and catch because the message is checked too; FAIL is reached only if nothing
    // was thrown.
    try {
        Res(menus->Item(2))->AssignTo(lines);
        FAIL();
    } catch (const eExeError& e) {
        EXPECT_STREQ(e.what(), "Unknown menu template version 2");
    }
}

TEST(Conversions, UnsupportedTargetsRaiseConversionErrors) {
    TempDir dir;
    // Type 10 is raw data without a text form. The failure must be eConvertError, so that a caller
    // can tell it from a damaged file.
    tExeImage image(dir.Write("x.exe", PeBuilder().Add(10u, 1u, Bytes{1, 2, 3}).Build()));
    tStrings lines;
    EXPECT_THROW(Res(image.GetResources()->Item(0)->Child(0))->AssignTo(lines), eConvertError);
}

}  // namespace
}  // namespace trovex
