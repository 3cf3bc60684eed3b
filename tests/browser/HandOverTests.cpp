// `trovex FILE`: the file opens in the browser, in the running instance
// when there is one.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSignalSpy>

#include "BrowserFixture.h"
#include "app/SingleInstance.h"
#include "app/TfrmMain.h"
#include "app/WindowFactory.h"
#include "browser/TfrmResBrow.h"
#include "tests/support/ExeBuilder.h"

namespace trovex::test {
namespace {

// Lets the main window create real browsers. The widget is returned without a parent, so the
// caller has to take it over. Both tests declare the factory before the main window, so it
// outlives the window that holds a pointer to it.
class BrowserWindows : public WindowFactory {
public:
    QWidget* CreateBrowser(const QString& file) override { return new TfrmResBrow(file); }
};

// Gives null unless there is exactly one subwindow and it holds a browser. A second window opened
// by mistake therefore fails the tests too.
TfrmResBrow* OpenBrowser(TfrmMain& main) {
    QList<QMdiSubWindow*> subs = main.Area()->subWindowList();
    return subs.size() == 1 ? qobject_cast<TfrmResBrow*>(subs.front()->widget()) : nullptr;
}

TEST(HandOver, FileOfASecondStartOpensInTheRunningInstance) {
    BrowserFixture f;
    PeBuilder pe;
    pe.Add(10u, std::string("ONE"), Bytes(20, 1));
    std::string file = f.dir.Write("work/tool.exe", pe.Build());
    SingleInstance first(SingleInstance::InstanceKey());
    // This process has to be the running instance before the second one starts, or there would be
    // nobody to hand the file to.
    ASSERT_TRUE(first.Claim());
    BrowserWindows windows;
    TfrmMain main;
    main.SetWindowFactory(&windows);
    QObject::connect(&first, &SingleInstance::OpenRequested, &main, &TfrmMain::BrowseFile);
    QSignalSpy activated(&first, &SingleInstance::ActivationRequested);
    main.show();

    // The second start names the file relative to its own folder.
    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(f.dir / "work"));
    // The child gets a copy of this environment; only the Qt platform is set, so that it needs no
    // display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(TROVEX_BINARY_DIR "/bin/trovex"), {QStringLiteral("tool.exe")});
    ASSERT_TRUE(second.waitForStarted(10000));
    QElapsedTimer t;
    // The loop ends when the second process has exited and the browser is open, or after 20
    // seconds. Waiting on the spy keeps the event loop running, which this instance needs to
    // receive the request; a blocking wait for the process would hold it up.
    t.start();
    while ((second.state() != QProcess::NotRunning || !OpenBrowser(main)) && t.elapsed() < 20000) activated.wait(50);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(activated.count(), 1);
    TfrmResBrow* browser = OpenBrowser(main);
    ASSERT_NE(browser, nullptr);
    // The full path shows that "tool.exe" was resolved against the second process's folder.
    EXPECT_EQ(browser->OpenedFile(), QString::fromStdString(file));
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Browsing %1 (PE)").arg(QString::fromStdString(file)));
}

// No second process here: BrowseFile is called directly, as the signal does in the test above.
TEST(HandOver, ArgumentOfTheFirstStartOpensTheBrowser) {
    BrowserFixture f;
    PeBuilder pe;
    pe.Add(10u, std::string("ONE"), Bytes(20, 1));
    std::string file = f.dir.Write("tool.exe", pe.Build());
    BrowserWindows windows;
    TfrmMain main;
    main.SetWindowFactory(&windows);
    main.show();
    main.BrowseFile(QString::fromStdString(file));
    TfrmResBrow* browser = OpenBrowser(main);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->OpenedFile(), QString::fromStdString(file));
    // A later browse starts without it.
    main.StartJob(TfrmMain::Job::ResBrow);
    // The browser is looked up again because the earlier pointer need not belong to the window
    // that is open now.
    browser = OpenBrowser(main);
    ASSERT_NE(browser, nullptr);
    EXPECT_NE(browser->OpenedFile(), QString::fromStdString(file));
}

}  // namespace
}  // namespace trovex::test
