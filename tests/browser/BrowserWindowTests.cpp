// The browser window: opening files, its trees and list, the status bar,
// dropped files, and what it keeps in the settings file.
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QFileSystemModel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "BrowserFixture.h"
#include "browser/HexView.h"
#include "browser/TfrmResBrow.h"
#include "exeimage/ExeImage.h"
#include "platform/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "tests/support/Command.h"
#include "tests/support/ExeBuilder.h"

namespace trovex::test {
namespace {

// The command-line program from the build tree. Its dump of the sample serves as the expected text
// for the browser's tree.
const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

// Returns the window only after waiting for it to become active, because the focus check in
// ListRowsStatusAndSave needs an active window. A gtest ASSERT cannot be used in a function that
// returns a value, so a failed wait is recorded and the window is returned all the same. Callers
// create their BrowserFixture first, so the window is destroyed before it.
std::unique_ptr<TfrmResBrow> Shown(const std::string& startFile = "") {
    auto b = std::make_unique<TfrmResBrow>(QString::fromStdString(startFile));
    b->resize(1000, 700);
    b->show();
    b->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(b.get()));
    return b;
}

bool SaveEnabled(TfrmResBrow& b) { return b.Action("sbtSave")->isEnabled(); }

// Walks down one level per caption and takes the first child whose text matches exactly, so
// {"RCData", "ONE"} finds ONE below RCData. The result is null when a caption is missing or the
// path is empty.
QTreeWidgetItem* Node(TfrmResBrow& b, const QStringList& path) {
    QTreeWidgetItem* node = nullptr;
    for (const QString& caption : path) {
        QTreeWidgetItem* next = nullptr;
        // Top-level items have no parent item, so the first step must ask the tree widget itself
        // and the later steps the node found before.
        int n = node ? node->childCount() : b.TreeView()->topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem* c = node ? node->child(i) : b.TreeView()->topLevelItem(i);
            if (c->text(0) == caption) next = c;
        }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

// An MZ file whose new header carries no known signature.
Bytes UnknownFormat() {
    Bytes b(128, 0);
    b[0] = 'M';
    b[1] = 'Z';
    // Offset 24 of the DOS header holds the position of the relocation table; 0x40 places it right
    // behind the 64-byte header, as in files that have a new header.
    b[24] = 0x40;
    // Offset 60 holds the position of the new header as a little-endian number. The other three
    // bytes stay zero, so it reads 64, which is where "XY" stands in place of a signature.
    b[60] = 64;
    b[64] = 'X';
    b[65] = 'Y';
    return b;
}

TEST(BrowserWindow, SampleTreeShowsWhatDumpPrints) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = Shown(specimo);
    // The fixture's settings do not yet mark the browser's notice as seen, so opening the window
    // shows it exactly once and then stores Info_Brow=1.
    ASSERT_EQ(f.notices, std::vector<QString>{QStringLiteral("Welcome!")});
    EXPECT_NE(f.IniText().find("Info_Brow=1"), std::string::npos);

    int status = -1;
    std::string dump = RunCommand("'" + kCli + "' dump '" + specimo + "'", &status);
    ASSERT_EQ(status, 0);
    std::string expected;
    // Rebuilds the tree's text from the dump. Reading stops at the first line that begins with
    // '['. Of each line before it, the part up to the first tab is kept with its indentation, so a
    // line "  DATA", tab, "40" would add "  DATA". A line without a tab is kept whole.
    for (std::size_t at = 0; at < dump.size() && dump[at] != '[';) {
        std::size_t end = dump.find('\n', at);
        std::string line = dump.substr(at, end - at);
        expected += line.substr(0, line.find('\t')) + "\n";
        at = end + 1;
    }
    EXPECT_EQ(TreeCaptions(*b->TreeView()), expected);
    // The caption shows the path as it is, with the kind of file.
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Browsing %1 (PE)").arg(QString::fromStdString(specimo)));
    // The first node is selected and shown: the list of the clips.
    EXPECT_EQ(b->TreeView()->currentItem(), b->TreeView()->topLevelItem(0));
    EXPECT_EQ(b->CurrentPage(), TfrmResBrow::Page::Browser);
    EXPECT_EQ(b->ListModel()->rowCount(), 1);
    EXPECT_EQ(b->StatusText(0), QStringLiteral(" 1 object(s)"));
    EXPECT_TRUE(f.prompts.empty());
}

// One window opens all the files in turn, so each case also checks that nothing of the previous
// file's tree, caption or message remains.
TEST(BrowserWindow, FilesOfEveryKind) {
    BrowserFixture f;
    PeBuilder pe64;
    pe64.Pe32Plus = true;
    pe64.Add(10u, std::string("DATA"), Bytes(40, 7));
    NeBuilder ne;
    ne.Add(2u, 1u, MakeDib(4, 4, 4));
    const struct {
        const char* Name;
        Bytes Content;
        const char* Info;     // the Information text, or null when a tree is shown
        const char* Caption;  // with %1 for the path
        // The tree as TreeCaptions prints it: one caption per line, two spaces of indentation per
        // level. The empty text means a tree without nodes, which is not the same as a lone "EXE
        // Objects".
        const char* Tree;
    } cases[] = {
        {"notes.txt", Bytes{'h', 'i', '\n'}, nullptr, "Browsing %1 (None)", "EXE Objects\n"},
        {"empty.exe", Bytes{}, "This file contains no resources to view.", "%1", "EXE Objects\n"},
        {"odd.exe", UnknownFormat(), "Unknown file format or damaged file.", "%1", ""},
        {"wide.exe", pe64.Build(), nullptr, "Browsing %1 (PE)",
         "RCData\n  DATA\nEXE Objects\n  Headers\n    DOS Header\n    PE Header\n  Sections\n    Object Table\n"},
        {"old.exe", ne.Build(), nullptr, "Browsing %1 (NE)",
         "Bitmap\n  1\nEXE Objects\n  Headers\n    DOS Header\n    NE Header\n  Sections\n"},
    };
    auto b = Shown();
    for (const auto& c : cases) {
        // The file must exist before OpenFile, and its full path is needed again to fill %1 in the
        // expected caption.
        QString path = QString::fromStdString(f.dir.Write(c.Name, c.Content));
        b->OpenFile(path);
        EXPECT_EQ(b->OpenedFile(), path) << c.Name;
        EXPECT_EQ(b->windowTitle(), QString::fromLatin1(c.Caption).arg(path)) << c.Name;
        EXPECT_EQ(TreeCaptions(*b->TreeView()), c.Tree) << c.Name;
        if (c.Info) {
            EXPECT_EQ(b->CurrentPage(), TfrmResBrow::Page::Information) << c.Name;
            EXPECT_EQ(b->InfoText(), QString::fromLatin1(c.Info)) << c.Name;
        } else {
            EXPECT_EQ(b->TreeView()->currentItem(), b->TreeView()->topLevelItem(0)) << c.Name;
        }
    }
    EXPECT_TRUE(f.prompts.empty());
}

TEST(BrowserWindow, DamagedResourcesWarnAndKeepTheHeaders) {
    BrowserFixture f;
    PeBuilder pe;
    // Ten types, 2 to 11, with one resource each, give the root directory ten entries. The
    // directory is a 16-byte header followed by entries of 8 bytes, so keeping 16 + 16 bytes
    // leaves room for just two of them.
    for (std::uint32_t type = 2; type < 12; ++type) pe.Add(type, 1u, Bytes(16, 1));
    Bytes file = pe.Build();
    // The root directory claims ten entries; the file ends after two.
    file.resize(pe.RsrcFileOffset + 16 + 16);
    QString path = QString::fromStdString(f.dir.Write("cut.exe", file));
    auto b = Shown(path.toStdString());
    EXPECT_TRUE(f.Saw(PromptKind::Warning, QStringLiteral("This file is compressed or damaged.\n")));
    EXPECT_EQ(TreeCaptions(*b->TreeView()),
              "EXE Objects\n  Headers\n    DOS Header\n    PE Header\n  Sections\n    Object Table\n");
    // The title is the bare path, without "Browsing" and "(PE)", even though the header nodes are
    // still in the tree.
    EXPECT_EQ(b->windowTitle(), path);
}

TEST(BrowserWindow, RefusedFileAfterAGoodOneLeavesNothingBehind) {
    BrowserFixture f;
    PeBuilder pe;
    pe.Add(10u, std::string("ONE"), Bytes(20, 1)).Add(10u, std::string("TWO"), Bytes(30, 2));
    std::string good = f.dir.Write("good.exe", pe.Build());
    auto b = Shown(good);
    // Selecting a single resource fills the hex view and enables saving; its 20 bytes need two
    // lines. This gives the later checks something that has to be cleared.
    b->TreeView()->setCurrentItem(Node(*b, {"RCData", "ONE"}));
    EXPECT_TRUE(SaveEnabled(*b));
    EXPECT_EQ(b->HexViewer()->LineCount(), 2u);
    // Selecting the group puts ONE and TWO into the list, so the list too has rows to lose when
    // the next file is refused.
    b->TreeView()->setCurrentItem(Node(*b, {"RCData"}));
    ASSERT_EQ(b->ListModel()->rowCount(), 2);

    b->OpenFile(QString::fromStdString(f.dir.Write("odd.exe", UnknownFormat())));
    EXPECT_EQ(b->ListModel()->rowCount(), 0);
    EXPECT_EQ(b->TreeView()->topLevelItemCount(), 0);
    EXPECT_EQ(b->HexViewer()->LineCount(), 0u);
    EXPECT_FALSE(SaveEnabled(*b));
    EXPECT_EQ(b->SelectedListItem(), nullptr);
    EXPECT_EQ(b->InfoText(), QStringLiteral("Unknown file format or damaged file."));
}

TEST(BrowserWindow, FoldersKeepTheViewOtherPathsClearIt) {
    BrowserFixture f;
    PeBuilder pe;
    pe.Add(10u, std::string("ONE"), Bytes(20, 1));
    std::string good = f.dir.Write("good.exe", pe.Build());
    auto b = Shown(good);
    ASSERT_GT(b->TreeView()->topLevelItemCount(), 0);
    // A folder is not a file to show: the opened file and its tree stay as they are.
    b->OpenFile(QString::fromStdString(f.dir.Path()));
    EXPECT_EQ(b->OpenedFile(), QString::fromStdString(good));
    EXPECT_GT(b->TreeView()->topLevelItemCount(), 0);

    // A pipe would block the reader: it is no file to open.
    std::string fifo = f.dir / "pipe.exe";
    // Without the pipe the first path of the loop would be just another missing file, so the test
    // stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, f.dir / "missing.exe", std::string("/proc/self/status")}) {
        // The good file is opened again before each path; otherwise the second and third would be
        // tried on a view that is already empty.
        b->OpenFile(QString::fromStdString(good));
        b->OpenFile(QString::fromStdString(path));
        // These paths do not count as opened and leave no message. That differs from a readable
        // file of unknown format, which stays the opened file and gets an explanation.
        EXPECT_EQ(b->OpenedFile(), QString()) << path;
        EXPECT_EQ(b->TreeView()->topLevelItemCount(), 0) << path;
        EXPECT_EQ(b->Image(), nullptr) << path;
        EXPECT_EQ(b->CurrentPage(), TfrmResBrow::Page::Information) << path;
        EXPECT_EQ(b->InfoText(), QString()) << path;
    }
}

TEST(BrowserWindow, SameFileDroppedTwiceIsNotRebuilt) {
    BrowserFixture f;
    PeBuilder pe;
    pe.Add(10u, std::string("ONE"), Bytes(20, 1));
    QString path = QString::fromStdString(f.dir.Write("tool.exe", pe.Build()));
    auto b = Shown();
    b->DropFiles({path});
    ASSERT_EQ(b->OpenedFile(), path);
    // The image and the first node are compared by address after the second drop; equal addresses
    // show that the file was not loaded again. The old pointers are not dereferenced, so a rebuild
    // would fail the checks and not crash.
    tExeImage* image = b->Image();
    QTreeWidgetItem* first = b->TreeView()->topLevelItem(0);
    b->DropFiles({path});
    EXPECT_EQ(b->Image(), image);
    EXPECT_EQ(b->TreeView()->topLevelItem(0), first);
    EXPECT_TRUE(f.prompts.empty());
}

TEST(BrowserWindow, DroppedFilesAndTheFolderTreesMask) {
    BrowserFixture f;
    QString shown = QString::fromStdString(f.dir.Write("Tool.Exe", UnknownFormat()));
    QString hidden = QString::fromStdString(f.dir.Write("notes.txt", "text"));
    auto b = Shown();
    // Kept so that the check after the first drop can tell that showing a file which already
    // matches leaves the mask alone.
    QString masks = b->DirMask();
    ASSERT_TRUE(masks.contains(QStringLiteral("*.EXE")));
    // Masks match without regard to case: the tree shows the file.
    b->DropFiles({shown});
    EXPECT_EQ(b->OpenedFile(), shown);
    EXPECT_EQ(b->DirMask(), masks);
    // The cast holds only as long as the folder tree uses a QFileSystemModel directly; a proxy
    // model in between would make it invalid.
    auto* model = static_cast<QFileSystemModel*>(b->DirTree()->model());
    EXPECT_EQ(model->filePath(b->DirTree()->currentIndex()), shown);
    // A file the mask hides is opened all the same, and the tree then shows
    // every file.
    b->DropFiles({hidden});
    EXPECT_EQ(b->OpenedFile(), hidden);
    EXPECT_EQ(b->DirMask(), QStringLiteral("*.*"));
    EXPECT_EQ(model->filePath(b->DirTree()->currentIndex()), hidden);

    // More than one file is refused as a whole. The file that is not open comes first in the list,
    // so opening just the first one would be noticed.
    b->DropFiles({shown, hidden});
    EXPECT_TRUE(f.Saw(PromptKind::Information, QStringLiteral("Could not accept more than one file.")));
    EXPECT_EQ(b->OpenedFile(), hidden);
}

// Stored sizes below the defaults are raised and larger ones are kept: 100 by 100 becomes 170 high
// and 185 wide, while 300 by 250 stays.
TEST(BrowserWindow, TreeSizesFromTheSettingsAtLeastTheirDefaults) {
    const struct {
        int StoredHeight, StoredWidth, Height, Width;
    } cases[] = {{100, 100, 170, 185}, {300, 250, 300, 250}};
    for (const auto& c : cases) {
        BrowserFixture f("BrowseDirH=" + std::to_string(c.StoredHeight) + "\nBrowseDirW=" +
                         std::to_string(c.StoredWidth) + "\nBrow_NativeSave=1\n");
        auto b = Shown();
        EXPECT_EQ(b->DirTree()->height(), c.Height) << c.StoredHeight;
        // The width belongs to the panel two levels above the tree, whereas the height is that of
        // the tree itself.
        EXPECT_EQ(b->DirTree()->parentWidget()->parentWidget()->width(), c.Width) << c.StoredWidth;
        EXPECT_TRUE(b->Action("sbtNative")->isChecked());
        // Native and JPG exclude each other: choosing JPG must clear the native setting that was
        // read as 1 at the start.
        b->Action("sbtJPG")->setChecked(true);
        // Closing writes the settings, so the file is read only after this.
        b->close();
        IniFile ini(f.ini);
        // The fallback values here and below differ from the expected ones, so a key that was not
        // written fails the check.
        EXPECT_EQ(ini.ReadInteger("Config", key::BrowseDirH, 0), c.Height);
        EXPECT_EQ(ini.ReadInteger("Config", key::BrowseDirW, 0), c.Width);
        EXPECT_FALSE(ini.ReadBool("Config", key::Brow_NativeSave, true));
    }
}

// What a new browser selects, in three separate settings: a remembered folder, nothing remembered,
// and a file given as argument. Each block has its own fixture, so no stored value reaches the
// next.
TEST(BrowserWindow, FirstSelection) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    {
        // A remembered folder is selected; nothing is opened.
        BrowserFixture f;
        f.dir.Write("remembered/a.exe", "x");
        std::string folder = f.dir / "remembered";
        // The temporary IniFile is gone at the end of this statement; LoadSettings then takes up
        // the new value before the browser is created.
        IniFile(f.ini).WriteString("Config", key::LastDirScan, folder);
        LoadSettings();
        auto b = Shown();
        auto* model = static_cast<QFileSystemModel*>(b->DirTree()->model());
        EXPECT_EQ(model->filePath(b->DirTree()->currentIndex()), QString::fromStdString(folder));
        EXPECT_EQ(b->OpenedFile(), QString());
        // The next start begins at the program's folder unless the browser
        // is closed normally.
        EXPECT_EQ(IniFile(f.ini).ReadString("Config", key::LastDirScan, ""), f.home);
        b->close();
        EXPECT_EQ(IniFile(f.ini).ReadString("Config", key::LastDirScan, ""), folder);
    }
    {
        // Nothing remembered: the sample in the program's folder.
        BrowserFixture f;
        std::string copy = f.dir.Write("Specimo.EXE", ReadFileBytes(specimo));
        auto b = Shown();
        EXPECT_EQ(b->OpenedFile(), QString::fromStdString(copy));
        EXPECT_GT(b->TreeView()->topLevelItemCount(), 5);
    }
    {
        // The argument wins over what is remembered.
        BrowserFixture f("LastDirScan=/\n");
        // The remembered root folder would otherwise be the one to select.
        auto b = Shown(specimo);
        EXPECT_EQ(b->OpenedFile(), QString::fromStdString(specimo));
    }
}

TEST(BrowserWindow, ListRowsStatusAndSave) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = Shown(specimo);
    b->TreeView()->setCurrentItem(Node(*b, {"Bitmap"}));
    ASSERT_EQ(b->ListModel()->rowCount(), 3);
    EXPECT_EQ(b->ListModel()->item(0, 0)->text(), QStringLiteral("BITMAP1"));
    // Offset and size are shown in hexadecimal with the decimal value in brackets: hex 10600 is
    // 67072 and hex 10254 is 66132.
    EXPECT_EQ(b->ListModel()->item(0, 1)->text(), QStringLiteral("0010600 (67072)"));
    EXPECT_EQ(b->ListModel()->item(0, 2)->text(), QStringLiteral("10254 (66132)"));
    EXPECT_EQ(b->StatusText(0), QStringLiteral(" 3 object(s)"));
    EXPECT_EQ(b->StatusText(1), QStringLiteral(" Offset: 158"));
    // The group itself is selected and no row is chosen yet, so there is nothing to save.
    EXPECT_FALSE(SaveEnabled(*b));
    // The list takes the focus with its first row chosen; the row's bytes go
    // to the hex view and it can be saved, the page stays.
    b->ReportView()->setFocus();
    EXPECT_EQ(b->SelectedListItem()->GetName(), "BITMAP1");
    EXPECT_TRUE(SaveEnabled(*b));
    // The status bar gives the same hexadecimal numbers as the row, but without leading zeros and
    // decimal values.
    EXPECT_EQ(b->StatusText(1), QStringLiteral(" Offset: 10600  Size: 10254"));
    // Nine characters cover the five-digit offset, two spaces and the first byte.
    EXPECT_EQ(b->HexViewer()->LineText(0).left(9), QStringLiteral("00000  42"));
    EXPECT_EQ(b->CurrentPage(), TfrmResBrow::Page::Browser);
    // The list's four styles show the same rows.
    for (auto style : {TfrmResBrow::ListStyle::LargeIcons, TfrmResBrow::ListStyle::SmallIcons,
                       TfrmResBrow::ListStyle::List, TfrmResBrow::ListStyle::Report}) {
        b->SetListStyle(style);
        EXPECT_EQ(b->SelectedListItem()->GetName(), "BITMAP1");
    }
    // A group is no item to save; its images are.
    b->TreeView()->setCurrentItem(Node(*b, {"Icon", "ICON3"}));
    // A row left selected in the list could itself be saved, so the selection is cleared and the
    // state worked out again from the tree node alone.
    b->ReportView()->clearSelection();
    b->UpdateSaveFromMenus();
    EXPECT_FALSE(SaveEnabled(*b));
    b->TreeView()->setCurrentItem(Node(*b, {"Icon", "ICON3", "16 X 16 16 Colors"}));
    EXPECT_TRUE(SaveEnabled(*b));
    b->UpdateSaveFromMenus();
    EXPECT_TRUE(b->TreeMenu()->actions().front()->isEnabled());
    // The leading spaces are part of the menu text, and "&" marks the E as its shortcut key.
    EXPECT_EQ(b->TreeMenu()->actions().at(1)->text(), QStringLiteral("   &expand tree.."));
}

}  // namespace
}  // namespace trovex::test
