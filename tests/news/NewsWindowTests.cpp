/*
 * Drives the news grabber window, its picture preview and the main window's news jobs against a
 * scripted server and a settings file of the test's own. The fixture has to be built before the
 * window, because the window shows values from the loaded settings. Starting a session, opening a
 * modal viewer or triggering the options dialog does not return until that work is over, so
 * whatever must happen meanwhile is queued beforehand on a timer or hooked to a signal. Message
 * boxes never appear: the fixture records them in prompts and answers yes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "NewsWindowFixture.h"
#include "app/TfrmMain.h"
#include "app/WindowFactory.h"
#include "news/PendingGridModel.h"
#include "news/PicturePreview.h"
#include "news/TfrmCfgNNTP2.h"
#include "news/TfrmNewsGrab.h"
#include "nntp/PendingList.h"
#include "program/ProgramWindows.h"
#include "tests/support/ArticleText.h"
#include "tests/support/ScriptedNntpServer.h"
#include "widgets/TfrmImgShow.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;
using Reply = ScriptedNntpServer::Reply;

// Head(2) answers with the status line "221 2 <w2@scripted> head" and three header lines. The id
// has the same form as the one in the scripted NEXT reply, so both name the same article.
std::string Head(int n) {
    return ScriptedNntpServer::Multi("221 " + std::to_string(n) + " <w" + std::to_string(n) + "@scripted> head",
                                     {"From: ann@example.org", "Subject: picture " + std::to_string(n), "Lines: 400"});
}

QString ActionText(TfrmNewsGrab& w) { return w.ActionLabel()->text(); }

// Both rounds write fresh settings, once without and once with Verbose=1. The Status tab is hidden
// rather than removed, so index 2 names it in both rounds.
TEST(NewsGrabWindow, StartsIdleAndShowsTheStatusTabOnlyWithVerbose) {
    for (bool verbose : {false, true}) {
        NewsWindowFixture f(119, {}, verbose ? "Verbose=1\n" : "");
        TfrmNewsGrab w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("v") + QString::fromStdString(Settings().ShortVersion));
        EXPECT_EQ(w.Tabs()->tabText(2), "Status");
        EXPECT_EQ(w.Tabs()->isTabVisible(2), verbose);
        EXPECT_EQ(w.Tabs()->currentIndex(), 0);
        EXPECT_EQ(ActionText(w), "idle..");
        EXPECT_TRUE(w.StartAction()->isEnabled());
        EXPECT_FALSE(w.StopAction()->isEnabled());
        // StopFlag is already set while the window is idle, so true here does not mean that
        // somebody pressed Stop.
        EXPECT_TRUE(Settings().StopFlag);
        EXPECT_EQ(w.findChild<QLabel*>("lblGroup")->text(), "alt.binaries.full.post.verified.playboy");
    }
}

TEST(NewsGrabWindow, StatusListKeepsItsNewest1001Lines) {
    NewsWindowFixture f(119, {});
    TfrmNewsGrab w;
    for (int i = 0; i < 1200; ++i) w.AddStatusLine("line " + std::to_string(i));
    QStringList lines = w.StatusList()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 1001);
    EXPECT_EQ(lines.front(), "line 199");
    EXPECT_EQ(lines.back(), "line 1199");
}

TEST(NewsGrabWindow, DeleteRemovesTheSelectedRowsKeepsTheHeaderAndTheListFile) {
    ScriptedNntpServer server;
    // The group reports two articles, 1 to 2. The session reads the head of 1, moves on with NEXT
    // to 2, reads that head and stops there, since 2 is the group's last number.
    server.On("GROUP alt.test", Reply{"211 2 1 2 alt.test\r\n"});
    server.On("HEAD 1", Reply{Head(1)});
    server.On("HEAD 2", Reply{Head(2)});
    server.On("NEXT", Reply{"223 2 <w2@scripted> next\r\n"});
    NewsWindowFixture f(server.Port(), {"alt.test"});
    TfrmNewsGrab w;
    // Returns only when the session is over, so the rows can be checked straight away without
    // waiting for events.
    w.aStartExecute();
    // The scan reached the group's last article: both rows wait in the grid.
    ASSERT_EQ(w.PendingModel().rowCount(), 2);
    std::string pend = f.downloads() + "alt.test.Pend";
    QItemSelectionModel* selection = w.PendingGrid()->selectionModel();

    w.DeleteSelectedRows();  // nothing selected
    EXPECT_EQ(w.PendingModel().rowCount(), 2);

    // The Rows flag widens the single cell to its whole row. Row 0 holds article 1, so the row
    // that is left must show "2" in the Art.# column.
    selection->select(w.PendingModel().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.DeleteSelectedRows();
    ASSERT_EQ(w.PendingModel().rowCount(), 1);
    EXPECT_EQ(w.PendingModel().data(w.PendingModel().index(0, 3), Qt::DisplayRole).toString(), "2");
    PendingList file;
    // Loaded afresh from disk, to show that a deletion reaches the list file at once and not only
    // the grid.
    ASSERT_TRUE(file.Load(pend));
    EXPECT_EQ(file.Count(), 1u);

    w.PendingGrid()->selectAll();
    w.DeleteSelectedRows();
    EXPECT_EQ(w.PendingModel().rowCount(), 0);
    EXPECT_EQ(w.PendingModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Subject:");
    EXPECT_EQ(w.PendingModel().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Art.#");
    // An emptied list is still a file with its header line, the columns separated by TABs and the
    // line ended by CR LF.
    EXPECT_EQ(ReadFileText(pend), "Subject:\tSender:\tSize (kb):\tArt.#\r\n");
}

TEST(NewsGrabWindow, ClosingDuringASessionTakesEffectWhenTheSessionHasEnded) {
    ScriptedNntpServer server;
    server.On("GROUP", Reply{"", false, true});  // the server falls silent
    NewsWindowFixture f(server.Port(), {"alt.test"});
    // The window deletes itself on closing, so it must live on the heap, and the QPointer turns
    // null at the moment it is gone.
    QPointer<TfrmNewsGrab> w = new TfrmNewsGrab;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    bool asked = false;
    // Queued before the session starts, because aStartExecute does not return while the server is
    // silent. The timer fires inside the session's own wait.
    QTimer::singleShot(300, [&] {
        asked = true;
        w->close();
    });
    QElapsedTimer t;
    t.start();
    w->aStartExecute();
    // The close ended the wait at once instead of the 20 s time limit, and
    // the window outlived the session's loop.
    EXPECT_TRUE(asked);
    // 5000 ms leaves room for a slow machine but stays well below the fixture's Timeout=20, so a
    // session that merely ran into its time limit fails here.
    EXPECT_LT(t.elapsed(), 5000);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(ActionText(*w), "Termination requested.");
    // The deletion comes later from the event loop, so the test has to keep events running until
    // the pointer is null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 2000));
}

TEST(NewsGrabWindow, PreviewOpensTheSavedPictureAsOneArgumentWithoutAShell) {
    TempDir tools;
    // The script stores its first argument beside itself, without a line end, so the file can be
    // compared byte for byte. A path split at its blanks would leave only the piece before the
    // first blank.
    std::string viewer = tools.Write("viewer.sh", std::string("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/argument.txt\"\n"));
    ::chmod(viewer.c_str(), 0755);
    NewsWindowFixture f(119, {}, "Imager=" + viewer + "\n", "ImagerType=2\n");
    TfrmNewsGrab w;
    // Blanks, a command substitution and both kinds of quote: a shell that read this name would
    // change it or create a file called pwned.
    const std::string name = "a $(touch pwned) 'b\".jpg";
    std::string path = f.dir.Write("News/" + name, SmallJpeg());
    ASSERT_EQ(w.Session().GroupFolder(), f.downloads());

    // Nothing shown yet.
    w.OpenPreview(true);
    ASSERT_EQ(f.prompts.size(), 1u);
    EXPECT_EQ(f.prompts.back().second, "No picture to show.");

    ASSERT_TRUE(w.ShowPreview(path, name));
    EXPECT_EQ(w.findChild<QLabel*>("Label7")->text(), QString::fromStdString(name));
    EXPECT_EQ(w.findChild<QLabel*>("Label5")->text(), "< current image >");
    EXPECT_FALSE(w.findChild<PicturePreview*>("Image2")->Picture().isNull());
    w.OpenPreview(true);
    std::string argument = tools / "argument.txt";
    // The viewer is a process of its own, so its result has to be polled. Its shell creates the
    // file before printf fills it, hence the check for a size above 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(argument) && fs::file_size(argument) > 0; }, 5000));
    EXPECT_EQ(ReadFileText(argument), path);
    EXPECT_FALSE(fs::exists(f.downloads() + "pwned"));
    EXPECT_FALSE(fs::exists(tools / "pwned"));
    // Still the one message from the attempt without a picture: a successful start reports
    // nothing.
    EXPECT_EQ(f.prompts.size(), 1u);

    // The left box still shows its placeholder caption.
    w.OpenPreview(false);
    EXPECT_EQ(f.prompts.back().second, "No picture to show.");

    // The internal viewer, shown modally for the picture.
    Settings().ImagerType = 0;
    QString shown;
    // Set up before OpenPreview, which blocks while the modal viewer is open. Without the close()
    // from this timer the test would hang there.
    QTimer::singleShot(200, [&] {
        if (auto* viewer = qobject_cast<TfrmImgShow*>(QApplication::activeModalWidget())) {
            shown = viewer->Path();
            viewer->close();
        }
    });
    w.OpenPreview(true);
    EXPECT_EQ(shown, QString::fromStdString(path));

    // The preview still shows the picture it has loaded, but opening goes back to the file, so its
    // absence is noticed only now.
    fs::remove(path);
    w.OpenPreview(true);
    EXPECT_EQ(f.prompts.back().second, QStringLiteral("Picture not found:\n") + QString::fromStdString(path));
}

TEST(PicturePreview, ShrinksInFivePercentStepsAndCentres) {
    bool scaled = true;
    // 300 x 200 takes three steps: 285 x 190, 270.75 x 180.5, 257.2125 x 171.475.
    QRect r = PicturePreview::PlaceInBox(QSize(300, 200), QSize(265, 265), &scaled);
    EXPECT_TRUE(scaled);
    // The rest is halved: (265 - 257.2125) / 2 = 3.89 and (265 - 171.475) / 2 = 46.76. The left
    // and top edges are rounded down, the right one (261.11) and the bottom one (218.24) up, to
    // 262 and 219.
    EXPECT_EQ(r.left(), 3);
    EXPECT_EQ(r.top(), 46);
    // Left plus width is used because QRect::right() gives one less than the real edge.
    EXPECT_EQ(r.left() + r.width(), 262);
    EXPECT_EQ(r.top() + r.height(), 219);
    // A picture that fits is drawn as it is, from the top left corner.
    EXPECT_EQ(PicturePreview::PlaceInBox(QSize(200, 265), QSize(265, 265), &scaled), QRect(0, 0, 200, 265));
    EXPECT_FALSE(scaled);
}

TEST(MainWindowNews, ToolbarStopPointsAtTheGrabberWhileItsSessionRuns) {
    ScriptedNntpServer server;
    server.On("GROUP", Reply{"411 no such group\r\n"});
    NewsWindowFixture f(server.Port(), {"alt.none"});
    // Declared before the main window, which is given its address, so that it is also destroyed
    // after it.
    ProgramWindows factory;
    TfrmMain main;
    main.SetWindowFactory(&factory);
    // Both start with the value that fails the checks below, so a signal that never arrives cannot
    // pass unnoticed.
    QAction* duringRun = nullptr;
    bool scanAllEnabled = true;
    QObject::connect(&main, &TfrmMain::JobWindowReady, [&](QWidget*) {
        duringRun = main.Button("siStop")->defaultAction();
        scanAllEnabled = main.Action("aScanAll")->isEnabled();
    });
    // Returns after the session has ended, so the toolbar's state during the run can only be seen
    // from the signal handler above.
    main.StartJob(TfrmMain::Job::ScanNG);

    ASSERT_EQ(main.Area()->subWindowList().size(), 1);
    auto* w = qobject_cast<TfrmNewsGrab*>(main.Area()->subWindowList()[0]->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(duringRun, w->StopAction());
    EXPECT_FALSE(scanAllEnabled);
    EXPECT_EQ(ActionText(*w), "Termination requested.");
    EXPECT_TRUE(server.Commands().size() >= 2);
    // Afterwards the toolbar is the main window's own again.
    EXPECT_EQ(main.Button("siStop")->defaultAction(), main.Action("aStop"));
    EXPECT_TRUE(main.Action("aScanAll")->isEnabled());
}

TEST(MainWindowNews, TheInternetScanningOptionsOpenTheNewsOptionsDialog) {
    ScriptedNntpServer server;
    NewsWindowFixture f(server.Port(), {"alt.none"});
    ProgramWindows factory;
    TfrmMain main;
    main.SetWindowFactory(&factory);
    QString shown;
    // The dialog is modal: look at it once it is up, then cancel it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<TfrmCfgNNTP2*>(w); dialog && dialog->isVisible()) {
                shown = dialog->metaObject()->className();
                dialog->reject();
            }
        }
    });
    // Stays in the dialog's event loop until the timer above rejects the dialog; only there does
    // the 0 ms timer get its turn.
    main.Action("aWebConfig")->trigger();
    EXPECT_EQ(shown, QStringLiteral("trovex::TfrmCfgNNTP2"));
}

}  // namespace
}  // namespace trovex::test
