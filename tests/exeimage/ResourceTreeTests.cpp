// The resource trees of PE and NE files: types, names, ids, data positions.
#include <gtest/gtest.h>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/ByteWriter.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::Bytes;
using test::NeBuilder;
using test::PeBuilder;
using test::Names;
using test::TempDir;

// Builds PE and NE files with chosen resources, opens them and checks the tree that tExeImage
// makes of them: which types are listed and in what order, how items are named, and where their
// data lies. The builders expose the places they wrote to, such as RsrcFileOffset and
// ResourceTableOffset, so that tests can compute expected positions or patch the finished bytes
// before opening the file. The PE and NE trees differ in how they show icon images and in what
// GetOffset means.
tResourceItem* Res(tExeObjItem* item) { return dynamic_cast<tResourceItem*>(item); }

TEST(PeResources, FirstLanguageStandsForTheResource) {
    TempDir dir;
    PeBuilder b;
    // The two languages differ in length and content, so the size of 3 and the bytes 1, 2, 3 both
    // prove that the first stored one was taken.
    b.Add(2u, 100u, Bytes{1, 2, 3}, 0x407).Add(2u, 100u, Bytes{9, 9, 9, 9}, 0x409);
    tExeImage image(dir.Write("x.exe", b.Build()));
    tResourceList* top = image.GetResources();
    ASSERT_EQ(Names(top), (std::vector<std::string>{"Bitmap", "EXE Objects"}));
    tExeObjItem* type = top->Item(0);
    EXPECT_TRUE(type->IsList());
    ASSERT_EQ(Names(type->GetList()), std::vector<std::string>{"100"});
    tResourceItem* bmp = Res(type->Child(0));
    EXPECT_NE(dynamic_cast<tBitMapResource*>(bmp), nullptr);
    EXPECT_FALSE(bmp->IsList());
    EXPECT_EQ(bmp->GetSize(), 3);
    ByteView data = bmp->Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), (Bytes{1, 2, 3}));
    // GetData is a position in the file and GetOffset the virtual address of the same byte: the
    // section's address plus the distance of the data from the section's start in the file.
    EXPECT_EQ(bmp->GetOffset(), b.RsrcVirtualAddress + (bmp->GetData() - b.RsrcFileOffset));
    EXPECT_EQ(bmp->ResType(), 2u);
    EXPECT_EQ(bmp->GetResType(), 2);
    EXPECT_FALSE(bmp->IsTypeLevel());
    EXPECT_TRUE(Res(type)->IsTypeLevel());
}

TEST(PeResources, NamesIdsAndLookupNames) {
    TempDir dir;
    PeBuilder b;
    // 256 and 259 are 0 and 3 in their low byte. They catch code that cuts a type id down to one
    // byte and would take 259 for an icon image.
    b.Add(10u, std::string("LOGO"), Bytes{1})
        .Add(10u, 101u, Bytes{2})
        .Add(17u, 1u, Bytes{3})
        .Add(256u, 1u, Bytes{4})
        .Add(259u, 1u, Bytes{5})
        .Add(std::string("AVI"), std::string("VIDEO\xC3\x9C"), Bytes{6});
    tExeImage image(dir.Write("x.exe", b.Build()));
    tResourceList* top = image.GetResources();
    // Named types come first in the directory, then ids in order.
    ASSERT_EQ(Names(top), (std::vector<std::string>{"AVI", "RCData", "17", "256", "259", "EXE Objects"}));
    tExeObjList* rcdata = top->Item(1)->GetList();
    ASSERT_EQ(Names(rcdata), (std::vector<std::string>{"LOGO", "101"}));
    // The lookup name is what identifies the resource again: a string name as it is, an id as "#"
    // and its number. A type with a known name uses that name, and an unknown one such as 17 uses
    // the "#" form.
    EXPECT_EQ(Res(rcdata->Item(0))->ResourceLookupName(), "LOGO");
    EXPECT_EQ(Res(rcdata->Item(1))->ResourceLookupName(), "#101");
    EXPECT_EQ(Res(top->Item(1))->ResourceLookupName(), "RCData");
    EXPECT_EQ(Res(top->Item(2))->ResourceLookupName(), "#17");
    // Items 2 to 4 are the types 17, 256 and 259. The exact typeid comparison requires the plain
    // base class, which a dynamic_cast would not prove, and GetResType gives 0 for them.
    for (int i : {2, 3, 4}) {
        tExeObjItem* leaf = top->Item(i)->Child(0);
        EXPECT_EQ(typeid(*leaf), typeid(tResourceItem)) << i;
        EXPECT_EQ(Res(leaf)->GetResType(), 0);
    }
    // 259 is not taken for the icon images' type 3.
    EXPECT_EQ(image.IconImagesType, nullptr);
    tExeObjItem* avi = top->Item(0);
    EXPECT_EQ(Names(avi->GetList()), std::vector<std::string>{"VIDEO\xC3\x9C"});
    // The high bit marks a type that is identified by a string and not by a number; a leaf reports
    // the type it belongs to.
    EXPECT_EQ(Res(avi->Child(0))->ResType() & 0x80000000u, 0x80000000u);
}

TEST(PeResources, IconImagesAreReachedOnlyThroughTheirGroups) {
    TempDir dir;
    Bytes i1 = test::MakeIconImage(32, 32, 4), i2 = test::MakeIconImage(16, 16, 4), i3 = test::MakeIconImage(48, 48, 8);
    PeBuilder b;
    b.Add(3u, 1u, i1).Add(3u, 2u, i2).Add(3u, 3u, i3);
    b.Add(14u, 101u,
          test::MakeGroup(1, {{32, 32, 16, 4, std::uint32_t(i1.size()), 1},
                              {16, 16, 16, 4, std::uint32_t(i2.size()), 2},
                              {48, 48, 0, 8, std::uint32_t(i3.size()), 3}}));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tResourceList* top = image.GetResources();
    // The image type 3 is missing from the top level, but it stays reachable through
    // IconImagesType, where the groups' images are kept.
    ASSERT_EQ(Names(top), (std::vector<std::string>{"Icon", "EXE Objects"}));
    ASSERT_NE(image.IconImagesType, nullptr);
    tExeObjItem* group = top->Item(0)->Child(0);
    EXPECT_NE(dynamic_cast<tIconResource*>(group), nullptr);
    EXPECT_TRUE(group->IsList());
    EXPECT_EQ(Names(group->GetList()),
              (std::vector<std::string>{"32 X 32 16 Colors", "16 X 16 16 Colors", "48 X 48 0 Colors"}));
    // As every list node, the group shows its sub-directory's place in the
    // resource directory and no size; its file image still comes from its
    // data, the group directory of 3 entries.
    std::uint32_t entryOffset = image.View().U32(Res(group)->PEEntry + 4);
    ASSERT_TRUE(entryOffset & 0x80000000u);
    EXPECT_EQ(group->GetOffset(), entryOffset & 0x7FFFFFFFu);
    EXPECT_EQ(group->GetSize(), -1);
    // The word at byte 4 of the group data is its entry count, which shows that GetData points at
    // the group directory although GetOffset does not.
    EXPECT_EQ(image.View().U16(group->GetData() + 4), 3u);
    EXPECT_EQ(group->FileImage().size(), 6 + 3 * 16 + i1.size() + i2.size() + i3.size());
}

TEST(PeResources, DataBeforeTheResourceSectionIsReadWhereItLies) {
    // Packed files keep some resources (manifests, most often) in the
    // packer's section, below the resource section's address.
    TempDir dir;
    PeBuilder b;
    b.ExtraSections = {".packed"};
    b.Add(24u, 1u, Bytes(8, 0xEE));
    Bytes file = b.Build();
    // The only data entry follows the three directories; point it 0x100
    // bytes below the section, into the packer's section, and put the
    // manifest there.
    std::size_t entry = b.RsrcFileOffset + 3 * 24;
    const std::string manifest = "<assembly/>";
    // The patches change the bytes of file itself, which is why file is written out again after
    // the second patch below.
    ByteWriter patch(file);
    // Three directories of 16 bytes with one 8-byte entry each come first, hence 3 x 24. The data
    // entry begins with the virtual address, followed by the size.
    patch.PatchU32(entry, b.RsrcVirtualAddress - 0x100);
    patch.PatchU32(entry + 4, static_cast<std::uint32_t>(manifest.size()));
    // The file position is found with the same distance as the address: 0x100 below the section in
    // memory is taken as 0x100 below it in the file.
    std::copy(manifest.begin(), manifest.end(), file.begin() + b.RsrcFileOffset - 0x100);
    tExeImage image(dir.Write("packed.exe", file));
    tResourceItem* item = Res(image.GetResources()->Item(0)->Child(0));
    EXPECT_EQ(item->GetData(), b.RsrcFileOffset - 0x100);
    Bytes bytes = item->FileImage();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), manifest);

    // An address that would put the data before the file's first byte.
    patch.PatchU32(entry, b.RsrcVirtualAddress - b.RsrcFileOffset - 1);
    tExeImage before(dir.Write("before.exe", file));
    // The patched address works out to file position -1. The tree is still built, and the error
    // comes only when the data is read.
    try {
        Res(before.GetResources()->Item(0)->Child(0))->FileImage();
        FAIL() << "read before the file";
    } catch (const eExeError& e) {
        EXPECT_EQ(std::string(e.what()), "the data of resource \"1\" lies before the start of the file");
    }
}

TEST(NeResources, TypesNamesAndPositions) {
    TempDir dir;
    NeBuilder b;
    b.Shift = 4;
    Bytes icon = test::MakeIconImage(32, 32, 4);
    b.Add(3u, 1u, icon);
    b.Add(14u, 7u, test::MakeGroup(1, {{32, 32, 16, 4, std::uint32_t(icon.size()), 1}}));
    b.Add(20u, 5u, Bytes(32, 0xAB));
    b.Add(std::string("MYTYPE"), std::string("MYNAME"), Bytes{1, 2});
    b.Add(6u, 2u, test::MakeStringTable({"Open", "", "", "", "", "Close"}, false));
    tExeImage image(dir.Write("x.exe", b.Build()));
    ASSERT_EQ(image.Kind, ImageKind::NE);
    tResourceList* top = image.GetResources();
    // NE types keep the order in which they are stored, so String (6) comes after 20 and MYTYPE; a
    // PE directory would sort them.
    ASSERT_EQ(Names(top),
              (std::vector<std::string>{"IconEntry", "Icon", "20", "MYTYPE", "String", "EXE Objects"}));
    // Unlike in a PE file, the icon images are an ordinary top-level type here, and IconImagesType
    // points at that same item.
    EXPECT_EQ(image.IconImagesType, top->Item(0));
    EXPECT_TRUE(top->Item(0)->IsList());
    // Size texts once a group was asked.
    EXPECT_EQ(Names(top->Item(1)->Child(0)->GetList()), std::vector<std::string>{"32 X 32 16 Colors"});
    // Depends on the line above: until its group has been asked for its list, an image is named by
    // its id only.
    EXPECT_EQ(top->Item(0)->Child(0)->GetName(), "32 X 32 16 Colors");
    tExeObjItem* custom = top->Item(2)->Child(0);
    EXPECT_EQ(custom->GetName(), "5");
    EXPECT_EQ(custom->GetSize(), 32);
    // With a shift of 4, data positions are stored in units of 16 bytes, so data can start only at
    // multiples of 16.
    EXPECT_EQ(custom->GetData() % 16, 0u);
    // A type's size is that of its records in the resource table: an 8-byte type header and 12
    // bytes for each resource, here one.
    EXPECT_EQ(top->Item(2)->GetSize(), 8 + 12);
    EXPECT_EQ(top->Item(3)->Child(0)->GetName(), "MYNAME");
    EXPECT_EQ(Res(top->Item(3)->Child(0))->ResType(), Res(top->Item(3))->ResourceId() | 0);
    tStrings lines;
    Res(top->Item(4)->Child(0))->AssignTo(lines);
    EXPECT_EQ(lines, (tStrings{"16,  \"Open\"", "21,  \"Close\""}));
}

TEST(NeResources, ShiftedOffsetsAndNoResources) {
    TempDir dir;
    NeBuilder b;
    b.Add(10u, 1u, Bytes(32, 1));
    Bytes file = b.Build();
    // Point the resource at data offset 5, length 2 (units of 16 bytes).
    std::size_t rec = b.ResourceTableOffset + 2 + 8;
    // The record begins with two little-endian words, offset and length, both in units. Offset 5
    // becomes 5 x 16 = 80 and length 2 becomes 32 bytes. The record is found after the table's
    // 2-byte shift count and the 8-byte type header.
    file[rec] = 5;
    file[rec + 1] = 0;
    file[rec + 2] = 2;
    file[rec + 3] = 0;
    tExeImage image(dir.Write("x.exe", file));
    tExeObjItem* r = image.GetResources()->Item(0)->Child(0);
    EXPECT_EQ(r->GetData(), 80u);
    EXPECT_EQ(r->GetSize(), 32);
    // For an NE resource, GetOffset is the file position of its table record, not an address of
    // the data as in a PE file.
    EXPECT_EQ(r->GetOffset(), static_cast<std::int64_t>(rec));

    NeBuilder none;
    none.Add(10u, 1u, Bytes(4, 1));
    // Without a resource table the tree still has the "EXE Objects" branch, so an empty result is
    // a list of one item.
    none.NoResources = true;
    tExeImage empty(dir.Write("none.exe", none.Build()));
    EXPECT_EQ(Names(empty.GetResources()), std::vector<std::string>{"EXE Objects"});
}

}  // namespace
}  // namespace trovex
