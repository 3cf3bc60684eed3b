// Menus, dialogs, fonts and string tables in a scan.
#include "GrabFixture.h"

namespace trovex {
namespace {

using test::MenuItem;
using test::NeBuilder;
using test::PeBuilder;
using test::ReadFileBytes;
using test::ReadFileText;

// Flag 0x10 marks a pop-up and 0x80 the last item of its level. "&In" therefore closes three
// levels at once: it is the last in "&Zoom", which is the last in "&View", which is the last at
// the top.
TEST_F(GrabTest, MenusInBothTextForms) {
    // &File (&Open, E&xit), then &View holding a pop-up of its own.
    Bytes menu = test::MakeMenu({{0x10, 0, "&File"},
                                 {0, 1, "&Open"},
                                 {0x80, 2, "E&xit"},
                                 {0x10 | 0x80, 0, "&View"},
                                 {0x10 | 0x80, 0, "&Zoom"},
                                 {0x80, 3, "&In"}});
    // In script form only the top-level pop-ups get braces; the nested "&Zoom" keeps the POPUP and
    // ENDPOPUP of the plain form.
    struct Case {
        bool script;
        const char* text;
    } cases[] = {
        {false,
         "POPUP \"&File\"\r\n  MENUITEM \"&Open\",  1\r\n  MENUITEM \"E&xit\",  2\r\nENDPOPUP\r\n"
         "POPUP \"&View\"\r\n  POPUP \"&Zoom\"\r\n    MENUITEM \"&In\",  3\r\n  ENDPOPUP\r\nENDPOPUP\r\n"},
        {true,
         "1 MENU\r\n{\r\nPOPUP \"&File\"\r\n  {\r\n  MENUITEM \"&Open\",  1\r\n  MENUITEM \"E&xit\",  2\r\n  }\r\n\r\n"
         "POPUP \"&View\"\r\n  {\r\n  POPUP \"&Zoom\"\r\n    MENUITEM \"&In\",  3\r\n  ENDPOPUP\r\n  }\r\n\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script ? "script" : "plain");
        s.SaveMnuTxt = c.script;
        // Both cases write 7.MNU. Without the cleanup the second would find the name taken and
        // write 7~001.MNU beside it.
        s.Cleanup = true;
        PeBuilder b;
        // The id 7 shows in the file name only; the script's heading reads "1 MENU" all the same.
        b.Add(4u, 7u, menu);
        ScanFile(Exe("a.exe", b));
        EXPECT_EQ(Files(s.MenuDir), std::vector<std::string>{"7.MNU"});
        EXPECT_EQ(ReadFileText(s.MenuDir + "/7.MNU"), c.text);
        EXPECT_TRUE(Logged("writing " + s.MenuDir + "/7.MNU .."));
    }
}

TEST_F(GrabTest, TheSpecimenMenuInScriptForm) {
    s.SaveMnuTxt = true;
    PeBuilder b;
    b.Add(4u, 1u, test::MakeMenu({{0x10 | 0x80, 0, "&File"}, {0, 1, "&Open"}, {0x80, 2, "E&xit"}}));
    ScanFile(Exe("a.exe", b));
    EXPECT_EQ(ReadFileText(s.MenuDir + "/1.MNU"),
              "1 MENU\r\n{\r\nPOPUP \"&File\"\r\n  {\r\n  MENUITEM \"&Open\",  1\r\n  MENUITEM \"E&xit\",  2\r\n"
              "  }\r\n\r\n}\r\n");
}

TEST_F(GrabTest, DialogsFontsAndMenusShareTheOtherCounters) {
    Bytes dialog(64, 0x41), font(100, 0x42), fontDir(20, 0x43);
    PeBuilder b;
    b.Add(5u, 100u, dialog).Add(5u, std::string("ABOUT.BOX"), dialog);
    b.Add(7u, 1u, fontDir).Add(8u, 1u, font);
    b.Add(4u, 1u, test::MakeMenu({{0x80, 1, "x"}}));
    ScanFile(Exe("a.exe", b));
    ScanFile(Exe("a.exe", b));  // a second scan meets every name again
    // What follows the dot in a resource name gives way to the extension, so ABOUT.BOX becomes
    // ABOUT.DLG. A name already taken gets ~001 before the extension, and the older file stays.
    EXPECT_EQ(Files(s.DlgDir), (std::vector<std::string>{"100.DLG", "100~001.DLG", "ABOUT.DLG", "ABOUT~001.DLG"}));
    EXPECT_EQ(ReadFileBytes(s.DlgDir + "/100~001.DLG"), dialog);
    // The font directory and the font both have id 1 and the same extension, so they already
    // collide within one scan: two names from the first scan, two more from the second.
    EXPECT_EQ(Files(s.FontDir), (std::vector<std::string>{"1.TTF", "1~001.TTF", "1~002.TTF", "1~003.TTF"}));
    EXPECT_EQ(Files(s.MenuDir), (std::vector<std::string>{"1.MNU", "1~001.MNU"}));
    // Within one scan: two dialogs, a font directory, a font and a menu.
    EXPECT_EQ(engine->Stats().OthersFound, 5u);
    // Five and not ten, because the counters start afresh with each scan while the files add up.
    EXPECT_EQ(engine->Stats().OthersSaved, 5u);
    std::vector<Bytes> fonts;
    for (const auto& f : Files(s.FontDir)) fonts.push_back(ReadFileBytes(s.FontDir + "/" + f));
    // Counted by content, since the names do not tell which of the four files came from which
    // resource.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), font), 2);
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), fontDir), 2);
}

TEST_F(GrabTest, DialogSnapshotWithoutRecreationIsLoggedAndTheTemplateKept) {
    s.SaveFrmBmp = true;
    PeBuilder b;
    b.Add(5u, 100u, Bytes(64, 0x41));
    ScanFile(Exe("a.exe", b));
    // The position is kept, not just the presence, because the message must come directly after
    // the line for the template it refers to.
    auto at = std::find(host.Lines.begin(), host.Lines.end(), "writing " + s.DlgDir + "/100.DLG ..");
    ASSERT_NE(at, host.Lines.end());
    ASSERT_NE(at + 1, host.Lines.end());
    EXPECT_EQ(*(at + 1), "Can't re-create this dialog.");
    EXPECT_EQ(Files(s.DlgDir), std::vector<std::string>{"100.DLG"});
}

TEST_F(GrabTest, StringTablesAsText) {
    // Block 2 covers the ids from (2 - 1) * 16 = 16, so slot 0 is string 16, slot 5 is 21 and slot
    // 6 is 22. Empty slots give no line, and a line break inside a string is written as an escape
    // to keep one string per line.
    const std::vector<std::string> slots = {"Open", "", "", "", "", "Close", "Two\r\nlines"};
    NeBuilder ne;
    // NE modules store string tables as byte text and PE modules as UTF-16; the text written must
    // be the same for both.
    ne.Add(6u, 2u, test::MakeStringTable(slots, false));
    PeBuilder pe;
    pe.Add(6u, 2u, test::MakeStringTable(slots));
    const Bytes peFile = pe.Build(), neFile = ne.Build();
    struct Case {
        bool ids;
        const Bytes* file;
        const char* text;
    } cases[] = {
        {true, &peFile, "16,  \"Open\"\r\n21,  \"Close\"\r\n22,  \"Two\\r\\nlines\"\r\n"},
        {false, &peFile, "Open\r\nClose\r\nTwo\\r\\nlines\r\n"},
        {true, &neFile, "16,  \"Open\"\r\n21,  \"Close\"\r\n22,  \"Two\\r\\nlines\"\r\n"},
    };
    s.SrchString = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ids ? "with ids " : "") + (c.file == &peFile ? "PE" : "NE"));
        s.SaveStrID = c.ids;
        s.Cleanup = true;
        ScanFile(Exe("a.exe", *c.file));
        EXPECT_EQ(Files(s.StringDir), std::vector<std::string>{"2.TXT"});
        EXPECT_EQ(ReadFileText(s.StringDir + "/2.TXT"), c.text);
        // The block counts as one resource, however many strings it holds.
        EXPECT_EQ(engine->Stats().OthersSaved, 1u);
    }
}

TEST_F(GrabTest, DamagedMenuLeavesNoFile) {
    PeBuilder b;
    Bytes bad = {7, 0, 0, 0, 0, 0};  // unknown template version
    // The first item is whole and only the second is cut, so the damage shows up after part of the
    // menu has been read. Even then no partial file may be left.
    Bytes cut = test::MakeMenu({{0x10, 0, "&File"}, {0x80, 1, "&Open"}});
    cut.resize(cut.size() - 3);  // text without its end
    b.Add(4u, 1u, bad).Add(4u, 2u, cut).Add(4u, 3u, test::MakeMenu({{0x80, 1, "x"}}));
    ScanFile(Exe("a.exe", b));
    EXPECT_TRUE(Logged(Invalid("1")));
    EXPECT_TRUE(Logged(Invalid("2")));
    EXPECT_EQ(Files(s.MenuDir), std::vector<std::string>{"3.MNU"});
    // Damaged menus count as found but not as saved, and the third menu proves that they do not
    // end the scan.
    EXPECT_EQ(engine->Stats().OthersFound, 3u);
    EXPECT_EQ(engine->Stats().OthersSaved, 1u);
}

}  // namespace
}  // namespace trovex
