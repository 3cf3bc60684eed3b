// The browser's viewers: every item of the sample shown on its page, the
// hex view, select all and copy, the form's pictures, dialog previews and
// the tables of the file info page.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "BrowserFixture.h"
#include "browser/HexView.h"
#include "browser/TfrmResBrow.h"
#include "dialogs/DialogHost.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "media/MidiSoundSource.h"
#include "tests/support/ClipBuilder.h"
#include "tests/support/DialogBuilder.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/FormStreamBuilder.h"
#include "tests/support/SoundBuilder.h"
#include "view/THexConversion.h"
#include "widgets/ClipDisplay.h"
#include "widgets/ClipPlayer.h"
#include "widgets/SoundButton.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;
using Page = TfrmResBrow::Page;

std::unique_ptr<TfrmResBrow> Shown(const std::string& file) { return ShownBrowser(file); }
QTreeWidgetItem* Node(TfrmResBrow& b, const QString& path) { return TreeNode(b, path); }

// Gathers bare file names from the folder and everything below it. A folder that does not exist
// gives an empty list, because the iterator built with an error code starts at its end instead of
// throwing.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    // Directory order is not defined, so the names are sorted to give the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// Dialog previews are windows of their own and stay open when the browser goes, so a test that
// opened some has to close them, or a later test would find them among the top-level widgets.
// Sending the deferred deletions at once carries out those that closing has asked for.
void CloseDialogHosts() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<DialogHost*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Selects each node of the sample in tree order, as a user clicking downwards would, and checks
// the page that comes up. The walk also covers the change from one kind of item to the next, which
// is where a picture, clip or temporary file could be left behind.
TEST(BrowserViewers, EveryItemOfTheSampleShown) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = Shown(specimo);
    struct Expected {
        Page Shows;
        ShownKind Kind;
    };
    // What the named items show; every other leaf is covered by the rules
    // checked below.
    const std::map<QString, Expected> named = {
        {QStringLiteral("AVI/VIDEO1"), {Page::Multimedia, ShownKind::Avi}},
        {QStringLiteral("Bitmap/BITMAP1"), {Page::Multimedia, ShownKind::Bitmap}},
        {QStringLiteral("String/3841"), {Page::Strings, ShownKind::StringTable}},
        {QStringLiteral("RCData/JPEG1"), {Page::Multimedia, ShownKind::Jpeg}},
        {QStringLiteral("RCData/TFORM1"), {Page::Strings, ShownKind::Form}},
        {QStringLiteral("Icon/MAINICON/32 X 32 16 Colors"), {Page::Multimedia, ShownKind::Icon}},
        {QStringLiteral("Cursor/32767/32 X 32 1 Bit(s)"), {Page::Multimedia, ShownKind::Cursor}},
        {QStringLiteral("Version/1"), {Page::FileInfo, ShownKind::Version}},
        {QStringLiteral("EXE Objects/Headers/PE Header"), {Page::FileInfo, ShownKind::Version}},
    };
    int leaves = 0;
    QString clip;
    for (QTreeWidgetItemIterator it(b->TreeView()); *it; ++it) {
        QString path = NodePath(*it);
        b->TreeView()->setCurrentItem(*it);
        tExeObjItem* item = b->SelectedTreeItem();
        ASSERT_NE(item, nullptr) << path.toStdString();
        // A node with children, or one that is a list by itself, shows the Browser page with one
        // row for each child. The rest of the loop is for leaves.
        if ((*it)->childCount() > 0 || item->IsList()) {
            EXPECT_EQ(b->CurrentPage(), Page::Browser) << path.toStdString();
            EXPECT_EQ(b->ListModel()->rowCount(), (*it)->childCount()) << path.toStdString();
            continue;
        }
        ++leaves;
        // Every leaf's file image is in the hex view.
        std::vector<std::uint8_t> image = item->FileImage();
        ByteView shown = b->HexViewer()->Data();
        EXPECT_EQ(std::vector<std::uint8_t>(shown.begin(), shown.end()), image) << path.toStdString();
        auto e = named.find(path);
        if (e != named.end()) {
            EXPECT_EQ(b->CurrentPage(), e->second.Shows) << path.toStdString();
            EXPECT_EQ(b->Shown(), e->second.Kind) << path.toStdString();
        }
        if (b->Shown() == ShownKind::Icon || b->Shown() == ShownKind::Cursor) {
            // Icons and cursors on their own size.
            QString caption = (*it)->text(0);
            // The caption starts with the width: "32 X 32 16 Colors" gives 32, and the picture
            // must be that wide and not scaled to the panel.
            int size = caption.section(QLatin1Char(' '), 0, 0).toInt();
            EXPECT_EQ(b->Picture()->pixmap().width(), size) << path.toStdString();
        }
        if (b->Shown() == ShownKind::Avi) {
            // Remembered beyond the loop, since the file's removal can be checked only after
            // another item has been selected.
            clip = b->AviTempFile();
            struct stat st {};
            ASSERT_EQ(::stat(clip.toLocal8Bit().constData(), &st), 0);
            // The mask drops the file type bits; what remains must let the owner read and write
            // and give nobody else access.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            EXPECT_EQ(st.st_size, static_cast<off_t>(image.size()));
            EXPECT_TRUE(b->PlayerBar()->isVisible());
            // The clip plays, stretched into the panel, its length beside
            // the buttons.
            EXPECT_EQ(b->FormatLabel()->text(), QStringLiteral("50 Frames"));
            EXPECT_EQ(b->Player()->GetState(), ClipPlayer::State::Playing);
            EXPECT_TRUE(b->Display()->isVisible());
            EXPECT_EQ(b->Display()->GetFit(), ClipDisplay::Fit::Stretch);
        }
    }
    // A fixed count makes sure that the walk reached the whole tree. Without it, a tree that lost
    // some nodes would pass the checks above.
    EXPECT_EQ(leaves, 28);
    // The clip's copy went with the next selection, and the clip with it.
    ASSERT_FALSE(clip.isEmpty());
    EXPECT_FALSE(QFile::exists(clip));
    EXPECT_EQ(b->Player()->GetState(), ClipPlayer::State::Closed);
    EXPECT_FALSE(b->Display()->isVisible());
    // The text behind the check is put together only when it fails, and then the list has a first
    // entry to quote.
    EXPECT_TRUE(f.prompts.empty()) << f.prompts.front().second.toStdString();
    // The notice about a form comes up once during the whole walk, not again with each further
    // selection.
    EXPECT_EQ(std::count(f.notices.begin(), f.notices.end(), QStringLiteral("Form detected!")), 1);

    // The pictures as the model decodes them.
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("RCData/JPEG1")));
    EXPECT_EQ(b->Picture()->pixmap().size(), QSize(800, 600));
    EXPECT_FALSE(b->PlayerBar()->isVisible());
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("Bitmap/BITMAP1")));
    EXPECT_EQ(b->Picture()->pixmap().size(), QSize(256, 256));
    // 42 4D are the letters BM that open a bitmap file. A bitmap resource is stored without that
    // file header, so the hex view shows the item as it would be saved and not the raw resource.
    EXPECT_EQ(b->HexViewer()->LineText(0).left(12), QStringLiteral("00000  42 4D"));
    // The version table of the file.
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("Version/1")));
    QTreeWidget* info = b->FileInfo();
    EXPECT_EQ(info->headerItem()->text(0), QStringLiteral("Version property"));
    QStringList version;
    // Each row is joined as "property=value", so that a single lookup checks a name together with
    // its value, wherever the row stands.
    for (int i = 0; i < info->topLevelItemCount(); ++i)
        version << info->topLevelItem(i)->text(0) + QLatin1Char('=') + info->topLevelItem(i)->text(1);
    EXPECT_TRUE(version.contains(QStringLiteral("File version=0001.0000.0002.0001")));
    EXPECT_TRUE(version.contains(QStringLiteral("Language Charset=English")));
    // The section table.
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("EXE Objects/Sections/Object Table")));
    ASSERT_EQ(info->columnCount(), 6);
    EXPECT_EQ(info->headerItem()->text(3), QStringLiteral("Phys.Size"));
    ASSERT_GT(info->topLevelItemCount(), 0);
    EXPECT_EQ(info->topLevelItem(0)->text(0), QStringLiteral(".text"));
}

TEST(BrowserViewers, SelectAllAndCopy) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    BrowserFixture f;
    auto b = Shown(specimo);
    QAction* all = b->Action("sbtSelAll");
    QAction* copy = b->Action("sbtCopy");
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("String/4096")));
    ASSERT_EQ(b->CurrentPage(), Page::Strings);
    EXPECT_TRUE(all->isEnabled());
    // Copy depends on a selection, which a newly shown item does not have yet; it becomes
    // available with the select all below.
    EXPECT_FALSE(copy->isEnabled());
    all->trigger();
    EXPECT_TRUE(copy->isEnabled());
    // Emptied first, so that the text read afterwards can only come from this copy.
    QApplication::clipboard()->clear();
    copy->trigger();
    QString text = QApplication::clipboard()->text();
    EXPECT_EQ(text, b->StrViewer()->toPlainText());
    EXPECT_TRUE(text.startsWith(QStringLiteral("65520,  \"Bitmaps\"\n"))) << text.toStdString();

    // Turned to the hex view by hand: the dump, line for line.
    b->Viewer()->setCurrentIndex(int(Page::HexView));
    // CurrentPage() goes on naming the page chosen for the item even when the user has turned to
    // the hex tab.
    EXPECT_EQ(b->CurrentPage(), Page::Strings);
    // The selection belongs to the text page. With the hex view in front nothing is selected, and
    // copying has to wait for a new select all.
    EXPECT_FALSE(copy->isEnabled());
    all->trigger();
    copy->trigger();
    ByteView view = b->HexViewer()->Data();
    std::uint64_t lines = THexConversion::LineCount(view.Size());
    QString dump;
    // The dump is built line by line with breaks between the lines and none after the last, so the
    // nine breaks counted below stand for ten lines.
    for (std::uint64_t i = 0; i < lines; ++i)
        dump += QString::fromLatin1(THexConversion::Line(view, i)) + (i + 1 < lines ? "\n" : "");
    EXPECT_EQ(QApplication::clipboard()->text(), dump);
    EXPECT_EQ(dump.count(QLatin1Char('\n')), 9);

    // Pictures have nothing to select.
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("Bitmap/BITMAP2")));
    EXPECT_FALSE(all->isEnabled());
}

TEST(BrowserViewers, FormPicturesGoToTheImageFolders) {
    std::string specimo = SpecimoPath();
    if (specimo.empty()) GTEST_SKIP() << "this build has no sample program";
    for (bool jpeg : {false, true}) {
        // A new fixture for each format gives the second round empty output folders, so no file of
        // the first round can be mistaken for one of its own.
        BrowserFixture f;
        auto b = Shown(specimo);
        b->Action(jpeg ? "sbtJPG" : "sbtNative")->setChecked(true);
        QAction* find = b->Action("sbtFindImg");
        b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("RCData/JPEG1")));
        // Searching for pictures is offered for forms. A JPEG resource is itself a picture and
        // leaves the command disabled.
        EXPECT_FALSE(find->isEnabled());
        b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("RCData/TFORM1")));
        ASSERT_TRUE(find->isEnabled());
        EXPECT_EQ(f.notices.back(), QStringLiteral("Form detected!"));
        // The form notice leaves its mark in the settings file as soon as it has been shown, not
        // only when the program ends.
        EXPECT_NE(f.IniText().find("Info_DFM=1"), std::string::npos);
        find->trigger();
        ASSERT_EQ(f.prompts.size(), 1u);
        EXPECT_EQ(f.prompts[0].first, PromptKind::Information);
        std::vector<std::string> files = FilesIn(f.home + "out/BmpDir");
        for (const std::string& name : FilesIn(f.home + "out/IcoDir")) files.push_back(name);
        // With no files at all, the check of the extensions below would pass without having looked
        // at anything.
        ASSERT_FALSE(files.empty());
        // Comparing with the flag checks both directions: in the JPEG round each name must end in
        // .JPG, in the native round none may.
        for (const std::string& name : files) EXPECT_EQ(name.substr(name.size() - 4) == ".JPG", jpeg) << name;
        EXPECT_TRUE(f.prompts[0].second.startsWith(QStringLiteral("A total of "))) << f.prompts[0].second.toStdString();
        EXPECT_TRUE(f.prompts[0].second.endsWith(
            QStringLiteral(" has been found and saved to the appropriate directories.")));
    }
}

TEST(BrowserViewers, FormWithoutPictures) {
    BrowserFixture f;
    PeBuilder pe;
    FormStreamBuilder form;
    // A form with one plain property and no picture: the number 5, stored as a single byte, has to
    // appear as "Left = 5" in the text.
    form.Signature().Object("TForm1", "Form1").Name("Left").Int8(5).End().End();
    pe.Add(10u, std::string("TFORM1"), form.Data());
    auto b = Shown(f.dir.Write("form.exe", pe.Build()));
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("RCData/TFORM1")));
    ASSERT_EQ(b->Shown(), ShownKind::Form);
    EXPECT_EQ(b->StrViewer()->toPlainText(), QStringLiteral("object Form1: TForm1\n  Left = 5\nend"));
    // A disabled action ignores trigger(), so the message also proves that the command is offered
    // for a form without pictures.
    b->Action("sbtFindImg")->trigger();
    EXPECT_TRUE(f.Saw(PromptKind::Error, QStringLiteral("No images found in this form.")));
}

TEST(BrowserViewers, DialogPreviewsAndTheirMessages) {
    BrowserFixture f;
    DlgTemplate whole;
    whole.Caption = "Whole";
    DlgItem ok;
    ok.Text = std::string("OK");
    ok.Id = 1;
    whole.Items = {ok};
    DlgItem unknown;
    unknown.Class = std::string("NoSuchClass");
    // Both variants hold the same two controls, and only the place of the unknown class differs.
    // Behind a good control it is left out and counted; as the first one it makes the whole dialog
    // fail.
    DlgTemplate lastUnknown = whole;
    lastUnknown.Items.push_back(unknown);
    DlgTemplate firstUnknown = whole;
    firstUnknown.Items.insert(firstUnknown.Items.begin(), unknown);
    PeBuilder pe;
    pe.Add(5u, 100u, BuildClassicDialog(whole))
        .Add(5u, 101u, BuildClassicDialog(lastUnknown))
        .Add(5u, std::string("FIRST"), BuildClassicDialog(firstUnknown));
    auto b = Shown(f.dir.Write("dialogs.exe", pe.Build()));
    const std::pair<const char*, const char*> cases[] = {
        {"Dialog/100", ""},
        {"Dialog/101", "1 control(s) have been stripped."},
        {"Dialog/FIRST", "Unable to create this dialog, sorry."},
    };
    for (auto [path, info] : cases) {
        b->TreeView()->setCurrentItem(Node(*b, QString::fromLatin1(path)));
        EXPECT_EQ(b->Shown(), ShownKind::Dialog) << path;
        EXPECT_EQ(b->CurrentPage(), Page::Information) << path;
        EXPECT_EQ(b->InfoText(), QString::fromLatin1(info)) << path;
    }
    // Three dialogs were selected and two windows are open: the one that could not be created
    // leaves no window, and selecting the next item does not close the preview before it.
    int hosts = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<DialogHost*>(w) && w->isVisible()) ++hosts;
    EXPECT_EQ(hosts, 2);
    // The previews outlive the browser.
    b.reset();
    hosts = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<DialogHost*>(w) && w->isVisible()) ++hosts;
    EXPECT_EQ(hosts, 2);
    CloseDialogHosts();
    EXPECT_TRUE(f.prompts.empty());
}

TEST(BrowserViewers, PagesAndTheHexTab) {
    // The remembered folder keeps the sample beside the tests closed.
    BrowserFixture f("LastDirScan=/\n");
    PeBuilder pe;
    // The sizes are chosen for the line counts checked below. At 16 bytes a line, 40 bytes need
    // three lines, the last one half full, and 64 bytes fill four.
    pe.Add(10u, std::string("DATA"), Bytes(40, 'x')).Add(16u, 2u, Bytes(64, 0));
    std::string file = f.dir.Write("pages.exe", pe.Build());
    std::string empty = f.dir.Write("empty.exe", "");
    auto b = Shown("");
    QTabWidget* tabs = b->Viewer();
    // At first the Information page shows its hint beside the hex view.
    EXPECT_EQ(b->CurrentPage(), Page::Information);
    EXPECT_TRUE(tabs->isTabVisible(int(Page::HexView)));
    EXPECT_FALSE(tabs->isTabVisible(int(Page::Browser)));
    // A message that follows a message hides the hex view.
    b->OpenFile(QString::fromStdString(empty));
    EXPECT_FALSE(tabs->isTabVisible(int(Page::HexView)));

    b->OpenFile(QString::fromStdString(file));
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("RCData/DATA")));
    EXPECT_EQ(b->CurrentPage(), Page::HexView);
    EXPECT_EQ(b->Shown(), ShownKind::Other);
    // Data without a viewer of its own leaves the hex tab as the only visible one of the six.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs->isTabVisible(i), i == int(Page::HexView)) << i;
    EXPECT_EQ(b->HexViewer()->LineCount(), 3u);
    // The item's bytes are its file image: the view borrows them from the
    // mapped file instead of copying them.
    ByteView mapped = b->Image()->View();
    // Checked by address and not by content, as a copy would hold equal bytes. Since the view
    // borrows them, the image has to stay open for as long as the view shows them.
    const std::uint8_t* shown = b->HexViewer()->Data().Data();
    EXPECT_TRUE(shown >= mapped.Data() && shown < mapped.Data() + mapped.Size());
    // A version resource that the system's version functions do not read
    // (it is not numbered 1) leaves the page as it was.
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("Version/2")));
    EXPECT_EQ(b->Shown(), ShownKind::Version);
    EXPECT_EQ(b->CurrentPage(), Page::HexView);
    // The page is the one left by the item before, but the bytes are new: four lines instead of
    // three.
    EXPECT_EQ(b->HexViewer()->LineCount(), 4u);
    // The header fields.
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("EXE Objects/Headers/DOS Header")));
    EXPECT_EQ(b->CurrentPage(), Page::FileInfo);
    EXPECT_EQ(b->Shown(), ShownKind::Version);
    ASSERT_GT(b->FileInfo()->topLevelItemCount(), 0);
    EXPECT_EQ(b->FileInfo()->headerItem()->text(0), QStringLiteral("Property"));
    EXPECT_EQ(b->FileInfo()->topLevelItem(0)->text(0), QStringLiteral("Magic number"));
    // The file starts with the bytes 4D 5A, the letters MZ. Read as a little-endian word they give
    // 5A4D.
    EXPECT_EQ(b->FileInfo()->topLevelItem(0)->text(1), QStringLiteral("$5A4D"));
    EXPECT_TRUE(f.prompts.empty());
}

TEST(BrowserViewers, HexViewShowsALargeItemWithoutBuildingItsDump) {
    BrowserFixture f;
    HexView view;
    view.resize(600, 300);
    view.show();
    // 16 MiB and a line: a million lines, the last at a seven-digit place.
    view.SetData(std::vector<std::uint8_t>((std::size_t{16} << 20) + 16, 0x41));
    EXPECT_EQ(view.LineCount(), 1048577u);
    QTest::qWait(10);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    // The top line at the end of the scroll range depends on how many rows fit into the window, so
    // the bound leaves room for some 76 of them instead of naming one line.
    EXPECT_GT(view.TopLine(), 1048500u);
    EXPECT_EQ(view.LineText(1048576).left(9), QStringLiteral("1000000  "));
    view.SelectAll();
    EXPECT_TRUE(view.HasSelection());
}

// A clip resource plays on the Multimedia page, stretched into the panel
// at (2, 2, width - 4, height); a damaged one goes to the error box.
TEST(BrowserViewers, ClipsPlayStretchedIntoThePanel) {
    BrowserFixture f;
    PaletteClip clip = CountingClip(8, 8, 5);
    AviOptions fast;
    // Five frames at 50 per second last a tenth of a second, so the clip reaches its end well
    // within the three seconds allowed below.
    fast.FramesPerSecond = 50;
    std::vector<std::uint8_t> bad = BuildAvi(clip);
    // Cut off after 64 bytes, the clip still has its beginning but not the data that should
    // follow.
    bad.resize(64);
    PeBuilder pe;
    pe.Add(std::string("AVI"), std::string("GOOD"), BuildAvi(clip, fast)).Add(std::string("AVI"), std::string("BAD"), bad);
    auto b = Shown(f.dir.Write("clips.exe", pe.Build()));
    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("AVI/GOOD")));
    ASSERT_EQ(b->Shown(), ShownKind::Avi);
    EXPECT_EQ(b->FormatLabel()->text(), QStringLiteral("5 Frames"));
    // At its end the clip is stopped and not closed, so the last frame is still on the panel to be
    // compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->Player()->GetState() == ClipPlayer::State::Stopped; }, 3000));
    // The last frame fills the panel: its top left pixel at (2, 2), its
    // bottom right one at the panel's corner.
    QImage shown = b->Display()->grab().toImage();
    // Frames are counted from 0, so the last of five is number 4.
    Pixmap last = ExpectedFrame(clip, 4);
    EXPECT_EQ(shown.pixel(2, 2), last.At(0, 0));
    // The picture starts at x = 2 and is width - 4 wide, so its last column is width - 3; a panel
    // 404 wide ends at 401. It is as high as the panel but starts two rows down, so the panel cuts
    // off its lowest rows and the last visible one is height - 1.
    EXPECT_EQ(shown.pixel(shown.width() - 3, shown.height() - 1), last.At(7, 7));
    EXPECT_TRUE(f.prompts.empty());

    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("AVI/BAD")));
    // The damaged clip still counts as a clip. It is the player that stays closed and the label
    // that loses the "5 Frames" of the clip before.
    EXPECT_EQ(b->Shown(), ShownKind::Avi);
    ASSERT_EQ(f.prompts.size(), 1u);
    EXPECT_EQ(f.prompts[0].first, PromptKind::Error);
    EXPECT_TRUE(f.prompts[0].second.startsWith(QStringLiteral("The AVI clip is damaged"))) << f.prompts[0].second.toStdString();
    EXPECT_EQ(b->FormatLabel()->text(), QString());
    EXPECT_EQ(b->Player()->GetState(), ClipPlayer::State::Closed);
}

// WAVE, MIDI and MP3 resources get a play/stop button above their dump;
// other data, and data that only looks like a sound, do not.
TEST(BrowserViewers, SoundsGetAPlayButton) {
    BrowserFixture f;
    std::vector<std::uint8_t> fakeMp3 = {0xFF, 0xFB, 0x90, 0x44};
    // The filler repeats one value up to 400 bytes, so nothing after the first four bytes looks
    // like the start of another frame, and the data must not be taken for a sound.
    fakeMp3.resize(400, 0x55);
    PeBuilder pe;
    pe.Add(std::string("WAVE"), std::string("DING"), BuildWave(11025, 1, SineTone(11025, 440, 0.2)))
        .Add(std::string("MIDI"), std::string("TUNE"), BuildMidi())
        .Add(10u, std::string("DATA"), Bytes(40, 'x'))
        .Add(10u, std::string("NOISE"), fakeMp3);
    auto b = Shown(f.dir.Write("sounds.exe", pe.Build()));
    SoundButton* sound = b->Sound();

    b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("WAVE/DING")));
    EXPECT_EQ(b->CurrentPage(), Page::HexView);
    EXPECT_EQ(b->Shown(), ShownKind::Other);
    EXPECT_TRUE(sound->isVisible());
    EXPECT_TRUE(sound->Button()->isEnabled());
    // 52 49 46 46 are the letters RIFF that open a WAVE file; the dump stays readable below the
    // button.
    EXPECT_EQ(b->HexViewer()->LineText(0).left(18), QStringLiteral("00000  52 49 46 46"));
    sound->Button()->click();
    // Only "not stopped" is asked for, which leaves room for whatever state the player is in right
    // after the click.
    EXPECT_NE(sound->Player()->SoundState(), SoundPlayer::State::Stopped);

    // MIDI data needs a soundfont to be played with, so this part is left out on a machine that
    // has none.
    if (!GeneralMidiSoundfont().empty()) {
        b->TreeView()->setCurrentItem(Node(*b, QStringLiteral("MIDI/TUNE")));
        EXPECT_TRUE(sound->isVisible());
        EXPECT_TRUE(sound->Button()->isEnabled());
    }
    for (const char* other : {"RCData/DATA", "RCData/NOISE"}) {
        b->TreeView()->setCurrentItem(Node(*b, QString::fromLatin1(other)));
        EXPECT_EQ(b->CurrentPage(), Page::HexView) << other;
        EXPECT_FALSE(sound->isVisible()) << other;
        // A sound was started above and not stopped by hand. Selecting data that is no sound has
        // to close the player as well as hide the button, or it would play on with nothing to stop
        // it.
        EXPECT_EQ(sound->Player()->GetState(), ClipPlayer::State::Closed) << other;
    }
    EXPECT_TRUE(f.prompts.empty());
}

}  // namespace
}  // namespace trovex::test
