// Real Windows executables shipped by Debian packages (python3-distlib's
// launchers, NSIS stubs, Wine's NE fonts): the whole tree reads without an
// error and the icon files come out as standard readers expect.
#include <gtest/gtest.h>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/VersionResource.h"
#include "tests/support/Command.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::RealExecutable;

// Opens installed Windows executables and reads every resource they hold, so that layouts the
// synthetic builders do not produce are covered too. Walk goes through a tree depth first and
// gathers node count, error count and icon groups in a Walked, which the tests then compare with
// known figures. One test also hands an extracted icon to an outside tool, and another compares
// two ways of reading a version resource. A test is skipped when a file it needs is not installed.
struct Walked {
    int nodes = 0;
    int errors = 0;
    std::vector<tExeObjItem*> iconGroups;
};

// Adds to w and never resets it, so each tree needs a fresh Walked. An item that fails is reported
// and counted, and the walk goes on with its siblings.
void Walk(tExeObjList* list, Walked& w) {
    for (tExeObjItem* item : list->GetItems()) {
        ++w.nodes;
        try {
            // The results of these two calls are dropped; they are made to see whether they throw.
            // If one does, the item is neither recorded as an icon group nor descended into.
            item->GetName();
            item->FileImage();
            if (dynamic_cast<tIconResource*>(item)) w.iconGroups.push_back(item);
            if (item->IsList()) Walk(item->GetList(), w);
        } catch (const std::exception& e) {
            ADD_FAILURE() << item->GetName() << ": " << e.what();
            ++w.errors;
        }
    }
}

TEST(RealExecutables, LaunchersReadCleanly) {
    struct Case {
        const char* path;
        bool wide;
        int iconImages;
    } cases[] = {
        {"/usr/lib/python3/dist-packages/distlib/w32.exe", false, 7},
        {"/usr/lib/python3/dist-packages/distlib/w64.exe", true, 7},
        {"/usr/lib/python3/dist-packages/distlib/t64.exe", true, 7},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        std::string path = RealExecutable(c.path);
        // The skip leaves the whole test, so the first launcher that is missing also ends the
        // checks for those after it.
        if (path.empty()) GTEST_SKIP() << c.path << " is not installed (python3-distlib)";
        SCOPED_TRACE(path);
        tExeImage image(path);
        ASSERT_EQ(image.Kind, ImageKind::PE);
        EXPECT_EQ(image.IsPE32Plus(), c.wide);
        Walked w;
        Walk(image.GetResources(), w);
        EXPECT_EQ(w.errors, 0);
        // An ASSERT, because the next line takes element 0.
        ASSERT_EQ(w.iconGroups.size(), 1u);
        tExeObjItem* group = w.iconGroups[0];
        EXPECT_EQ(group->GetList()->Count(), c.iconImages);
        // The section table of 64-bit files is found through the optional
        // header's size.
        tStrings cells;
        std::string text;
        // The last top-level item is the "EXE Objects" branch. Its second child holds the section
        // table, and that child's first row must be the .text section.
        image.ResourceList->GetItems().back()->Child(1)->Child(0)->AssignLVTable(cells, text);
        ASSERT_GE(cells.size(), 6u);
        EXPECT_EQ(cells[0], ".text");
        test::WithTool("icotool", "icoutils", [&] {
            std::string ico = dir.Write("group.ico", group->FileImage());
            // Error output is merged into the captured text, so that the search for "error" below
            // can see it.
            std::string listed = test::RunCommand("icotool -l '" + ico + "' 2>&1");
            int lines = 0;
            // The tool lists one image per line, so the number of line breaks is the number of
            // images it could read.
            for (char ch : listed) lines += ch == '\n';
            EXPECT_EQ(lines, c.iconImages) << listed;
            EXPECT_EQ(listed.find("error"), std::string::npos) << listed;
        });
    }
}

TEST(RealExecutables, NsisStubAndNeFont) {
    std::string stub = RealExecutable("/usr/share/nsis/Stubs/zlib-x86-unicode");
    std::string font = RealExecutable("/usr/share/wine/fonts/coure.fon");
    if (stub.empty() || font.empty()) GTEST_SKIP() << "nsis or fonts-wine is not installed";
    {
        tExeImage image(stub);
        Walked w;
        Walk(image.GetResources(), w);
        EXPECT_EQ(w.errors, 0);
        // Guards against an empty tree, which would also give zero errors.
        EXPECT_GT(w.nodes, 10);
    }
    {
        tExeImage image(font);
        ASSERT_EQ(image.Kind, ImageKind::NE);
        Walked w;
        Walk(image.GetResources(), w);
        EXPECT_EQ(w.errors, 0);
        std::vector<std::string> types;
        for (tExeObjItem* t : image.ResourceList->GetItems()) types.push_back(t->GetName());
        EXPECT_EQ(types, (std::vector<std::string>{"FontDir", "Font", "EXE Objects"}));
        // A font resource begins with its version word (2 or 3).
        auto* fontRes = dynamic_cast<tResourceItem*>(image.ResourceList->Item(1)->Child(0));
        ByteView b = fontRes->Bytes();
        // Makes sure the version word can be read before the next line does so.
        ASSERT_GT(b.Size(), 2u);
        // The version number is in the high byte of the little-endian word, so version 2 reads as
        // 0x200.
        EXPECT_TRUE(b.U16(0) == 0x200 || b.U16(0) == 0x300);
    }
}

}  // namespace
}  // namespace trovex

namespace trovex {
namespace {

// Reads the version twice, through ReadFixedFileVersion by path and through the tree with
// ParseVersionInfo, and requires both to agree. It also fixes the three outcomes of
// ReadFixedFileVersion: true, false without a version resource, and an exception for a damaged
// one.
TEST(VersionResources, FixedPartAndStrings) {
    std::string path = RealExecutable("/usr/lib/python3/dist-packages/distlib/w32.exe");
    if (path.empty()) GTEST_SKIP() << "python3-distlib is not installed";
    std::uint16_t parts[4] = {};
    ASSERT_TRUE(ReadFixedFileVersion(path, parts));
    // The launcher's version resource, as its strings also state it.
    tExeImage image(path);
    tResourceItem* version = nullptr;
    for (tExeObjItem* t : image.GetResources()->GetItems())
        if (t->GetName() == "Version") version = dynamic_cast<tResourceItem*>(t->Child(0));
    ASSERT_NE(version, nullptr);
    tVersionInfo info = ParseVersionInfo(version->Bytes(), true);
    ASSERT_TRUE(info.HasFixed);
    // The four parts run from high to low: parts[0] is the high word of the MS half and parts[3]
    // the low word of the LS half.
    EXPECT_EQ(parts[0], info.FileVersionMS >> 16);
    EXPECT_EQ(parts[3], info.FileVersionLS & 0xFFFF);
    EXPECT_FALSE(info.Strings.empty());
    // Files without a version resource, and damaged ones.
    test::TempDir dir;
    EXPECT_FALSE(ReadFixedFileVersion(dir.Write("none.exe", test::PeBuilder().Add(10u, 1u, test::Bytes{1}).Build()), parts));
    // The first word claims a length of 0x40 bytes, but the resource ends after 8.
    test::Bytes damaged = {0x40, 0x00, 0x34, 0x00, 0x00, 0x00, 'V', 0};
    EXPECT_THROW(ReadFixedFileVersion(dir.Write("bad.exe", test::PeBuilder().Add(16u, 1u, damaged).Build()), parts),
                 eExeError);
}

}  // namespace
}  // namespace trovex
