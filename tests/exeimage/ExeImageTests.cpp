// Opening files, kinds and statuses, the header lines and the section table.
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
using test::Names;
using test::TempDir;

// Builds a DOS header of 64 bytes and pads it to `size`. The relocation count lands at offset 6,
// the relocation table's address at 24 (0x18) and the new header's address at 60 (0x3C). A `size`
// below 64 does not shorten the header.
Bytes MzFile(std::uint32_t newHeader, std::uint16_t relocTable, std::uint16_t relocs, std::size_t size,
             const std::string& signature = "") {
    ByteWriter w;
    w.Bytes("MZ").U16(0).U16(0).U16(relocs).Fill(16).U16(relocTable).Fill(34).U32(newHeader);
    // The sizes are unsigned, so the comparison keeps a small `size` from wrapping round to a huge
    // fill.
    w.Fill(size > w.Size() ? size - w.Size() : 0);
    Bytes b = w.Take();
    // Writes only the part of the signature that fits. With the new header at 0x80 and a size of
    // 0x82, "PE" fits exactly and the file ends before the two zero bytes.
    for (std::size_t i = 0; i < signature.size() && newHeader + i < b.size(); ++i)
        b[newHeader + i] = static_cast<std::uint8_t>(signature[i]);
    return b;
}

// Opening never throws for these inputs: the outcome is in Kind and Status, and the tree always
// has its "EXE Objects" node. A file that starts with MZ counts at least as DOS, even when it is
// only four bytes long.
TEST(ExeImageOpen, KindsAndStatuses) {
    TempDir dir;
    // In the relocation case, 17 entries of 4 bytes from 0x40 end at 0x84, beyond the new header
    // at 0x80. The address at 0x3C is then not believed, and the file stays a plain DOS program
    // despite its PE signature.
    struct Case {
        const char* name;
        Bytes bytes;
        ImageKind kind;
        std::uint32_t status;
        int headers;  // children of "Headers", -1: no "Headers" node
    } cases[] = {
        {"empty", {}, ImageKind::None, StatusNoFile, -1},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, ImageKind::None, StatusNotMZ, -1},
        {"short MZ", Bytes{'M', 'Z', 0, 0}, ImageKind::DOS, StatusOk, 1},
        {"new header past the end", MzFile(4096, 0x40, 0, 200), ImageKind::DOS, StatusOk, 1},
        {"relocations run into the new header", MzFile(0x80, 0x40, 17, 0x100, "PE\0\0"), ImageKind::DOS, StatusOk, 1},
        {"unknown signature", MzFile(0x80, 0x40, 0, 0x100, "XY"), ImageKind::DOS, StatusUnknownHeader, 1},
        {"LE", MzFile(0x80, 0x40, 0, 0x100, "LE"), ImageKind::LE, StatusOk, 2},
        {"LX", MzFile(0x80, 0x40, 0, 0x100, "LX"), ImageKind::LX, StatusOk, 2},
        {"PE without zero bytes", MzFile(0x80, 0x40, 0, 0x100, "PEXX"), ImageKind::DOS, StatusUnknownHeader, 1},
        {"PE signature cut by the end", MzFile(0x80, 0x40, 0, 0x82, "PE"), ImageKind::DOS, StatusUnknownHeader, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        tExeImage image(dir.Write(c.name, c.bytes));
        EXPECT_EQ(image.Kind, c.kind);
        EXPECT_EQ(image.Status, c.status);
        tResourceList* top = image.GetResources();
        ASSERT_EQ(Names(top), std::vector<std::string>{"EXE Objects"});
        tExeObjItem* objects = top->Item(0);
        // Without a DOS header "EXE Objects" is empty, so asking for its first child would be
        // wrong here.
        if (c.headers < 0) {
            EXPECT_EQ(objects->GetList()->Count(), 0);
        } else {
            EXPECT_EQ(objects->Child(0)->GetName(), "Headers");
            EXPECT_EQ(objects->Child(0)->GetList()->Count(), c.headers);
        }
    }
    // A missing file and a folder give the same status as the empty file above.
    tExeImage missing(dir / "no such file");
    EXPECT_EQ(missing.Status, StatusNoFile);
    tExeImage folder(dir.Path());
    EXPECT_EQ(folder.Status, StatusNoFile);
}

TEST(ExeImageHeaders, DosHeaderLines) {
    TempDir dir;
    // The new header's address lies beyond the 200 bytes, so the file is plain DOS and its header
    // is listed in the short form.
    tExeImage dos(dir.Write("dos", MzFile(4096, 0x40, 0, 200)));
    tStrings lines;
    // The path runs from "EXE Objects" through "Headers" to the DOS header.
    dos.GetResources()->Item(0)->Child(0)->Child(0)->AssignLVValues(lines);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Magic number=$5A4D");
    EXPECT_EQ(lines[12], "File address of relocation table=$0040");

    tExeImage pe(dir.Write("pe", PeBuilder().Build()));
    tExeObjItem* headers = pe.GetResources()->Item(0)->Child(0);
    lines.clear();
    headers->Child(0)->AssignLVValues(lines);
    // With a new header, five more lines follow the 14: two reserved groups, two OEM fields and
    // the new header's address, which comes last at index 18.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[14], "Reserved 0..3=$0000 $0000 $0000 $0000 ");
    EXPECT_EQ(lines[18], "File address of new exe header=$00000080");
    EXPECT_EQ(headers->Child(1)->GetName(), "PE Header");
    // The node's offset is the same 0x80 that the DOS header's last line shows.
    EXPECT_EQ(headers->Child(1)->GetOffset(), 0x80);
}

TEST(ExeImageHeaders, PEHeaderLinesIn32And64Bits) {
    TempDir dir;
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "PE32+" : "PE32");
        PeBuilder b;
        b.Pe32Plus = wide;
        tExeImage image(dir.Write(wide ? "64" : "32", b.Build()));
        tStrings lines;
        image.GetResources()->Item(0)->Child(0)->Child(1)->AssignLVValues(lines);
        EXPECT_EQ(lines.front(), "Signature=$00004550");
        EXPECT_EQ(lines[1], "--- File Header ---=");
        EXPECT_EQ(lines[2], wide ? "Machine=$8664" : "Machine=$014C");
        // Index 9 follows the signature, the first title and the seven file-header fields.
        EXPECT_EQ(lines[9], "---  NT Header  ---=");
        // Looks lines up by prefix, because the fields after "Base of Data" move up by one in 64
        // bits. A missing line gives an empty string, which the check for that field relies on.
        auto find = [&](const std::string& prefix) {
            for (auto& l : lines)
                if (l.rfind(prefix, 0) == 0) return l;
            return std::string();
        };
        // The field is 8 bytes wide in 64 bits and 4 in 32, so it shows 16 or 8 digits.
        EXPECT_EQ(find("Image Base="), wide ? "Image Base=$0000000140000000" : "Image Base=$00400000");
        EXPECT_EQ(find("Base of Data=").empty(), wide);
        EXPECT_EQ(find("Size of Stack Reserve="),
                  wide ? "Size of Stack Reserve=$0000000000100000" : "Size of Stack Reserve=$00100000");
        EXPECT_EQ(find("--- Interesting RVAs"), "--- Interesting RVAs ---=      RVA / Size");
        // The data directories are read at their real place in both layouts.
        EXPECT_EQ(find("Resources="), "Resources=$00001000/$00000010");
        EXPECT_EQ(lines.back(), "reserved 5=$00000000/$00000000");
        // Signature, two titles, 7 file-header fields, the optional header (28
        // fields in 64 bits, 29 in 32), one more title and 16 directories.
        EXPECT_EQ(lines.size(), wide ? 55u : 56u);
    }
}

TEST(ExeImageSections, TableTextAndCells) {
    TempDir dir;
    // The optional header is longer in 64 bits, so the section table starts at a different place,
    // yet the text must be the same.
    for (bool wide : {false, true}) {
        PeBuilder b;
        b.Pe32Plus = wide;
        b.ExtraSections = {".text", ".data"};
        tExeImage image(dir.Write(wide ? "64" : "32", b.Build()));
        tExeObjItem* sections = image.GetResources()->Item(0)->Child(1);
        ASSERT_EQ(sections->GetName(), "Sections");
        tStrings cells;
        // Starts with old content to show that the call replaces the text and does not append to
        // it.
        std::string text = "old";
        sections->Child(0)->AssignLVTable(cells, text);
        // Three sections of six columns each; the headings appear only in the text.
        EXPECT_EQ(cells.size(), 18u);
        EXPECT_EQ(text,
                  "Name\tVirtSize\tRVA\tPhysSize\tPhysOfs\tFlags\r\n"
                  "-------\t--------\t--------\t--------\t--------\t--------\r\n"
                  ".text\t00000200\t00001000\t00000200\t00000200\t60000020\r\n"
                  ".data\t00000200\t00002000\t00000200\t00000400\t60000020\r\n"
                  ".rsrc\t00000010\t00003000\t00000200\t00000600\t40000040\r\n");
    }
}

// The resources are found by the section's name. In the second file the bitmap is present, but in
// a section called ".data", so no "Bitmap" node appears.
TEST(ExeImageSections, FindSectionIgnoresCaseAndOnlyTakesRsrc) {
    TempDir dir;
    PeBuilder upper;
    upper.ResourceSectionName = ".RSRC";
    upper.Add(2u, 1u, test::MakeDib(4, 4, 24));
    tExeImage a(dir.Write("upper", upper.Build()));
    EXPECT_EQ(Names(a.GetResources()), (std::vector<std::string>{"Bitmap", "EXE Objects"}));

    PeBuilder other;
    other.ResourceSectionName = ".data";
    other.Add(2u, 1u, test::MakeDib(4, 4, 24));
    tExeImage b(dir.Write("other", other.Build()));
    EXPECT_EQ(Names(b.GetResources()), std::vector<std::string>{"EXE Objects"});
}

TEST(ExeImageNodes, LeavesRefuseToBeLists) {
    TempDir dir;
    tExeImage image(dir.Write("pe", PeBuilder().Add(2u, 1u, test::MakeDib(2, 2, 24)).Build()));
    // Index 1, because the "Bitmap" type comes before "EXE Objects" in the tree.
    tExeObjItem* dosHeader = image.GetResources()->Item(1)->Child(0)->Child(0);
    EXPECT_FALSE(dosHeader->IsList());
    // The message is compared as well as the type, so the exception is caught by hand. FAIL() is
    // reached only if nothing was thrown; without it the test would pass silently.
    try {
        dosHeader->GetList();
        FAIL();
    } catch (const eExeError& e) {
        EXPECT_STREQ(e.what(), "ExeObjectItem is not list");
    }
    // Resource items refuse with their own message, so both kinds of leaf are tried.
    tExeObjItem* bitmap = image.GetResources()->Item(0)->Child(0);
    try {
        bitmap->GetList();
        FAIL();
    } catch (const eExeError& e) {
        EXPECT_STREQ(e.what(), "ResourceItem is not a list");
    }
    // Lists are built once.
    EXPECT_EQ(image.GetResources(), image.GetResources());
    // Compares pointers, not contents: the list below a type node must also be the same object on
    // a second call, so pointers into it stay usable.
    EXPECT_EQ(image.GetResources()->Item(0)->GetList(), image.GetResources()->Item(0)->GetList());
}

}  // namespace
}  // namespace trovex
