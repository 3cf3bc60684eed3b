// Damaged and hostile files: every read past the end, every loop and every
// absurd count ends in eExeError, never in a crash or a hang.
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

// Walks the whole tree, writing every file image and converting every item,
// and counts the errors met on the way.
int WalkAll(tExeObjList* list, int depth = 0) {
    int errors = 0;
    std::vector<tExeObjItem*> items;
    try {
        items = list->GetItems();
    } catch (const eExeError&) {
        ++errors;
        items = list->GetItems();
    }
    for (tExeObjItem* item : items) {
        try {
            item->GetName();
            item->GetOffset();
            item->GetSize();
            item->FileImage();
            if (auto* r = dynamic_cast<tResourceItem*>(item)) {
                tStrings lines;
                try {
                    r->AssignTo(lines);
                } catch (const eConvertError&) {
                }
            }
            if (item->IsList()) errors += WalkAll(item->GetList(), depth + 1);
        } catch (const eExeError&) {
            ++errors;
        }
    }
    return errors;
}

Bytes Sample() {
    PeBuilder b;
    Bytes icon = test::MakeIconImage(16, 16, 4);
    b.Add(2u, 1u, test::MakeDib(8, 8, 8))
        .Add(3u, 1u, icon)
        .Add(14u, 1u, test::MakeGroup(1, {{16, 16, 16, 4, std::uint32_t(icon.size()), 1}}))
        .Add(6u, 1u, test::MakeStringTable({"a", "b"}))
        .Add(4u, 1u, test::MakeMenu({{0x80, 1, "x"}}));
    return b.Build();
}

TEST(DamagedFiles, EveryTruncationIsAnErrorOrASmallerTree) {
    TempDir dir;
    Bytes full = Sample();
    // Cut the file at every length: opening never throws; walking the tree
    // gives errors, never a crash (the sanitizer builds check the reads).
    for (std::size_t len = 1; len < full.size(); len += (len < 0x700 ? 1 : 61)) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(len));
        tExeImage image(dir.Write("cut.exe", cut));
        try {
            image.GetResources();
        } catch (const eExeError&) {
        }
        ASSERT_NE(image.ResourceList, nullptr) << len;
        WalkAll(image.ResourceList.get());
        tStrings lines;
        std::string text;
        for (tExeObjItem* h : image.ResourceList->GetItems().back()->GetList()->GetItems()) {
            if (!h->IsList()) continue;
            for (tExeObjItem* n : h->GetList()->GetItems()) {
                try {
                    n->AssignLVValues(lines);
                    n->AssignLVTable(lines, text);
                } catch (const eExeError&) {
                }
            }
        }
    }
}

TEST(DamagedFiles, OffsetsPastTheEndNameWhatWasRead) {
    TempDir dir;
    PeBuilder b;
    b.Add(10u, 1u, Bytes(16, 1));
    Bytes file = b.Build();
    // The data entry of the only resource follows the three directories.
    std::size_t entry = b.RsrcFileOffset + 3 * 24;
    ByteWriter patch(file);
    patch.PatchU32(entry + 4, 0x7FFFFFF0);  // size far beyond the file
    tExeImage image(dir.Write("x.exe", file));
    tExeObjItem* r = image.GetResources()->Item(0)->Child(0);
    try {
        r->FileImage();
        FAIL();
    } catch (const eExeError& e) {
        EXPECT_NE(std::string(e.what()).find("the data of resource \"1\""), std::string::npos) << e.what();
    }
    // An address below the resource section lies outside it.
    patch.PatchU32(entry, 0x10);
    patch.PatchU32(entry + 4, 4);
    tExeImage below(dir.Write("y.exe", file));
    EXPECT_THROW(below.GetResources()->Item(0)->Child(0)->FileImage(), eExeError);
}

TEST(DamagedFiles, DirectoryLoopsAreDetected) {
    TempDir dir;
    PeBuilder b;
    b.Add(10u, 1u, Bytes(4, 1));
    Bytes file = b.Build();
    ByteWriter patch(file);
    // The type's entry points back at the root directory.
    patch.PatchU32(b.RsrcFileOffset + 16 + 4, 0x80000000u);
    tExeImage image(dir.Write("loop.exe", file));
    tExeObjItem* type = image.GetResources()->Item(0);
    EXPECT_THROW(type->GetList(), eExeError);

    // The name's entry points back at the type's directory.
    Bytes file2 = b.Build();
    ByteWriter patch2(file2);
    std::uint32_t typeDir = 24;
    patch2.PatchU32(b.RsrcFileOffset + typeDir + 16 + 4, 0x80000000u | typeDir);
    tExeImage image2(dir.Write("loop2.exe", file2));
    EXPECT_GT(WalkAll(image2.GetResources()), 0);
}

TEST(DamagedFiles, HugeCountsAndShiftsStayBounded) {
    TempDir dir;
    PeBuilder b;
    b.Add(10u, 1u, Bytes(4, 1));
    Bytes file = b.Build();
    ByteWriter patch(file);
    patch.PatchU16(b.RsrcFileOffset + 12, 0xFFFF);
    patch.PatchU16(b.RsrcFileOffset + 14, 0xFFFF);
    tExeImage image(dir.Write("counts.exe", file));
    EXPECT_THROW(image.GetResources(), eExeError);
    EXPECT_EQ(image.ResourceList->GetItems().back()->GetName(), "EXE Objects");

    test::NeBuilder ne;
    ne.Add(10u, 1u, Bytes(4, 1));
    Bytes nefile = ne.Build();
    ByteWriter nepatch(nefile);
    nepatch.PatchU16(ne.ResourceTableOffset, 60000);  // alignment shift
    tExeImage shifted(dir.Write("shift.exe", nefile));
    EXPECT_THROW(shifted.GetResources()->Item(0)->Child(0)->GetSize(), eExeError);
}

TEST(DamagedFiles, TruncatedTextResources) {
    TempDir dir;
    Bytes table = test::MakeStringTable({"Hello"});
    table.resize(5);  // the count of "Hello" promises more than is there
    Bytes menu = test::MakeMenu({{0, 1, "Open"}});
    menu.resize(menu.size() - 2);  // no terminating zero
    tExeImage image(dir.Write("x.exe", PeBuilder().Add(4u, 1u, menu).Add(6u, 1u, table).Build()));
    tStrings lines;
    auto* m = dynamic_cast<tResourceItem*>(image.GetResources()->Item(0)->Child(0));
    auto* s = dynamic_cast<tResourceItem*>(image.GetResources()->Item(1)->Child(0));
    EXPECT_THROW(m->AssignTo(lines), eExeError);
    EXPECT_THROW(s->AssignTo(lines), eExeError);
}

}  // namespace
}  // namespace trovex
