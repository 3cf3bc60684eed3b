// Which viewer an item of the object tree gets.
#include <gtest/gtest.h>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/ByteView.h"
#include "tests/support/DialogBuilder.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"
#include "view/ItemPath.h"
#include "view/ViewerChoice.h"

namespace trovex {
namespace {

using test::Bytes;

// A plain literal ends at its first zero byte when it becomes a std::string. Data with zeros
// inside must be passed as a std::string with an explicit length, as the JFIF cases do.
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }
// A RIFF file of `size` bytes holding form type `form`.
Bytes Riff(const char* form, std::size_t size) {
    // The explicit 8 keeps the four zero bytes of the size field, which puts the form type at
    // offset 8. The size field stays zero whatever `size` is.
    Bytes b = Of(std::string("RIFF\0\0\0\0", 8) + form);
    // Pads with zeros, but would also cut: a size below 12 loses part of the form type.
    b.resize(size, 0);
    return b;
}

// Several pairs sit on either side of a limit. "BM" needs at least a third byte, and an AVI needs
// more than 16 bytes. JFIF is found with its four marker bytes in front or without them, but a
// JPEG that starts with the EXIF marker goes to the hex view.
TEST(ViewerByContent, FirstBytesDecide) {
    const struct {
        const char* Name;
        Bytes Data;
        ViewerKind Kind;
    } cases[] = {
        {"bitmap file", Of("BM\x01"), ViewerKind::Bitmap},
        {"two bytes BM", Of("BM"), ViewerKind::Hex},
        {"JFIF", Of(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)), ViewerKind::Jpeg},
        {"JFIF without its marker", Of(std::string("\x00\x10JFIF\x00", 7)), ViewerKind::Jpeg},
        {"EXIF JPEG", Of(std::string("\xFF\xD8\xFF\xE1\x00\x10", 6)), ViewerKind::Hex},
        {"AVI of 17 bytes", Riff("AVI ", 17), ViewerKind::Avi},
        {"AVI of 16 bytes", Riff("AVI ", 16), ViewerKind::Hex},
        {"WAVE", Riff("WAVE", 40), ViewerKind::Hex},
        {"compiled form", Of("TPF0\x06TForm1"), ViewerKind::Form},
        {"text", Of("hello"), ViewerKind::Hex},
        {"nothing", Bytes(), ViewerKind::Hex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewerByContent(ByteView(c.Data.data(), c.Data.size())), c.Kind) << c.Name;
}

// Standard types get their viewer from the type number, so the version item is a Version although
// its 64 bytes are all zero. RCData (10) and the unknown type 130 are judged by their first bytes,
// with the same limits as in the test above.
TEST(ChooseViewer, OwnViewersForStandardTypesContentForTheRest) {
    test::TempDir dir;
    test::PeBuilder b;
    Bytes jpeg = Of(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
    b.Add(6u, 1u, test::MakeStringTable({"BM starts this string"}))
        .Add(10u, std::string("PHOTO"), jpeg)
        .Add(10u, std::string("SHORTRIFF"), Riff("AVI ", 16))
        .Add(10u, std::string("TWOBM"), Of("BM"))
        .Add(10u, std::string("FORM"), Of("TPF0\x06TForm1"))
        .Add(2u, std::string("PIC"), test::MakeDib(4, 4, 8))
        .Add(4u, 1u, test::MakeMenu({{0x80, 1, "&Open"}}))
        .Add(5u, 1u, test::BuildClassicDialog({}))
        .Add(16u, 1u, Bytes(64, 0))
        // 130 keeps 2 in its low seven bits: still no bitmap type.
        .Add(130u, 1u, Of("plain words"));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tResourceList* top = image.GetResources();
    // A path starts with the name the tree shows for the type, or with its number where it has no
    // name, as in "130/1". A path that stops at a folder gets the List viewer.
    const std::pair<const char*, ViewerKind> cases[] = {
        {"String/1", ViewerKind::StringTable},
        {"RCData/PHOTO", ViewerKind::Jpeg},
        {"RCData/SHORTRIFF", ViewerKind::Hex},
        {"RCData/TWOBM", ViewerKind::Hex},
        {"RCData/FORM", ViewerKind::Form},
        {"Bitmap/PIC", ViewerKind::Bitmap},
        {"Menu/1", ViewerKind::Menu},
        {"Dialog/1", ViewerKind::Dialog},
        {"Version/1", ViewerKind::Version},
        {"130/1", ViewerKind::Hex},
        {"RCData", ViewerKind::List},
        {"EXE Objects", ViewerKind::List},
        {"EXE Objects/Headers/DOS Header", ViewerKind::Header},
        {"EXE Objects/Headers/PE Header", ViewerKind::Header},
        {"EXE Objects/Sections/Object Table", ViewerKind::Sections},
    };
    for (auto [path, kind] : cases) {
        tExeObjItem* item = FindItem(*top, path);
        // Has to be an ASSERT, since the next line dereferences the item.
        ASSERT_NE(item, nullptr) << path;
        EXPECT_EQ(ChooseViewer(*item), kind) << path;
    }
}

// A named type's directory entry holds the offset of its name. Whatever the
// low bits of that offset, the type is no standard type: Specimo's named
// "AVI" type must play, wherever its name lies.
TEST(ChooseViewer, NamedTypeIsJudgedByContentAtEveryNameOffset) {
    test::TempDir dir;
    test::PeBuilder b;
    b.Add(std::string("AVI"), std::string("CLIP"), Riff("AVI ", 64));
    Bytes base = b.Build();
    std::uint32_t rsrc = b.RsrcFileOffset;
    // Each of these is also the number of a standard type, so a check that looked only at the low
    // seven bits of the id would take the named type for a cursor, bitmap, icon, menu, dialog,
    // string table or version.
    for (std::uint32_t low : {1u, 2u, 3u, 4u, 5u, 6u, 16u}) {
        // Starts from the unpadded file each time, so that the padding of one round does not add
        // to the next.
        Bytes file = base;
        // Move the type's name to the end of the file, at an offset whose
        // low seven bits are `low`.
        while (((file.size() - rsrc) & 0x7F) != low) file.push_back(0);
        // Offsets in a resource directory count from the start of the resource data, not of the
        // file.
        std::uint32_t offset = static_cast<std::uint32_t>(file.size() - rsrc);
        // A name is stored as a 16-bit length, here 3, followed by UTF-16 letters with no closing
        // zero.
        for (std::uint8_t c : Bytes{3, 0, 'A', 0, 'V', 0, 'I', 0}) file.push_back(c);
        // The top bit marks the id as the offset of a name instead of a number.
        std::uint32_t id = 0x80000000u | offset;
        // The root directory's header takes 16 bytes, so the id of its first entry, the file's
        // only type, starts at rsrc + 16. It is written low byte first.
        for (int i = 0; i < 4; ++i) file[rsrc + 16 + i] = static_cast<std::uint8_t>(id >> (8 * i));

        tExeImage image(dir.Write("named" + std::to_string(low) + ".exe", file));
        tExeObjItem* clip = FindItem(*image.GetResources(), "AVI/CLIP");
        ASSERT_NE(clip, nullptr) << low;
        EXPECT_FALSE(HasNumberedType(static_cast<tResourceItem&>(*clip))) << low;
        EXPECT_EQ(ChooseViewer(*clip), ViewerKind::Avi) << "name at offset " << offset;
    }
}

// Sixteen-bit files must give the same answers: the named type is judged by its content, while the
// numbered type 2 is a bitmap by its number.
TEST(ChooseViewer, NamedTypesOfSixteenBitFilesToo) {
    test::TempDir dir;
    test::NeBuilder b;
    b.Add(std::string("TPF"), std::string("MAIN"), Of("TPF0\x06TForm1"));
    b.Add(2u, 1u, test::MakeDib(4, 4, 4));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tExeObjItem* form = FindItem(*image.GetResources(), "TPF/MAIN");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(HasNumberedType(static_cast<tResourceItem&>(*form)));
    EXPECT_EQ(ChooseViewer(*form), ViewerKind::Form);
    tExeObjItem* bitmap = FindItem(*image.GetResources(), "Bitmap/1");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(HasNumberedType(static_cast<tResourceItem&>(*bitmap)));
    EXPECT_EQ(ChooseViewer(*bitmap), ViewerKind::Bitmap);
}

}  // namespace
}  // namespace trovex
