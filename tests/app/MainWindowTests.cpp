/*
 * Drives the main window through whole scans and checks its actions, buttons, log, recent list and
 * settings file, then covers date formats and the hand-off between two processes. A scan test
 * typically puts a folder into the shared Settings() record and calls StartJob, which returns once
 * the scan is over. Checks in the middle of a scan are therefore queued from JobWindowReady with a
 * zero timer and run when the scan pumps events. AppFixture has to be constructed before the
 * window and outlive it, because it supplies the program folder and answers the message boxes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "AppFixture.h"
#include "app/LogListModel.h"
#include "app/RecentScans.h"
#include "app/SingleInstance.h"
#include "app/TfrmGrab.h"
#include "app/TfrmMain.h"
#include "app/WindowFactory.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "widgets/PreviewPanel.h"

namespace trovex::test {
namespace {

// Actions expected to be enabled while the program is idle and disabled for as long as a scan
// runs.
const char* const kFrameJobBound[] = {"aQuit",  "aResConfig", "aWebConfig", "aAbout",  "aOrganizer",
                                      "aHelp",  "aScanFile",  "aScanDir",   "aScanAll"};
// Actions that must stay enabled even in the middle of a scan.
const char* const kNeverDisabled[] = {"aScanNG", "aResBrow", "aCheck4Updates", "aMailingList"};

// A folder of three files that match *.EXE (not executables: the scan
// opens them, finds nothing and goes on).
std::string ScanFolder(const TempDir& dir) {
    // One file lies in a sub-folder, so the log can show that the scan descends. A scan of this
    // folder lists three files.
    for (const char* name : {"one.EXE", "two.EXE", "sub/three.EXE"}) dir.Write(std::string("scan/") + name, "MZ?");
    return dir / "scan";
}

TEST(MainWindow, ActionStatesBeforeDuringAndAfterAScan) {
    AppFixture f;
    std::string folder = ScanFolder(f.dir);
    TfrmMain main;
    main.show();
    for (const char* name : kFrameJobBound) EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
    EXPECT_EQ(main.Button("siScanAll")->defaultAction(), main.Action("aScanAll"));
    EXPECT_EQ(main.Button("siStop")->defaultAction(), main.Action("aStop"));
    EXPECT_TRUE(main.Button("siStop")->toolTip().isEmpty());
    EXPECT_FALSE(main.RecentMenu()->isEnabled());

    // Set inside the queued check. Without it, a scan that never pumped events would skip the
    // whole block and the test would still pass.
    bool checkedDuring = false;
    QObject::connect(&main, &TfrmMain::JobWindowReady, &main, [&](QWidget* child) {
        auto* grab = qobject_cast<TfrmGrab*>(child);
        ASSERT_TRUE(grab);
        // Runs at the scan's first event pump.
        QTimer::singleShot(0, &main, [&, grab] {
            checkedDuring = true;
            EXPECT_TRUE(grab->Scanning());
            for (const char* name : kFrameJobBound) EXPECT_FALSE(main.Action(name)->isEnabled()) << name;
            for (const char* name : kNeverDisabled) EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
            // During a scan the toolbar buttons serve the grab window's own actions instead of the
            // main window's, so the button's default action changes and not just its enabled
            // state.
            EXPECT_EQ(main.Button("siStop")->defaultAction(), grab->StopAction());
            EXPECT_TRUE(main.Button("siStop")->isEnabled());
            EXPECT_EQ(main.Button("siStop")->toolTip(), "stop the current scanning process");
            EXPECT_EQ(main.Button("siScanAll")->defaultAction(), grab->ScanAllAction());
            EXPECT_FALSE(main.Button("siScanAll")->isEnabled());
            // The buttons keep their pictures while they serve the scan.
            for (const char* name : {"siScanAll", "siScanDir", "siScanFile", "siStop"})
                EXPECT_FALSE(main.Button(name)->icon().isNull()) << name;
            // The log stays readable (not greyed) while the scan runs.
            EXPECT_TRUE(grab->LogList().isEnabled());
            // The scan's status hint is in the main window's status bar.
            EXPECT_TRUE(main.statusBar()->currentMessage().startsWith("Scanning "))
                << main.statusBar()->currentMessage().toStdString();
        });
    });
    // With a folder in this slot the job scans it without opening a chooser. The scan takes the
    // value and leaves the slot empty, so it has to be filled again before another such job.
    Settings().PendingScanDir = folder;
    main.StartJob(TfrmMain::Job::ScanDir);
    EXPECT_TRUE(checkedDuring);

    // The grab window outlives its scan and keeps the log, which is what the checks below read.
    TfrmGrab* grab = main.Grab();
    ASSERT_TRUE(grab);
    EXPECT_FALSE(grab->Scanning());
    for (const char* name : kFrameJobBound) EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
    EXPECT_EQ(main.Button("siScanAll")->defaultAction(), main.Action("aScanAll"));
    EXPECT_EQ(main.Button("siStop")->defaultAction(), main.Action("aStop"));
    // The button is back on the main window's stop action, which is disabled because nothing is
    // left to stop.
    EXPECT_FALSE(main.Button("siStop")->isEnabled());
    EXPECT_TRUE(grab->ScanAllAction()->isEnabled());
    EXPECT_FALSE(grab->StopAction()->isEnabled());
    // Sub-folders first, then the folder's own files; each listed.
    QStringList lines;
    for (int i = 0; i < grab->LogModel().rowCount(); ++i) lines << grab->LogModel().Line(i);
    EXPECT_TRUE(lines.contains(QString::fromStdString("processing " + folder + "/sub/three.EXE ..")));
    EXPECT_EQ(lines.last(), "Finished !");
    EXPECT_TRUE(f.Saw(PromptKind::Information, "Finished!\n\nBitmaps:"));
    // The folder joins the recent list; the hand-over slots are empty again.
    EXPECT_EQ(main.Recent().Entries(), QStringList{QString::fromStdString(folder)});
    EXPECT_TRUE(main.RecentMenu()->isEnabled());
    EXPECT_TRUE(Settings().PendingScanDir.empty());
    // The flag is also up after a scan that ran to its end, so a raised flag means that no scan
    // should go on, not that the user stopped one.
    EXPECT_TRUE(Settings().StopFlag);
    // The default is false, so this passes only if the scan really wrote a true value to the file.
    EXPECT_TRUE(IniFile(f.ini).ReadBool("Config", "LastSuccess", false));
}

TEST(MainWindow, StopAsksAndAnswerNoKeepsScanning) {
    AppFixture f;
    std::string folder = ScanFolder(f.dir);
    // The job that scans everything takes its folders from the search list in the settings file,
    // not from PendingScanDir.
    IniFile(f.ini).WriteString("Config", "SrchDir", folder);
    TfrmMain main;
    int asked = 0;
    QObject::connect(&main, &TfrmMain::JobWindowReady, &main, [&](QWidget* child) {
        auto* grab = qobject_cast<TfrmGrab*>(child);
        QTimer::singleShot(0, &main, [&, grab] {
            // The prompt handler reads `answer` when a box appears, so changing it between two
            // clicks gives the same question first a No and then a Yes. click() runs the handler
            // before it returns, which lets the flag be checked directly afterwards.
            f.answer = false;
            main.Button("siStop")->click();
            // Adds 1 if the question was shown. The sum is checked after the job: 0 would mean
            // that the callback never ran or that no question came, 2 that the job announced its
            // window twice.
            asked += f.Saw(PromptKind::YesNo, "Stop scanning?");
            EXPECT_FALSE(Settings().StopFlag);
            f.answer = true;
            main.Button("siStop")->click();
            EXPECT_TRUE(Settings().StopFlag);
        });
    });
    main.StartJob(TfrmMain::Job::ScanAll);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f.Saw(PromptKind::Information, "Stopped at your request !"));
    ASSERT_TRUE(main.Grab());
    EXPECT_EQ(main.Grab()->LogModel().Line(main.Grab()->LogModel().rowCount() - 1), "(stopped at your request)");
    // The global search keeps where it stopped, for the next one to resume.
    EXPECT_FALSE(IniFile(f.ini).ReadString("Config", "LastDirScanned", "").empty());
}

TEST(MainWindow, ClosingDuringAScanStopsItAndClosesAfterwards) {
    AppFixture f;
    std::string folder = ScanFolder(f.dir);
    TfrmMain main;
    main.show();
    // Becomes true only if the callback ran and the main window was still visible after the grab
    // window had refused to close.
    bool refused = false;
    QObject::connect(&main, &TfrmMain::JobWindowReady, &main, [&](QWidget* child) {
        QTimer::singleShot(0, &main, [&, child] {
            // The grab window runs the scan in its own calls: it must stay.
            EXPECT_FALSE(child->close());
            refused = main.isVisible();
            // Closing the main window in mid-scan just raises the stop flag. The window must stay,
            // since StartJob is still on the call stack and uses it.
            main.close();
            EXPECT_TRUE(main.isVisible());
            EXPECT_TRUE(Settings().StopFlag);
        });
    });
    Settings().PendingScanDir = folder;
    main.StartJob(TfrmMain::Job::ScanDir);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(f.Saw(PromptKind::Information, "Stopped at your request !"));
    // StartJob has returned by now, and one pass of the event loop lets the postponed close take
    // effect.
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.isVisible());
    // The toolbar state and the recent list reached the settings file.
    EXPECT_FALSE(IniFile(f.ini).ReadString("MainProperties\\TfrmMainToolbar", "State", "").empty());
    EXPECT_EQ(IniFile(f.ini).ReadString("MainProperties\\TfrmMain.ResHist", "Item_0", ""), folder);
}

// The list is newest first, holds at most twelve entries and has no duplicates. Adding d0 to d13
// makes fourteen, so the two oldest fall off and d13 to d2 remain.
TEST(RecentScans, MoveToTopTwelveEntriesAndPathsCompareExactly) {
    RecentScans recent;
    for (int i = 0; i < 14; ++i) recent.Add(QStringLiteral("/data/d%1").arg(i));
    ASSERT_EQ(recent.Entries().size(), 12);
    EXPECT_EQ(recent.Entries().first(), "/data/d13");
    EXPECT_EQ(recent.Entries().last(), "/data/d2");  // d0 and d1 dropped
    recent.Add(QStringLiteral("/data/d5"));
    // Adding a path that is already listed moves it to the front, so the size stays 12 and nothing
    // is dropped from the end.
    EXPECT_EQ(recent.Entries().size(), 12);
    EXPECT_EQ(recent.Entries().first(), "/data/d5");
    EXPECT_EQ(recent.Entries().count(QStringLiteral("/data/d5")), 1);
    // Another folder on Linux: listed beside it, not merged into it.
    recent.Add(QStringLiteral("/DATA/D5"));
    // The differently spelled path is a thirteenth entry, which pushes out d2 and leaves d3 as the
    // last one.
    EXPECT_EQ(recent.Entries().mid(0, 2), (QStringList{"/DATA/D5", "/data/d5"}));
    EXPECT_EQ(recent.Entries().last(), "/data/d3");
    // An empty path is ignored, so the front entry does not change.
    recent.Add(QString());
    EXPECT_EQ(recent.Entries().first(), "/DATA/D5");

    TempDir dir;
    IniFile ini(dir / "t.ini");
    // A number far beyond the twelve slots: writing Item_0 to Item_11 alone would leave it behind,
    // so Save has to clear old entries as well.
    ini.WriteString("MainProperties\\TfrmMain.ResHist", "Item_40", "stale");
    recent.Save(ini, "MainProperties\\TfrmMain.ResHist");
    EXPECT_EQ(ini.ReadString("MainProperties\\TfrmMain.ResHist", "Item_0", ""), "/DATA/D5");
    EXPECT_EQ(ini.ReadString("MainProperties\\TfrmMain.ResHist", "Item_11", ""), "/data/d3");
    EXPECT_FALSE(ini.ValueExists("MainProperties\\TfrmMain.ResHist", "Item_40"));
    // Both entries come back at the next start.
    RecentScans back;
    // The section name is given in lower case on purpose, since names in the settings file compare
    // without regard to case.
    back.Load(ini, "mainproperties\\tfrmmain.reshist");
    EXPECT_EQ(back.Entries(), recent.Entries());
}

TEST(RecentScans, AnEntryThatIsNoFolderStartsNothingAndTheListPersists) {
    AppFixture f;
    std::string file = f.dir.Write("scan/one.EXE", "MZ");
    {
        // The inner scope destroys this window before the next one is built, so the second can
        // know the list only from the settings file.
        TfrmMain main;
        main.AddRecent(QString::fromStdString(f.dir / "gone"));
        // Added last, so this path is the front entry and is later found under Item_0. It exists
        // but is a file, while the other entry does not exist at all.
        main.AddRecent(QString::fromStdString(file));
        for (const QString& entry : main.Recent().Entries()) {
            main.OpenRecent(entry);
            EXPECT_TRUE(main.Area()->subWindowList().isEmpty()) << entry.toStdString();
            // Both hand-over slots must stay empty. A path left in one of them would be picked up
            // by the next job.
            EXPECT_TRUE(Settings().PendingScanDir.empty());
            EXPECT_TRUE(Settings().CurrentFile.empty());
        }
        EXPECT_EQ(main.Recent().Entries().size(), 2);  // the entries stay
        main.close();
    }
    EXPECT_EQ(IniFile(f.ini).ReadString("MainProperties\\TfrmMain.ResHist", "Item_0", ""), file);
    TfrmMain again;
    EXPECT_EQ(again.Recent().Entries().size(), 2);
    EXPECT_EQ(again.RecentMenu()->actions().size(), 2);
    // A folder entry scans that folder without asking.
    again.OpenRecent(QString::fromStdString(f.dir / "scan"));
    // OpenRecent, like StartJob, comes back after the scan has finished, so the last log line can
    // be read at once.
    ASSERT_TRUE(again.Grab());
    EXPECT_EQ(again.Grab()->LogModel().Line(again.Grab()->LogModel().rowCount() - 1), "Finished !");
}

TEST(MainWindow, CrashWarningOnceAfterAnInterruptedScan) {
    // The extra line lands in [Config] and imitates a scan that began and never reported its end.
    AppFixture f("LastSuccess=0\n");
    {
        TfrmMain main;
        EXPECT_TRUE(f.Saw(PromptKind::Warning, "It seems as if your last directory/disk scan has resulted"));
    }
    // Showing the warning also resets the marker in the file, and that is why the second window
    // below starts silently.
    EXPECT_TRUE(IniFile(f.ini).ReadBool("Config", "LastSuccess", false));
    f.prompts.clear();
    TfrmMain second;
    EXPECT_TRUE(f.prompts.empty());
}

// The windows of other folders come through the factory; without one, their
// commands say that this build lacks them.
TEST(MainWindow, WindowsOfOtherFoldersComeFromTheFactory) {
    AppFixture f;
    struct Windows : WindowFactory {
        // The main window puts the returned widget into an MDI sub-window, which owns it from then
        // on, so nothing here deletes it.
        QWidget* CreateBrowser(const QString&) override { return browser = new QWidget; }
        // The organizer puts its folder into the record whatever the result.
        bool ExecOrganizer(QWidget*, bool& accepted) override {
            ++organizers;
            // The number makes the two calls distinguishable: the first leaves /pictures/1 in the
            // record, the second /pictures/2.
            Settings().LastDstDir = "/pictures/" + std::to_string(organizers);
            // The first call ends as if with OK and the second as if cancelled. The return value
            // is true both times, so the result travels through `accepted` alone.
            accepted = organizers == 1;
            return true;
        }
        QWidget* browser = nullptr;
        int organizers = 0;
    } windows;
    TfrmMain main;
    main.show();
    main.Action("aResBrow")->trigger();
    main.Action("aOrganizer")->trigger();
    EXPECT_TRUE(f.Saw(PromptKind::Information, "The resource browser is not part of this version of Trovex yet."));
    EXPECT_TRUE(f.Saw(PromptKind::Information, "The image organizer is not part of this version of Trovex yet."));
    EXPECT_TRUE(main.Area()->subWindowList().isEmpty());

    f.prompts.clear();
    main.SetWindowFactory(&windows);
    main.Action("aResBrow")->trigger();
    main.Action("aOrganizer")->trigger();
    EXPECT_TRUE(f.prompts.empty());
    ASSERT_TRUE(windows.browser);
    ASSERT_EQ(main.Area()->subWindowList().size(), 1);
    EXPECT_EQ(main.Area()->subWindowList().front()->widget(), windows.browser);
    EXPECT_EQ(windows.organizers, 1);
    // Only OK stores the folder in the file.
    EXPECT_EQ(IniFile(f.ini).ReadString("Config", "LastDstDir", ""), "/pictures/1");
    main.Action("aOrganizer")->trigger();
    EXPECT_EQ(windows.organizers, 2);
    // The record holds /pictures/2 by now, but a cancelled dialog must not reach the file, which
    // still has the folder of the first call.
    EXPECT_EQ(IniFile(f.ini).ReadString("Config", "LastDstDir", ""), "/pictures/1");
    main.SetWindowFactory(nullptr);
}

// Closes the modal dialog that the next call opens, as a user who cancels.
void CancelNextDialog() {
    // The dialog does not exist yet when this is called, and once open it blocks the caller, so a
    // timer looks for it every 10 ms from inside the dialog's own event loop. The timer deletes
    // itself after the first modal widget it finds. Until then it keeps running, so call this
    // directly before the step that opens a dialog.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

TEST(MainWindow, CancellingAChooserKeepsThePreviousScansLogAndPreview) {
    AppFixture f;
    std::string folder = ScanFolder(f.dir);
    TfrmMain main;
    main.show();
    Settings().PendingScanDir = folder;
    main.StartJob(TfrmMain::Job::ScanDir);
    TfrmGrab* grab = main.Grab();
    ASSERT_TRUE(grab);
    // Three files were listed, plus at least the closing line. The comparison at the end of this
    // test relies on this log being longer than that of a one-file scan.
    ASSERT_GT(grab->LogModel().rowCount(), 3);
    EXPECT_EQ(grab->LogModel().Line(grab->LogModel().rowCount() - 1), "Finished !");
    // The user looks at a file the scan wrote.
    std::string written = f.dir.Write("out/notes.Txt", "kept in view\n");
    // The line has the form the scan uses for a file it wrote, from which the preview takes the
    // path.
    grab->LogAdded("writing " + written + " ..", false);
    // Counts the line just added, so the scan's own last line is now at rows - 2.
    const int rows = grab->LogModel().rowCount();
    grab->LogList().setCurrentIndex(grab->LogModel().index(rows - 1));
    grab->RunPreview();
    ASSERT_TRUE(grab->Preview().TextVisible());
    const QString previewed = grab->Preview().Text();
    for (TfrmMain::Job job : {TfrmMain::Job::ScanDir, TfrmMain::Job::ScanFile}) {
        CancelNextDialog();
        // No folder or file is handed over here, so the job opens its chooser. Cancelling it must
        // leave the window, the log and the preview as they were.
        main.StartJob(job);
        ASSERT_EQ(main.Grab(), grab);
        EXPECT_EQ(grab->LogModel().rowCount(), rows);
        EXPECT_EQ(grab->LogModel().Line(rows - 2), "Finished !");
        EXPECT_TRUE(grab->Preview().TextVisible());
        EXPECT_EQ(grab->Preview().Text(), previewed);
        EXPECT_EQ(main.Area()->subWindowList().size(), 1);
    }
    // The cancelled jobs added nothing to the recent list.
    EXPECT_EQ(main.Recent().Entries(), QStringList{QString::fromStdString(folder)});
    // The next scan that starts empties the list as always.
    Settings().PendingScanDir = folder + "/sub";
    main.StartJob(TfrmMain::Job::ScanDir);
    // The sub-folder holds a single file. Had the new lines been appended to the old ones, the
    // count would be above `rows` instead of below it.
    EXPECT_LT(main.Grab()->LogModel().rowCount(), rows);
}

TEST(MainWindow, ALogFileThatCannotBeCreatedRefusesTheScanAndLeavesTheWindowIdle) {
    AppFixture f;
    // Replaces the LogFile=0 that the fixture wrote, so that the scan tries to create its log
    // file.
    IniFile(f.ini).WriteBool("Config", "LogFile", true);
    std::string folder = ScanFolder(f.dir);
    // A folder where the log file should be.
    std::filesystem::create_directories(f.home + "Trovex.LOG");
    TfrmMain main;
    main.show();
    Settings().PendingScanDir = folder;
    main.StartJob(TfrmMain::Job::ScanDir);
    // The text ends with the reason given for the failure, which can differ between systems, so
    // only the part before it is compared.
    EXPECT_TRUE(f.Saw(PromptKind::Error, QString::fromStdString("Cannot create the log file " + f.home + "Trovex.LOG: ")));
    EXPECT_FALSE(f.Saw(PromptKind::Information, "Finished!"));
    TfrmGrab* grab = main.Grab();
    ASSERT_TRUE(grab);
    EXPECT_FALSE(grab->Scanning());
    // The refused start must end in the same idle state as a finished scan: stop flag up, scan
    // actions enabled and the stop button back on the main window's action.
    EXPECT_TRUE(Settings().StopFlag);
    EXPECT_TRUE(grab->ScanAllAction()->isEnabled());
    EXPECT_TRUE(grab->ScanDirAction()->isEnabled());
    EXPECT_FALSE(grab->StopAction()->isEnabled());
    for (const char* name : kFrameJobBound) EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
    EXPECT_EQ(main.Button("siStop")->defaultAction(), main.Action("aStop"));
    // Nothing was scanned; the crash marker is not left behind.
    for (int i = 0; i < grab->LogModel().rowCount(); ++i)
        EXPECT_FALSE(grab->LogModel().Line(i).startsWith("processing")) << grab->LogModel().Line(i).toStdString();
    // Here the default is true: a missing key is as good as a true one, and only a stored false,
    // which would bring up the crash warning at the next start, fails.
    EXPECT_TRUE(IniFile(f.ini).ReadBool("Config", "LastSuccess", true));
}

TEST(MainWindow, ShortYearWidened) {
    // Two letters y become four, while a single y and an existing yyyy stay as they are. The
    // second case matters because yyyy contains yy, and a plain text replacement would lengthen
    // it.
    const std::pair<const char*, const char*> cases[] = {
        {"dd.MM.yy", "dd.MM.yyyy"}, {"yyyy-MM-dd", "yyyy-MM-dd"}, {"d/M/y", "d/M/y"}, {"M/d/yy", "M/d/yyyy"}};
    for (auto [in, out] : cases) EXPECT_EQ(WidenShortYear(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(SingleInstance, ASecondProcessBringsTheFirstToTheFrontAndEnds) {
    TempDir home;
    // The child process inherits this variable through the environment copied below, so both
    // processes work with the same program folder.
    qputenv("TROVEX_HOME", QByteArray::fromStdString(home.Path() + "/"));
    SingleInstance first(SingleInstance::InstanceKey());
    ASSERT_TRUE(first.Claim());
    QSignalSpy activated(&first, &SingleInstance::ActivationRequested);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the child run on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(TROVEX_BINARY_DIR "/bin/trovex"), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The first instance must keep its event loop running to answer.
    QElapsedTimer t;
    // The loop below waits in slices of 50 ms, which run the event loop and let the child's state
    // be looked at in between, for at most 20 seconds.
    t.start();
    while (second.state() != QProcess::NotRunning && t.elapsed() < 20000) activated.wait(50);
    // Tells a child that is still running after the time limit from one that ended with a wrong
    // exit code.
    EXPECT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(activated.count(), 1);
    // The second process never reached its main window: it wrote no settings.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home / "Trovex.INI")));
    // This test sets the variable without the fixture, so it has to clear it itself.
    qunsetenv("TROVEX_HOME");
}

}  // namespace
}  // namespace trovex::test
