// Items named by their captions, and the rows of the list and the tables.
#include <gtest/gtest.h>

#include <functional>

#include "Specimo.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"
#include "view/ItemContent.h"
#include "view/ItemPath.h"
#include "view/ItemTables.h"

namespace trovex {
namespace {

using test::Bytes;

// Checks that a path made of captions leads to one item and back again, and that the list rows
// show the numbers of the items they stand for. SplitItemPath cuts a path into captions, FindItem
// walks them down from the top list, and ItemPathOf goes the other way. This helper visits a
// parent before its children, depth first, so that the round trip can be tried on the sample's
// whole tree. Awkward names come from a built executable.
void ForEachItem(tExeObjList& list, const std::function<void(tExeObjItem&)>& f) {
    for (tExeObjItem* item : list.GetItems()) {
        f(*item);
        if (item->IsList()) ForEachItem(*item->GetList(), f);
    }
}

TEST(ItemPath, EscapesAndSiblingNumbers) {
    // A backslash escapes only a slash or another backslash; before the b of "a\\b" it stays as it
    // is. The #2 is not split off here, but left in the caption for the lookup to interpret.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Version/1", {"Version", "1"}},
        {"RCData/A\\/B", {"RCData", "A/B"}},
        {"RCData/back\\\\slash", {"RCData", "back\\slash"}},
        {"Icon/MAIN/32 X 32 16 Colors#2", {"Icon", "MAIN", "32 X 32 16 Colors#2"}},
        {"a\\b", {"a\\b"}},
    };
    for (const auto& [path, parts] : cases) EXPECT_EQ(SplitItemPath(path), parts) << path;
}

TEST(ItemPath, RepeatedCaptionsAndHostileNames) {
    test::TempDir dir;
    test::PeBuilder b;
    // Two images of one size and depth: their captions repeat.
    b.Add(3u, 1u, test::MakeIconImage(16, 16, 4)).Add(3u, 2u, test::MakeIconImage(16, 16, 4));
    // The group lists images 1 and 2 with the same size and depth, which gives two siblings the
    // same caption.
    b.Add(14u, std::string("TWIN"), test::MakeGroup(1, {{16, 16, 16, 4, 296, 1}, {16, 16, 16, 4, 296, 2}}));
    b.Add(10u, std::string("A/B"), Bytes(3, 1)).Add(10u, std::string("x#2"), Bytes(5, 2));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tResourceList& top = *image.GetResources();

    tExeObjItem* first = FindItem(top, "Icon/TWIN/16 X 16 16 Colors");
    tExeObjItem* second = FindItem(top, "Icon/TWIN/16 X 16 16 Colors#2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Numbers count from 1, so #1 and the bare caption mean the same item, and a number past the
    // last twin finds nothing.
    EXPECT_EQ(FindItem(top, "Icon/TWIN/16 X 16 16 Colors#1"), first);
    EXPECT_EQ(FindItem(top, "Icon/TWIN/16 X 16 16 Colors#3"), nullptr);
    EXPECT_EQ(ItemPathOf(top, *second), "Icon/TWIN/16 X 16 16 Colors#2");
    // A caption that ends like a sibling number is taken as it stands.
    ASSERT_NE(FindItem(top, "RCData/x#2"), nullptr);
    // The size tells which item was found: x#2 holds five bytes and A/B three.
    EXPECT_EQ(FindItem(top, "RCData/x#2")->GetSize(), 5);
    ASSERT_NE(FindItem(top, "RCData/A\\/B"), nullptr);
    EXPECT_EQ(ItemPathOf(top, *FindItem(top, "RCData/A\\/B")), "RCData/A\\/B");
    EXPECT_EQ(FindItem(top, "RCData/A/B"), nullptr);
    EXPECT_EQ(FindItem(top, "Nothing"), nullptr);
    // A path that goes on below an item without children gives null.
    EXPECT_EQ(FindItem(top, "RCData/A\\/B/deeper"), nullptr);
}

TEST(ItemPath, EveryItemOfTheSampleFoundByItsPath) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    tExeImage image(specimo);
    tResourceList& top = *image.GetResources();
    int n = 0;
    ForEachItem(top, [&](tExeObjItem& item) {
        ++n;
        std::string path = ItemPathOf(top, item);
        // Addresses are compared, so a twin with the same caption does not pass for the item
        // itself.
        EXPECT_EQ(FindItem(top, path), &item) << path;
    });
    // Guards against a walk that visits almost nothing and so proves nothing.
    EXPECT_GT(n, 40);
}

TEST(ItemTables, ListRowNumbers) {
    // Offsets are padded to seven hex digits and sizes to five: 41664 is A2C0, shown as 000A2C0.
    EXPECT_EQ(OffsetText(41664), "000A2C0 (41664)");
    EXPECT_EQ(SizeText(7232), "01C40 (7232)");
    EXPECT_EQ(SizeText(0), "00000 (0)");
    // A negative size shows its 32-bit pattern in hex and keeps its sign in decimal.
    EXPECT_EQ(SizeText(-1), "FFFFFFFF (-1)");
    // Seven digits is a minimum: an offset beyond 32 bits needs nine and is not cut.
    EXPECT_EQ(OffsetText(0x123456789), "123456789 (4886718345)");
}

TEST(ItemTables, ListRowsAndIconsOfTheSample) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    tExeImage image(specimo);
    tResourceList& top = *image.GetResources();
    ItemContent bitmaps = ReadItemContent(*FindItem(top, "Bitmap"), ViewerKind::List, {});
    ASSERT_EQ(bitmaps.Children.size(), 3u);
    EXPECT_EQ(bitmaps.Children[0].Caption, "BITMAP1");
    tExeObjItem& bitmap1 = *FindItem(top, "Bitmap/BITMAP1");
    EXPECT_EQ(bitmaps.Children[0].Offset, OffsetText(bitmap1.GetOffset()));
    EXPECT_EQ(bitmaps.Children[0].Size, SizeText(bitmap1.GetSize()));
    // Kinds may share an icon: the JPEG resource and the version block both have index 4.
    const std::pair<const char*, int> icons[] = {
        {"Bitmap/BITMAP1", 5}, {"Icon/MAINICON/32 X 32 16 Colors", 3}, {"Cursor/32762/32 X 32 1 Bit(s)", 0},
        {"RCData/JPEG1", 4},   {"Version/1", 4},
    };
    for (auto [path, index] : icons) EXPECT_EQ(ItemIconIndex(*FindItem(top, path)), index) << path;
}

}  // namespace
}  // namespace trovex
