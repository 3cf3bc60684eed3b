// The browser's save command: the dialog it prepares for the page on show,
// the item and name it proposes, and the files it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>

#include "BrowserFixture.h"
#include "browser/TfrmResBrow.h"
#include "exeimage/ExeImage.h"
#include "widgets/ClipDisplay.h"
#include "platform/Pictures.h"
#include "tests/support/ExeBuilder.h"
#include "view/SaveRules.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;

// What the save dialog was prepared with.
struct DialogSeen {
    QString Entry;        // the filter entry chosen first
    QString Name;         // the proposed file name
    QString Suffix;       // the extension a bare name gets
    QString Folder;
    int Entries = 0;
};

// Saves the browser's item by answering its dialog with `name` inside
// `folder` (an empty name cancels).
DialogSeen SaveAs(TfrmResBrow& b, const std::string& folder, const QString& name) {
    DialogSeen seen;
    // The handler takes the user's place: it gets the prepared dialog, notes what it offers and
    // returns the full path to save to, or an empty string to cancel. What the dialog proposed is
    // noted before that choice, so a cancelled save still reports it.
    b.SetSaveDialogHandler([&](QFileDialog& d) {
        seen.Entry = d.selectedNameFilter();
        seen.Entries = int(d.nameFilters().size());
        seen.Suffix = d.defaultSuffix();
        seen.Folder = d.directory().absolutePath();
        // This is the object name of the name field in Qt's own file dialog. If no such field is
        // found, Name stays empty and the comparisons with a proposed name fail.
        if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen.Name = edit->text();
        return name.isEmpty() ? QString() : QString::fromStdString(folder + "/") + name;
    });
    b.SaveItem();
    // The handler refers to locals of this function, so it must not stay installed after the
    // return.
    b.SetSaveDialogHandler({});
    return seen;
}

TEST(BrowserSave, DialogPreparedForThePageAndTheShownKind) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = ShownBrowser(specimo);
    // The preselected entry depends on the page in front as well as on the item: String/4096
    // proposes a text file from its text page and a hex dump from the hex view, out of the same
    // three entries.
    const struct {
        const char* Item;
        bool HexTab;
        const char* Entry;
        int Entries;
        const char* Suffix;
    } cases[] = {
        {"String/4096", false, "Text file (*.txt)", 3, "TXT"},
        {"String/4096", true, "Hex dump (*.hex)", 3, "HEX"},
        {"Version/1", false, "Text file (*.txt)", 3, "TXT"},
        {"Bitmap/BITMAP2", false, "Bitmap format (*.bmp)", 7, "BMP"},
        {"RCData/JPEG1", false, "JPEG format (*.jpg)", 7, "JPG"},
        {"Icon/MAINICON/32 X 32 16 Colors", false, "Icons (*.ico)", 7, "ICO"},
        {"Cursor/32762/32 X 32 1 Bit(s)", false, "Cursor (*.cur)", 7, "CUR"},
        {"AVI/VIDEO1", false, "AVI Videoclip (*.avi)", 7, "AVI"},
        {"AVI/VIDEO1", true, "Hex dump (*.hex)", 7, "HEX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        b->TreeView()->setCurrentItem(TreeNode(*b, QString::fromLatin1(c.Item)));
        // The tab is turned after the selection because selecting another item brings that item's
        // own page to the front. This is also why Version/1 is back at the text entry after the
        // hex case before it.
        if (c.HexTab) b->Viewer()->setCurrentIndex(int(TfrmResBrow::Page::HexView));
        DialogSeen seen = SaveAs(*b, f.dir.Path(), QString());
        EXPECT_EQ(seen.Entry, QString::fromLatin1(c.Entry));
        EXPECT_EQ(seen.Entries, c.Entries);
        EXPECT_EQ(seen.Suffix, QString::fromLatin1(c.Suffix));
        // The last part of the path is the proposed name, so an icon image is proposed as "32 X 32
        // 16 Colors" and not under its group's name.
        EXPECT_EQ(seen.Name, QString::fromLatin1(c.Item).section(QLatin1Char('/'), -1));
        // The fixture's folder ends in a slash and the dialog's path does not, so one is added for
        // the comparison.
        EXPECT_EQ(seen.Folder + "/", QString::fromStdString(f.home));
    }
    // Cancelling wrote nothing.
    for (const auto& e : fs::directory_iterator(f.dir.Path()))
        EXPECT_TRUE(e.is_directory() || e.path().filename() == "Trovex.INI") << e.path();
    EXPECT_TRUE(f.prompts.empty());
}

TEST(BrowserSave, ListRowsSaveUnderTheGroupsName) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = ShownBrowser(specimo);
    b->TreeView()->setCurrentItem(TreeNode(*b, QStringLiteral("Icon/MAINICON")));
    // A group shown as a list has nothing to save until one of its rows is current. Saving then
    // ends in the error message, which is why no dialog handler is needed for this call.
    EXPECT_EQ(b->ItemToSave(), nullptr);
    b->SaveItem();
    EXPECT_TRUE(f.Saw(PromptKind::Error, QString::fromLatin1(kNothingToSave)));
    b->ReportView()->setCurrentIndex(b->ListModel()->index(0, 0));
    ASSERT_NE(b->ItemToSave(), nullptr);
    // The list is on the Browser page: raw data, the entry the dialog last had.
    DialogSeen seen = SaveAs(*b, f.dir.Path(), QStringLiteral("main.bin"));
    EXPECT_EQ(seen.Name, QStringLiteral("MAINICON"));
    EXPECT_EQ(seen.Entries, 2);
    std::vector<std::uint8_t> ico = ReadFileBytes(f.dir / "main.bin");
    ByteView v(ico.data(), ico.size());
    // An icon file opens with a 6-byte header followed by a 16-byte entry for each image, so 22
    // bytes are the least that a file of one image can have. The check also keeps the two reads
    // below within the data.
    ASSERT_TRUE(v.Contains(0, 22));
    EXPECT_EQ(v.U16(2), 1);  // an icon file of one image
    EXPECT_EQ(v.U16(4), 1);
    // The section table, chosen in the tree, saves as its text.
    b->TreeView()->setCurrentItem(TreeNode(*b, QStringLiteral("EXE Objects/Sections/Object Table")));
    EXPECT_TRUE(b->Action("sbtSave")->isEnabled());
    seen = SaveAs(*b, f.dir.Path(), QStringLiteral("sections.txt"));
    EXPECT_EQ(seen.Name, QStringLiteral("Object Table"));
    // The first line is exactly 16 characters long: five for the name, a tab, eight hex digits,
    // and the carriage return with its line feed.
    EXPECT_EQ(ReadFileText(f.dir / "sections.txt").substr(0, 16), ".text\t00001E84\r\n");
}

TEST(BrowserSave, HostileNamesAreProposedAsOneHarmlessName) {
    BrowserFixture f;
    PeBuilder pe;
    pe.Add(10u, std::string("../up/A"), Bytes{'a'}).Add(10u, std::string(".."), Bytes{'b'}).Add(10u, std::string("x\ny"), Bytes{'c'});
    auto b = ShownBrowser(f.dir.Write("names.exe", pe.Build()));
    // Slashes and line breaks turn into underscores while dots within a longer name stay, so
    // "../up/A" becomes ".._up_A". A name of nothing but two dots would still mean the parent
    // folder, so there the dots are replaced too.
    const std::map<QString, QString> proposed = {
        {QStringLiteral("../up/A"), QStringLiteral(".._up_A")},
        {QStringLiteral(".."), QStringLiteral("__")},
        {QStringLiteral("x\ny"), QStringLiteral("x_y")},
    };
    QTreeWidgetItem* type = TreeNode(*b, QStringLiteral("RCData"));
    ASSERT_NE(type, nullptr);
    // All three entries must have reached the tree, or the loop would pass without having tried
    // each name.
    ASSERT_EQ(type->childCount(), 3);
    for (int i = 0; i < type->childCount(); ++i) {
        QTreeWidgetItem* node = type->child(i);
        SCOPED_TRACE(node->text(0).toStdString());
        b->TreeView()->setCurrentItem(node);
        // Looked up first because at() throws for a caption that is not in the table, while this
        // ends the test with a readable failure.
        ASSERT_EQ(proposed.count(node->text(0)), 1u);
        EXPECT_EQ(SaveAs(*b, f.dir.Path(), QString()).Name, proposed.at(node->text(0)));
    }
}

TEST(BrowserSave, ReplacingAsksOnceAndTheNoticeFollowsTheFile) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = ShownBrowser(specimo);
    b->TreeView()->setCurrentItem(TreeNode(*b, QStringLiteral("Bitmap/BITMAP2")));
    std::string old = f.dir.Write("b.bin", "old");
    // First round: the answer No leaves the old content in place, and the question is the only
    // message.
    f.answer = false;
    SaveAs(*b, f.dir.Path(), QStringLiteral("b.bin"));
    EXPECT_EQ(ReadFileText(old), "old");
    ASSERT_EQ(f.prompts.size(), 1u);
    EXPECT_EQ(f.prompts[0].first, PromptKind::YesNo);
    EXPECT_EQ(f.prompts[0].second, QStringLiteral("b.bin already exists.\nDo you want to replace it?"));
    f.answer = true;
    f.prompts.clear();
    SaveAs(*b, f.dir.Path(), QStringLiteral("b.bin"));
    std::vector<std::uint8_t> bmp = ReadFileBytes(old);
    // Decoding proves that a complete bitmap file has taken the place of the three old bytes, not
    // just that something was written.
    EXPECT_EQ(DecodeBmpFile(ByteView(bmp.data(), bmp.size())).Width, 88);
    ASSERT_EQ(f.prompts.size(), 2u);
    // Second round: the question comes first and the kNotOffered message after it, as an addition
    // to the finished save and not a refusal.
    EXPECT_EQ(f.prompts[1].first, PromptKind::Error);
    EXPECT_EQ(f.prompts[1].second, QString::fromLatin1(kNotOffered));
}

TEST(BrowserSave, ClipFramesAsThePanelShowsThemWhileTheWindowWaits) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = ShownBrowser(specimo);
    b->TreeView()->setCurrentItem(TreeNode(*b, QStringLiteral("AVI/VIDEO1")));
    ASSERT_EQ(b->FormatLabel()->text(), QStringLiteral("50 Frames"));
    const QSize panel = b->Display()->size();
    // The exported frames are compared with the panel's size further down, which says something
    // only if the panel has been laid out to a real size.
    ASSERT_GT(panel.width(), 100);
    // The first frame file exists: the one question comes while the export
    // runs, and a file dropped on the window then waits for its end.
    f.dir.Write("out/clip_000.BMP", "old");
    std::string other = f.dir.Write("other.exe", [] {
        PeBuilder pe;
        pe.Add(10u, std::string("ONE"), Bytes{1});
        return pe.Build();
    }());
    // Kept as a mark for the open file: as long as Image() returns this pointer, the browser has
    // not moved on to another one.
    tExeImage* sample = b->Image();
    bool waited = false;
    // Replaces the fixture's handler for this test. It still records the prompt, but also asks for
    // another file in the middle of the export, when closing the sample would take the clip away
    // from under it. The request must leave the image as it is while Saving() holds.
    SetPromptHandler([&](PromptKind kind, const QString& text) {
        f.prompts.emplace_back(kind, text);
        b->OpenFile(QString::fromStdString(other));
        waited = b->Saving() && b->Image() == sample;
        return true;
    });
    SaveAs(*b, f.dir / "out", QStringLiteral("clip.bmp"));
    EXPECT_TRUE(waited);
    ASSERT_EQ(f.prompts.size(), 1u);
    EXPECT_EQ(f.prompts[0].second, QStringLiteral("clip_000.BMP already exists.\nDo you want to replace it?"));
    EXPECT_EQ(b->FormatLabel()->text(), QStringLiteral("50 Frames"));
    // First, middle and last file. The numbers run from 000 to 050, which makes 51 files for a
    // clip labelled with 50 frames, and no 051 may follow. The number is padded to three digits,
    // so 25 gives clip_025.BMP.
    for (int p : {0, 25, 50}) {
        std::vector<std::uint8_t> bmp = ReadFileBytes(f.dir / QStringLiteral("out/clip_%1.BMP").arg(p, 3, 10, QLatin1Char('0')).toStdString());
        Pixmap frame = DecodeBmpFile(ByteView(bmp.data(), bmp.size()));
        // The frames have the size of the panel they were shown in, as the clip is stretched to
        // fill it.
        EXPECT_EQ(frame.Width, panel.width());
        EXPECT_EQ(frame.Height, panel.height());
    }
    EXPECT_FALSE(fs::exists(f.dir / "out/clip_051.BMP"));
    // The file asked for meanwhile is opened once the export has ended.
    QTRY_COMPARE(b->OpenedFile(), QString::fromStdString(other));
}

TEST(BrowserSave, AFrameThatCannotBeWrittenEndsTheExportWithItsError) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = ShownBrowser(specimo);
    b->TreeView()->setCurrentItem(TreeNode(*b, QStringLiteral("AVI/VIDEO1")));
    // A folder where the third frame goes: it is not replaced, writing there
    // fails.
    fs::create_directories(f.dir / "clip_002.JPG");
    SaveAs(*b, f.dir.Path(), QStringLiteral("clip.jpg"));
    // The folder brings up no question about replacing it; the one message is the error from the
    // failed write.
    ASSERT_EQ(f.prompts.size(), 1u);
    EXPECT_EQ(f.prompts[0].first, PromptKind::Error);
    EXPECT_TRUE(f.prompts[0].second.startsWith(QStringLiteral("Cannot create ")));
    EXPECT_TRUE(f.prompts[0].second.contains(QStringLiteral("clip_002.JPG"))) << f.prompts[0].second.toStdString();
    // The frames written before stay; the bar no longer says "please wait".
    EXPECT_TRUE(fs::exists(f.dir / "clip_000.JPG"));
    EXPECT_TRUE(fs::exists(f.dir / "clip_001.JPG"));
    // The export stops at the frame that failed and does not skip it: 000 and 001 are there, 003
    // was never begun.
    EXPECT_FALSE(fs::exists(f.dir / "clip_003.JPG"));
    EXPECT_EQ(b->FormatLabel()->text(), QStringLiteral("50 Frames"));
    EXPECT_FALSE(b->Saving());
}

}  // namespace
}  // namespace trovex::test
