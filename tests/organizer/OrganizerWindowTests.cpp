/*
 * Drives the organizer window as a user would, with clicks, keys and drags, and checks the outcome
 * both in the window and on disk. Each test fills category folders through OrganizerFixture before
 * it creates the window, which lists its folder on opening. Message boxes are answered by the
 * fixture, whose `answer` and `textAnswer` must be set before the action that asks. Folder trees,
 * thumbnails and playback work in the background, so the helpers wait for a state and run the
 * event loop meanwhile.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <sys/stat.h>

#include "OrganizerFixture.h"
#include "UrlRecorder.h"
#include "organizer/FileListModel.h"
#include "organizer/TfrmDuplicates.h"
#include "organizer/TfrmOrganize.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "tests/support/ClipBuilder.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/SoundBuilder.h"
#include "widgets/ClipDisplay.h"
#include "widgets/ClipPlayer.h"
#include "widgets/MediaPlayerBar.h"

namespace trovex::test {
namespace {

// Returns the names in the order of the model's rows, so comparisons with it check the sorting
// too: "a.bmp" comes before "C.ICO" whatever the case.
QStringList Names(const TfrmOrganize& o) {
    QStringList names;
    for (int r = 0; r < o.Files()->rowCount(); ++r) names.append(o.Files()->FileName(r));
    return names;
}

// Each index is added to the selection without clearing it, and the last name becomes the current
// row. The assertion leaves only this function when a name is missing; the calling test goes on.
void Select(TfrmOrganize& o, const QStringList& names) {
    o.FileList()->clearSelection();
    for (const QString& name : names) {
        int row = o.Files()->RowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        o.FileList()->selectionModel()->setCurrentIndex(o.Files()->index(row), QItemSelectionModel::Select);
    }
}

// The model makes a new object for each drag and the caller owns it, which is why the tests put it
// into a unique_ptr.
QMimeData* DragOf(TfrmOrganize& o) {
    return o.Files()->mimeData(o.FileList()->selectionModel()->selectedRows());
}

// The centre of a folder's node in a tree, once the file system model has
// stopped adding its neighbours (it lists folders in the background).
QPoint NodePoint(QTreeView* tree, const QString& folder) {
    // The index is looked up again in each round, as rows may have been inserted above it. The
    // place counts as settled after five equal rectangles in a row, 20 ms apart; after 500 rounds,
    // about ten seconds, the last one is used as it is.
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QRect last;
    int stable = 0;
    for (int i = 0; i < 500 && stable < 5; ++i) {
        QModelIndex index = model->index(folder);
        tree->setCurrentIndex(index);
        tree->scrollTo(index);
        QRect now = tree->visualRect(index);
        stable = now.isValid() && now == last ? stable + 1 : 0;
        last = now;
        QTest::qWait(20);
    }
    return last.center();
}

// Lets events run until `done` holds, for at most ten seconds.
template <typename Done>
bool WaitFor(Done done) {
    // The condition is tested before the clock, so one that already holds returns at once without
    // running events.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000) return false;
        QTest::qWait(10);
    }
    return true;
}

// Runs `act` on the next modal dialog of type T as soon as it shows.
template <typename T, typename Act>
void WhenModal(Act act) {
    // A modal dialog blocks the caller in its own event loop, so `act` has to come from a timer
    // that fires inside that loop. It must be armed before the call that opens the dialog.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before `act` runs, since `act` may run events itself and the timer would
            // fire again. It is deleted later because this code is running in its own signal.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}

TEST(Organizer, CategoryClickListsEveryFileOfItsFolder) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    WritePicture(bmps + "/a.bmp", 4, 3);
    WriteText(bmps + "/b.txt", "text");
    WriteText(bmps + "/C.ICO", "icon");
    TfrmOrganize o;
    // The ten category folders exist; the window opened on LastDstDir
    // (BmpDir by default) with the long filter list.
    for (const char* key : {"BmpDir", "BigBMPDir", "CurDir", "JPGDir", "AVIDir", "WAVDir", "IcoDir", "FontDir",
                            "StringDir", "RCDataDir"})
        EXPECT_TRUE(QFileInfo(f.Category(key)).isDir()) << key;
    // The window opens with twelve filters and one for pictures chosen, which hides b.txt. The
    // category button below replaces them with the single entry for all files, and b.txt appears.
    EXPECT_EQ(o.Filter()->count(), 12);
    EXPECT_EQ(Names(o), (QStringList{"a.bmp", "C.ICO"}));

    o.show();
    o.CategoryButton(TfrmOrganize::Bitmaps)->click();
    ASSERT_EQ(o.Filter()->count(), 1);
    EXPECT_EQ(o.Filter()->itemText(0), QStringLiteral("All files (*.*)"));
    EXPECT_EQ(Names(o), (QStringList{"a.bmp", "b.txt", "C.ICO"}));
    EXPECT_EQ(o.PathText(), bmps);
    EXPECT_FALSE(o.findChild<QLabel*>("PathLabel")->isHidden());
    EXPECT_TRUE(o.findChild<QLabel*>("WaitLabel")->isHidden());
    EXPECT_TRUE(f.prompts.empty());

    // The folder vanishes after the window was built, so the click finds nothing to show. The
    // window must then stay on the folder it had.
    ASSERT_TRUE(QDir(f.Category("CurDir")).removeRecursively());
    o.CategoryButton(TfrmOrganize::Cursors)->click();
    EXPECT_TRUE(f.Saw(PromptKind::Error, "Directory not found. Please verify."));
    EXPECT_EQ(o.PathText(), bmps);
}

TEST(Organizer, DeleteTrashesTheFilesAndSelectsTheNewLastOne) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) WritePicture(bmps + "/" + name, 2, 2);
    TfrmOrganize o;
    ASSERT_EQ(Names(o).size(), 3);

    // A drag from another window is refused by the bin.
    FileListModel stranger;
    QMimeData foreign;
    // The payload has the right type and a real file but the token of another model. The type
    // alone is therefore not enough for the bin to accept it.
    foreign.setData(FileListModel::kMimeType, stranger.DragPayload({bmps + "/a.bmp"}));
    EXPECT_FALSE(o.imgCrapDragOver(&foreign));

    o.SelectRow(2);
    std::unique_ptr<QMimeData> drag(DragOf(o));
    EXPECT_TRUE(o.imgCrapDragOver(drag.get()));
    // The same drag is dropped twice: declined first, which must leave the file alone, then
    // confirmed.
    f.answer = false;
    o.imgCrapDragDrop(drag.get());
    EXPECT_TRUE(QFileInfo::exists(bmps + "/c.bmp"));
    f.answer = true;
    o.imgCrapDragDrop(drag.get());
    EXPECT_TRUE(f.Saw(PromptKind::YesNo, "Do you really want to delete 1 File(s) ?"));
    EXPECT_FALSE(QFileInfo::exists(bmps + "/c.bmp"));
    // The first two bytes of a BMP file show that the picture itself reached the trash and not an
    // empty file of its name.
    EXPECT_EQ(ReadAll(f.TrashFiles() + "/c.bmp").left(2), QByteArray("BM"));
    QByteArray info = ReadAll(f.TrashInfo() + "/c.bmp.trashinfo");
    EXPECT_TRUE(info.contains("Path=" + QFile::encodeName(bmps) + "/c.bmp\n")) << info.toStdString();
    EXPECT_EQ(Names(o), (QStringList{"a.bmp", "b.bmp"}));
    // The deleted file was in the last row, 2. The selection moves to the new last row, 1, instead
    // of pointing past the end.
    EXPECT_EQ(o.CurrentRow(), 1);
    EXPECT_EQ(o.SelectedNames(), QStringList{"b.bmp"});
}

TEST(Organizer, DeleteGoesOnPastVanishedFilesAndNamesEachFailure) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) WritePicture(bmps + "/" + name, 2, 2);
    TfrmOrganize o;
    Select(o, {"a.bmp", "b.bmp", "c.bmp"});
    // b.bmp vanishes behind the window's back: a and c still go.
    QFile::remove(bmps + "/b.bmp");
    o.findChild<QPushButton*>("sbtDelFile")->click();
    EXPECT_TRUE(f.Saw(PromptKind::YesNo, "Do you really want to delete 3 File(s) ?"));
    // A file that is already gone counts as deleted: the question still names three files, but no
    // error follows and the trash holds two.
    EXPECT_TRUE(f.Texts(PromptKind::Error).isEmpty());
    EXPECT_EQ(NamesIn(f.TrashFiles()), (QStringList{"a.bmp", "c.bmp"}));
    EXPECT_TRUE(Names(o).isEmpty());

    // A trash that cannot take files: each file is named, none is lost.
    for (const char* name : {"d.bmp", "e.bmp"}) WritePicture(bmps + "/" + name, 2, 2);
    // A plain file now stands where the trash keeps its files, so every move into it fails,
    // whatever rights the test runs with.
    ASSERT_TRUE(QDir(f.TrashFiles()).removeRecursively());
    WriteText(f.TrashFiles(), "not a folder");
    o.Files()->Refresh();
    Select(o, {"d.bmp", "e.bmp"});
    o.findChild<QPushButton*>("sbtDelFile")->click();
    QStringList errors = f.Texts(PromptKind::Error);
    // Both failures are gathered in one message, and the files stay in the list because they are
    // still on disk.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("These could not be moved to the trash:"));
    EXPECT_TRUE(errors[0].contains("d.bmp") && errors[0].contains("e.bmp")) << errors[0].toStdString();
    EXPECT_EQ(Names(o), (QStringList{"d.bmp", "e.bmp"}));
}

TEST(Organizer, DroppingOnAFolderOfTheRightTreeCopiesAndOverwrites) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    WritePicture(bmps + "/a.bmp", 3, 3);
    WritePicture(bmps + "/b.bmp", 5, 5);
    ::chmod(QFile::encodeName(bmps + "/a.bmp").constData(), 0444);
    // The target already holds a b.bmp with other content, so the drop has one new file to create
    // and one to overwrite. The source a.bmp is read-only, which must not hinder copying.
    QString target = QString::fromStdString(f.dir / "target");
    WriteText(target + "/b.bmp", "old");
    TfrmOrganize o;
    // Tall enough to leave free space below the last node of the collapsed tree, which the test
    // needs further down.
    o.resize(900, 1000);
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    QTreeView* tree = o.DestinationTree();
    QPoint node = NodePoint(tree, target);

    // Nothing selected: the drop says so.
    o.FileList()->clearSelection();
    FileListModel stranger;
    // With the window's own token the drag is accepted although another model made it. The drop
    // then goes by the selection in the list and not by the names in the payload, so a.bmp is not
    // copied.
    stranger.SetDragToken(o.DragToken());
    QMimeData ours;
    ours.setData(FileListModel::kMimeType, stranger.DragPayload({bmps + "/a.bmp"}));
    EXPECT_TRUE(o.SystemTreeView2DragOver(node, &ours));
    o.SystemTreeView2DragDrop(node, &ours);
    EXPECT_TRUE(f.Saw(PromptKind::Information, "Please select at least one file in the list!"));
    EXPECT_FALSE(QFileInfo::exists(target + "/a.bmp"));

    Select(o, {"a.bmp", "b.bmp"});
    std::unique_ptr<QMimeData> drag(DragOf(o));
    EXPECT_TRUE(o.SystemTreeView2DragOver(node, drag.get()));
    // Below the last node there is no folder to take the files.
    tree->collapseAll();
    QModelIndex lastTop = tree->model()->index(tree->model()->rowCount(tree->rootIndex()) - 1, 0, tree->rootIndex());
    QPoint empty(10, tree->visualRect(lastTop).bottom() + 10);
    // The point must lie inside the viewport and on no node; otherwise the refusal expected below
    // would have some other cause.
    ASSERT_LT(empty.y(), tree->viewport()->height());
    ASSERT_FALSE(tree->indexAt(empty).isValid());
    EXPECT_FALSE(o.SystemTreeView2DragOver(empty, drag.get()));

    // Collapsing the tree moved the node, so the point found earlier no longer belongs to the
    // target folder.
    node = NodePoint(tree, target);
    o.SystemTreeView2DragDrop(node, drag.get());
    EXPECT_TRUE(f.Saw(PromptKind::YesNo, "Copy 2 File(s) to " + target + " ?"));
    EXPECT_EQ(ReadAll(target + "/a.bmp"), ReadAll(bmps + "/a.bmp"));
    EXPECT_EQ(ReadAll(target + "/b.bmp"), ReadAll(bmps + "/b.bmp"));
    EXPECT_TRUE(f.Texts(PromptKind::Error).isEmpty());
}

TEST(Organizer, DeleteDirTrashesTheTreeButNeverTheHome) {
    OrganizerFixture f;
    QString sorted = f.Category("BmpDir") + "/sorted";
    WriteText(sorted + "/sub/x.bmp", "x");
    WriteText(sorted + "/y.bmp", "y");
    TfrmOrganize o;
    ASSERT_TRUE(o.OpenFolder(sorted));
    o.findChild<QPushButton*>("sbtDelDir")->click();
    EXPECT_TRUE(f.Saw(PromptKind::YesNo, "Do you really want to delete\n" + sorted +
                                             "\nand all of its files and subdirectories ?"));
    EXPECT_FALSE(QFileInfo::exists(sorted));
    EXPECT_EQ(ReadAll(f.TrashFiles() + "/sorted/sub/x.bmp"), QByteArray("x"));
    EXPECT_TRUE(QFileInfo::exists(f.TrashInfo() + "/sorted.trashinfo"));
    // The folder on screen no longer exists, so the window goes up to its parent.
    EXPECT_EQ(o.PathText(), f.Category("BmpDir"));
    // Ctrl+Z brings the tree back and shows it.
    o.Undo();
    EXPECT_EQ(ReadAll(sorted + "/sub/x.bmp"), QByteArray("x"));
    // Undo must take the trash's record away together with the files, or the trash would list an
    // entry without content.
    EXPECT_FALSE(QFileInfo::exists(f.TrashInfo() + "/sorted.trashinfo"));
    EXPECT_EQ(o.PathText(), sorted);

    // The question from the first deletion would otherwise still be recorded, and the check below
    // that no question was asked would fail.
    f.prompts.clear();
    QString home = QString::fromStdString(f.dir / "home");
    ASSERT_TRUE(o.OpenFolder(home));
    o.findChild<QPushButton*>("sbtDelDir")->click();
    EXPECT_TRUE(f.Saw(PromptKind::Error, "\"" + home + "\" cannot be deleted: the home folder."));
    EXPECT_FALSE(f.Saw(PromptKind::YesNo, ""));
    EXPECT_TRUE(QFileInfo(home).isDir());
}

TEST(Organizer, TriageKeysSortFileByFileAndCtrlZTakesEachStepBack) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    // Each file holds its own name as text, so a file can still be recognised after it was moved
    // or renamed.
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) WriteText(bmps + "/" + name, name);
    QString keep = QString::fromStdString(f.dir / "keep");
    QString copies = QString::fromStdString(f.dir / "copies");
    WriteText(keep + "/b.bmp", "older");
    TfrmOrganize o;
    o.SetPreset(1, keep);
    // The folder for preset 2 does not exist yet; the first copy into it has to create it.
    o.SetPreset(2, copies);
    EXPECT_EQ(IniFile(f.ini).ReadString("Organizer", "Preset1", ""), keep.toStdString());
    o.show();
    QListView* list = o.FileList();
    o.SelectRow(0);

    // Space leaves the file where it is and goes on to the next. It counts as a step, which a
    // later Ctrl+Z takes back by returning to a.bmp.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(o.SelectedNames(), QStringList{"b.bmp"});
    // A file of that name in the preset stays; the moved one gets a new name.
    QTest::keyClick(list, Qt::Key_1);
    EXPECT_EQ(ReadAll(keep + "/b (2).bmp"), QByteArray("b.bmp"));
    EXPECT_EQ(ReadAll(keep + "/b.bmp"), QByteArray("older"));
    EXPECT_EQ(Names(o), (QStringList{"a.bmp", "c.bmp", "d.bmp"}));
    EXPECT_EQ(o.SelectedNames(), QStringList{"c.bmp"});
    // With Shift the key copies instead of moving. The selection stays on c.bmp, which the Delete
    // key then sends to the trash.
    QTest::keyClick(list, Qt::Key_2, Qt::ShiftModifier);
    EXPECT_EQ(ReadAll(copies + "/c.bmp"), QByteArray("c.bmp"));
    EXPECT_TRUE(QFileInfo::exists(bmps + "/c.bmp"));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(bmps + "/c.bmp"));
    EXPECT_EQ(o.SelectedNames(), QStringList{"d.bmp"});
    std::size_t steps = o.UndoDepth();
    // A key without a folder behind it changes nothing, so it must not leave a step that a later
    // Ctrl+Z would spend without effect.
    QTest::keyClick(list, Qt::Key_3);
    EXPECT_TRUE(o.StatusText().startsWith("Preset 3 is not set"));
    EXPECT_EQ(o.UndoDepth(), steps);
    EXPECT_TRUE(f.prompts.empty());

    // The steps come back in reverse: c.bmp out of the trash, its copy removed, b.bmp moved home
    // under its old name, and last the step made with Space. The fifth Ctrl+Z finds nothing left.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(bmps + "/c.bmp"), QByteArray("c.bmp"));
    EXPECT_EQ(o.SelectedNames(), QStringList{"c.bmp"});
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(QFileInfo::exists(copies + "/c.bmp"));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(bmps + "/b.bmp"), QByteArray("b.bmp"));
    EXPECT_FALSE(QFileInfo::exists(keep + "/b (2).bmp"));
    EXPECT_EQ(ReadAll(keep + "/b.bmp"), QByteArray("older"));
    EXPECT_EQ(o.SelectedNames(), QStringList{"b.bmp"});
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(o.SelectedNames(), QStringList{"a.bmp"});
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(o.StatusText(), QStringLiteral("Nothing to undo."));
    EXPECT_EQ(Names(o), (QStringList{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
    EXPECT_TRUE(NamesIn(f.TrashFiles()).isEmpty());
}

TEST(Organizer, DuplicateGroupsTrashAllButOneAndNeverAWholeGroup) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    QByteArray same(4000, 's');
    WriteText(bmps + "/x1.bmp", same);
    WriteText(bmps + "/x2.bmp", same);
    WriteText(bmps + "/sub/x3.bmp", same);
    WriteText(bmps + "/near1.bmp", QByteArray(4000, 'n'));
    // The same size as near1.bmp, 3999 + 1 bytes, but another last byte. Size alone would group
    // the two; only a comparison of the content keeps them apart.
    WriteText(bmps + "/near2.bmp", QByteArray(3999, 'n') + 'm');
    TfrmOrganize o;
    bool shown = false;
    // Set up before the search is started, because FindDuplicatesClick does not return until the
    // dialog has closed.
    WhenModal<TfrmDuplicates>([&](TfrmDuplicates* d) {
        shown = true;
        ASSERT_EQ(d->Groups()->topLevelItemCount(), 1);
        EXPECT_EQ(d->MarkedFiles(), (QStringList{bmps + "/x2.bmp", bmps + "/sub/x3.bmp"}));
        // The first file of the group starts unmarked as the one to keep. Marking it as well would
        // delete the last copy, so TrashMarked warns, trashes nothing and keeps the dialog open.
        d->Groups()->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
        d->TrashMarked();
        EXPECT_TRUE(f.Saw(PromptKind::Warning, "Every file of the group"));
        EXPECT_TRUE(d->isVisible());
        d->MarkAllButFirst();
        d->TrashMarked();
    });
    o.FindDuplicatesClick();
    // A failed assertion inside the callback leaves only the callback. This flag shows that the
    // dialog came up at all.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(QFileInfo::exists(bmps + "/x1.bmp"));
    EXPECT_FALSE(QFileInfo::exists(bmps + "/x2.bmp"));
    EXPECT_FALSE(QFileInfo::exists(bmps + "/sub/x3.bmp"));
    EXPECT_TRUE(QFileInfo::exists(bmps + "/near1.bmp") && QFileInfo::exists(bmps + "/near2.bmp"));
    EXPECT_EQ(NamesIn(f.TrashFiles()), (QStringList{"x2.bmp", "x3.bmp"}));

    // One undo brings both files back: whatever was trashed together is a single step.
    o.Undo();
    EXPECT_TRUE(QFileInfo::exists(bmps + "/x2.bmp") && QFileInfo::exists(bmps + "/sub/x3.bmp"));
}

TEST(Organizer, PreviewShowsEachKindOfFile) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    WritePicture(bmps + "/pic.bmp", 40, 30);
    WritePicture(bmps + "/big.jpeg", 900, 700, "JPEG");
    // Of the three images the preview takes the one of 32 pixels, as the table below expects, and
    // neither the first nor the largest.
    WriteCursor(bmps + "/arrow.cur", {16, 32, 48});
    // The .DLG file holds no picture. The preview shows the .JPG of the same base name beside it,
    // hence the size of 60 x 40 in the table.
    WriteText(bmps + "/about.DLG", "dialog");
    WritePicture(bmps + "/about.JPG", 60, 40, "JPEG");
    QByteArray text;
    // Each line is followed by an empty one. The info text leaves the empty ones out and stops
    // early: 50 line ends are expected from the 150 lines.
    for (int i = 1; i <= 150; ++i) text += "line " + QByteArray::number(i) + "\n\n";
    WriteText(bmps + "/notes.txt", text);
    auto bytes = [](const std::vector<std::uint8_t>& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    };
    PaletteClip clip = CountingClip(16, 8, 6);
    WriteText(bmps + "/clip.avi", bytes(BuildAvi(clip)));
    QByteArray tone = bytes(BuildWave(11025, 1, SineTone(11025, 440, 0.3)));
    WriteText(bmps + "/tone.wav", tone);
    WriteText(bmps + "/noise.mpg", QByteArray(5000, 'v'));
    // A header that asks for 900 million pixels.
    DibParts huge;
    huge.width = 30000;
    huge.height = 30000;
    // Only 64 bytes of pixels stand behind the huge size, so the file must be turned away by its
    // header, before memory for the picture is requested.
    huge.bits.assign(64, 0);
    std::vector<std::uint8_t> hugeBytes = MakeBmpFile(huge);
    WriteText(bmps + "/huge.bmp", QByteArray(reinterpret_cast<const char*>(hugeBytes.data()),
                                             static_cast<qsizetype>(hugeBytes.size())));
    TfrmOrganize o;
    // Lifts the picture filter the window opens with; without this the text, dialog and media
    // files have no row to select.
    o.CategoryButton(TfrmOrganize::Bitmaps)->click();
    auto show = [&](const char* name) { o.SelectRow(o.Files()->RowOf(QString::fromLatin1(name))); };

    const struct {
        const char* Name;
        PreviewKind Kind;
        const char* Format;
        QSize Picture;
    } pictures[] = {
        {"pic.bmp", PreviewKind::Picture, "(40 x 30)", {40, 30}},
        {"big.jpeg", PreviewKind::Picture, "(900 x 700)", {900, 700}},
        {"arrow.cur", PreviewKind::Cursor, "(32 x 32)", {32, 32}},
        {"about.DLG", PreviewKind::Dialog, "(60 x 40)", {60, 40}},
    };
    for (const auto& c : pictures) {
        show(c.Name);
        EXPECT_EQ(o.FileNameText(), QString::fromLatin1(c.Name));
        EXPECT_EQ(o.Previewed(), c.Kind) << c.Name;
        EXPECT_EQ(o.FormatText(), QString::fromLatin1(c.Format)) << c.Name;
        EXPECT_EQ(o.Picture().size(), c.Picture) << c.Name;
        EXPECT_FALSE(o.InfoVisible());
    }

    // Coming from a picture, the text has to clear the picture and its size, or they would stay on
    // screen beside the wrong file.
    show("notes.txt");
    EXPECT_EQ(o.Previewed(), PreviewKind::Text);
    EXPECT_TRUE(o.InfoVisible());
    EXPECT_TRUE(o.Picture().isNull());
    EXPECT_TRUE(o.FormatText().isEmpty());
    EXPECT_TRUE(o.InfoText().startsWith("line 1\nline 2\n"));
    EXPECT_EQ(o.InfoText().count('\n'), 50);

    // Clips play in the panel at their own size from (2, 2); sounds play
    // with the bar alone and show their size, having no frames.
    o.show();
    show("clip.avi");
    EXPECT_EQ(o.Previewed(), PreviewKind::Media);
    EXPECT_EQ(o.FormatText(), "6 Frames");
    EXPECT_TRUE(o.Player()->HasVideo());
    EXPECT_NE(o.Player()->GetState(), ClipPlayer::State::Closed);
    EXPECT_TRUE(o.PlayerBar()->isVisible());
    ASSERT_TRUE(o.Display()->isVisible());
    EXPECT_EQ(o.Display()->FrameRect(o.Display()->size()), QRect(2, 2, 16, 8));
    EXPECT_EQ(o.Display()->geometry(), o.Display()->parentWidget()->rect());
    // Played once to the end, as the player of the desktop it came from.
    EXPECT_TRUE(QTest::qWaitFor([&] { return o.Player()->GetState() == ClipPlayer::State::Stopped; }, 3000));
    // Positions count from 0, so the last of six frames is 5. The clip has stopped there and not
    // gone back to its start.
    EXPECT_EQ(o.Player()->Position(), 5);

    show("tone.wav");
    EXPECT_EQ(o.Previewed(), PreviewKind::Media);
    // The expected size is formatted with the user's locale, because the separator between
    // thousands differs from one to another.
    EXPECT_EQ(o.FormatText(), QLocale().toString(tone.size()) + " bytes");
    EXPECT_TRUE(o.Player()->HasSound());
    EXPECT_FALSE(o.Player()->HasVideo());
    EXPECT_TRUE(o.PlayerBar()->isVisible());
    EXPECT_FALSE(o.Display()->isVisible());

    // The extension promises a film but the content is none. The player opened for tone.wav must
    // be closed all the same, and the reason goes to the status line instead of a message box.
    show("noise.mpg");
    EXPECT_EQ(o.Previewed(), PreviewKind::None);
    EXPECT_EQ(o.Player()->GetState(), ClipPlayer::State::Closed);
    EXPECT_TRUE(o.FormatText().isEmpty());
    EXPECT_TRUE(o.StatusText().startsWith("noise.mpg: ")) << o.StatusText().toStdString();

    // Another file closes the player.
    show("tone.wav");
    show("pic.bmp");
    EXPECT_EQ(o.Player()->GetState(), ClipPlayer::State::Closed);
    EXPECT_FALSE(o.PlayerBar()->isVisible());

    show("huge.bmp");
    EXPECT_EQ(o.Previewed(), PreviewKind::None);
    EXPECT_TRUE(o.Picture().isNull());
    EXPECT_TRUE(o.FormatText().isEmpty());
    EXPECT_TRUE(o.StatusText().contains("larger than Trovex")) << o.StatusText().toStdString();
}

TEST(Organizer, DoubleClickOpensPicturesButNoPrograms) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    WritePicture(bmps + "/pic.bmp", 4, 4);
    WriteText(bmps + "/pic2.bmp", QByteArray("MZ\x90\x00 a program in disguise", 29));
    WriteText(bmps + "/SETUP.EXE", "MZ");
    // The desktop's handler: the test stands in for it.
    UrlRecorder desktop;
    // Qt calls the slot by its name, here "Open", for each file URL that would otherwise go to the
    // desktop. Nothing is started during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    TfrmOrganize o;
    o.CategoryButton(TfrmOrganize::Bitmaps)->click();
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    QListView* list = o.FileList();
    // pic2.bmp has the name of a picture but begins with "MZ", the mark of a program, so it has to
    // be refused by its content. SETUP.EXE is refused too, and only pic.bmp may reach the desktop.
    for (const char* name : {"pic2.bmp", "SETUP.EXE", "pic.bmp"}) {
        QModelIndex index = o.Files()->index(o.Files()->RowOf(QString::fromLatin1(name)));
        // The row has to be in view, as the clicks go to a point of the viewport and not to an
        // index.
        list->scrollTo(index);
        QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The handler is registered for the whole process and would otherwise still point at `desktop`
    // after the test has ended.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(bmps + "/pic.bmp")});
    QStringList warnings = f.Texts(PromptKind::Warning);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], QStringLiteral("\"pic2.bmp\" was not opened: it is a Windows or DOS program, and opening it "
                                          "could start it."));
    EXPECT_TRUE(warnings[1].startsWith("\"SETUP.EXE\" was not opened"));
}

TEST(Organizer, CreateDirAndCloneAddBesideTheSource) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    WritePicture(bmps + "/pic.bmp", 6, 6);
    TfrmOrganize o;
    auto* mkDir = o.findChild<QPushButton*>("sbtMkDir");

    f.textAnswer = QStringLiteral("Sorted");
    mkDir->click();
    EXPECT_TRUE(QFileInfo(bmps + "/Sorted").isDir());
    EXPECT_EQ(o.SelectedFolder(o.DestinationTree()), bmps + "/Sorted");
    // The answer is still "Sorted", so the second click meets the folder made by the first.
    mkDir->click();
    EXPECT_TRUE(f.Saw(PromptKind::Error, "\"" + bmps + "/Sorted\" exists already."));
    f.textAnswer = QStringLiteral("../escape");
    mkDir->click();
    EXPECT_TRUE(f.Saw(PromptKind::Error, "\"../escape\" is not a valid directory name."));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(bmps).absolutePath() + "/escape"));
    // Without a text answer the input box counts as cancelled, which must pass silently: no folder
    // and no error.
    f.textAnswer.reset();
    f.prompts.clear();
    mkDir->click();
    EXPECT_TRUE(f.prompts.empty());

    o.SelectRow(o.Files()->RowOf("pic.bmp"));
    // The clone takes the next free name beside its source and becomes the selected file, so the
    // user can go on with the copy.
    o.findChild<QPushButton*>("sbtClone")->click();
    EXPECT_EQ(ReadAll(bmps + "/pic (2).bmp"), ReadAll(bmps + "/pic.bmp"));
    EXPECT_EQ(o.SelectedNames(), QStringList{"pic (2).bmp"});
    // Undoing a clone removes the new file; the source was never touched.
    o.Undo();
    EXPECT_FALSE(QFileInfo::exists(bmps + "/pic (2).bmp"));
    EXPECT_EQ(Names(o), QStringList{"pic.bmp"});
}

TEST(Organizer, OpensOnLastDstDirAndKeepsItsLayoutInTheOrganizerSection) {
    OrganizerFixture f("OrgTips=0\n", "rbJPGs=1\nPreset4=/x\n");
    QString elsewhere = QString::fromStdString(f.dir / "else");
    WritePicture(elsewhere + "/z.jpg", 3, 3, "JPEG");
    IniFile(f.ini).WriteString("Config", "LastDstDir", elsewhere.toStdString());
    // The fixture loaded the settings before LastDstDir was written, so they have to be read again
    // before the window is built.
    LoadSettings();
    TfrmOrganize o;
    EXPECT_EQ(o.PathText(), elsewhere);
    EXPECT_EQ(Names(o), QStringList{"z.jpg"});
    EXPECT_EQ(o.SelectedFolder(o.SourceTree()), elsewhere);
    EXPECT_EQ(o.SelectedFolder(o.DestinationTree()), elsewhere);
    EXPECT_TRUE(o.CategoryButton(TfrmOrganize::Jpegs)->isChecked());
    EXPECT_EQ(o.Preset(4), QStringLiteral("/x"));
    // Both trees show the folder on screen, also after the file system
    // model has listed its neighbours in the background.
    o.resize(700, 500);
    o.show();
    QTest::qWait(800);
    for (QTreeView* tree : {o.SourceTree(), o.DestinationTree()}) {
        // Tests a point two pixels inside the left edge of the node, since a long folder name may
        // reach past the right edge of the tree.
        QRect node = tree->visualRect(tree->currentIndex());
        EXPECT_TRUE(tree->viewport()->rect().contains(QPoint(node.left() + 2, node.center().y())))
            << tree->objectName().toStdString();
    }
    EXPECT_TRUE(o.FileList()->toolTip().isEmpty());
    o.SetHints(true);
    EXPECT_TRUE(o.FileList()->toolTip().startsWith("This list shows the files of above Source directory.\nMark"));

    o.CategoryButton(TfrmOrganize::Bitmaps)->click();
    // Closing by reject still stores the layout, and the folder goes into the settings in memory.
    // The file keeps the old folder until someone else writes it.
    o.reject();
    EXPECT_EQ(Settings().LastDstDir, f.Category("BmpDir").toStdString());
    IniFile ini(f.ini);
    EXPECT_FALSE(ini.ReadString("Organizer", "NormPos", "").empty());
    // Each default is the opposite of the expected value, so a key that was never written cannot
    // pass the check.
    EXPECT_TRUE(ini.ReadBool("Organizer", "rbBmps", false));
    EXPECT_FALSE(ini.ReadBool("Organizer", "rbJPGs", true));
    EXPECT_FALSE(ini.ValueExists("Organizer", "rbOthers"));
    // The main window, not the organizer, writes the folder after OK.
    EXPECT_EQ(ini.ReadString("Config", "LastDstDir", ""), elsewhere.toStdString());
}

TEST(Organizer, EnterIsOkAndEscapeCloses) {
    OrganizerFixture f;
    WritePicture(f.Category("BmpDir") + "/pic.bmp", 2, 2);
    const struct {
        Qt::Key Key;
        int Result;
    } cases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    // Each key gets a window of its own, as it closes the one it is pressed in.
    for (const auto& c : cases) {
        TfrmOrganize o;
        o.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
        o.SelectRow(0);
        // From the file list, which has the focus when the window opens.
        QTest::keyClick(o.FileList(), c.Key);
        EXPECT_FALSE(o.isVisible());
        EXPECT_EQ(o.result(), c.Result);
    }
}

TEST(Organizer, ThumbnailsArriveFromTheBackground) {
    OrganizerFixture f;
    QString bmps = f.Category("BmpDir");
    WritePicture(bmps + "/wide.bmp", 200, 100);
    WritePicture(bmps + "/small.png", 20, 10, "PNG");
    WriteText(bmps + "/notes.txt", "text");
    TfrmOrganize o;
    o.CategoryButton(TfrmOrganize::Bitmaps)->click();
    o.SetThumbnailView(true);
    o.show();
    EXPECT_EQ(o.FileList()->viewMode(), QListView::IconMode);
    // Looks the row up anew at each call, so it stays right if rows move while the thumbnails
    // arrive. Until the thumbnail is there the decoration is an icon, and its type turning into a
    // pixmap is the signal to go on.
    auto decoration = [&](const char* name) {
        return o.Files()->index(o.Files()->RowOf(QString::fromLatin1(name))).data(Qt::DecorationRole);
    };
    ASSERT_TRUE(WaitFor([&] { return decoration("wide.bmp").userType() == QMetaType::QPixmap; }));
    // Each thumbnail is a square with the picture, shrunk or not, in its
    // middle.
    QImage wide = decoration("wide.bmp").value<QPixmap>().toImage();
    // 200 x 100 shrinks to 96 x 48, centred in rows 24 to 71. Row 20 is therefore still
    // transparent and row 25 has the picture's colour.
    EXPECT_EQ(wide.size(), QSize(96, 96));
    EXPECT_EQ(wide.pixelColor(48, 48), QColor(40, 120, 200));
    EXPECT_EQ(wide.pixelColor(48, 20).alpha(), 0);
    EXPECT_EQ(wide.pixelColor(48, 25), QColor(40, 120, 200));
    ASSERT_TRUE(WaitFor([&] { return decoration("small.png").userType() == QMetaType::QPixmap; }));
    QImage small = decoration("small.png").value<QPixmap>().toImage();
    // 20 x 10 is not enlarged. Centred, it covers columns 38 to 57 and rows 43 to 52, so (38, 43)
    // is its corner and (30, 48) lies outside.
    EXPECT_EQ(small.pixelColor(48, 48), QColor(40, 120, 200));
    EXPECT_EQ(small.pixelColor(30, 48).alpha(), 0);
    EXPECT_EQ(small.pixelColor(38, 43), QColor(40, 120, 200));
    // A file that is no picture keeps its icon, in the thumbnail view too.
    EXPECT_EQ(decoration("notes.txt").userType(), QMetaType::QIcon);

    o.SetThumbnailView(false);
    EXPECT_EQ(o.FileList()->viewMode(), QListView::ListMode);
    EXPECT_EQ(decoration("wide.bmp").userType(), QMetaType::QIcon);
}

}  // namespace
}  // namespace trovex::test
