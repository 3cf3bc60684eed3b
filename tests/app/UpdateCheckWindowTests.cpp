// The main window's update check: its answer as message boxes, and the wait
// window with its Cancel button, against a real web server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "AppFixture.h"
#include "app/TfrmMain.h"
#include "app/UpdateWaitWindow.h"
#include "tests/support/PageServer.h"
#include "update/TWebFileInfo.h"

namespace trovex::test {
namespace {

// The wait window is looked up in the application's own list of top-level widgets, so the tests
// need no access through the main window. A window that exists but is hidden counts as none, and
// null then means that no check is waiting.
UpdateWaitWindow* VisibleWaitWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<UpdateWaitWindow*>(w); wait && wait->isVisible()) return wait;
    return nullptr;
}

TEST(UpdateCheckWindow, TellsTheAnswerAndAsksTheServerOncePerRun) {
    PageServer server;
    server.AddPage("u.htm", UpdatePageHtml({"<META HTTP-EQUIV=\"res_version\" CONTENT=\"99.1\">",
                                            "<META HTTP-EQUIV=\"res_date\" CONTENT=\"Jan 02, 2031\">"}));
    // The server has to be up before the settings are written, since the address it hands out goes
    // into them, and the settings before the main window that works with them.
    AppFixture f("UpdateURL=" + server.Url("/pages/u.htm") + "\n");
    TfrmMain main;
    main.show();
    // Counts the wait windows that appear, however short the wait.
    struct ShowCounter : QObject {
        int shown = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            // Looking for the window after the trigger would come too late, as it is gone by then.
            // The filter sees its Show event as it passes through the application, and returning
            // false lets the event go on to the window.
            if (e->type() == QEvent::Show && qobject_cast<UpdateWaitWindow*>(o)) ++shown;
            return false;
        }
    } waits;
    qApp->installEventFilter(&waits);
    main.Action("aCheck4Updates")->trigger();
    // The second check in one run answers from what the first one fetched: two messages in the
    // end, but one wait window and one request.
    main.Action("aCheck4Updates")->trigger();
    qApp->removeEventFilter(&waits);
    EXPECT_EQ(waits.shown, 1);

    ASSERT_EQ(f.prompts.size(), 2u);
    for (const auto& [kind, text] : f.prompts)
        EXPECT_TRUE(text.startsWith("Trovex has detected that since Jan 02, 2031,\nVersion 99.1 is available!\n"))
            << text.toStdString();
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(main.WebInfo().Active());
    EXPECT_EQ(VisibleWaitWindow(), nullptr);
}

TEST(UpdateCheckWindow, TheWaitWindowsCancelEndsTheCheckWithoutAMessage) {
    PageServer server;
    AppFixture f("UpdateURL=" + server.Url("/silent") + "\n");
    TfrmMain main;
    main.show();
    bool checked = false;
    // The trigger below returns only when the check has ended, so the click has to be arranged
    // beforehand. The timer fires in the event loop that runs during the wait.
    QTimer::singleShot(300, [&] {
        UpdateWaitWindow* wait = VisibleWaitWindow();
        // A failed ASSERT leaves only this lambda, not the test. The flag set after it shows that
        // a wait window was really met.
        ASSERT_NE(wait, nullptr);
        checked = true;
        EXPECT_EQ(wait->windowTitle(), "Please Wait");
        EXPECT_EQ(wait->size(), QSize(240, 100));
        EXPECT_EQ(wait->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(wait->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(wait->Label()->text(), "Checking For Update...");
        EXPECT_EQ(wait->Label()->geometry(), QRect(0, 27, 232, 23));
        EXPECT_EQ(wait->cursor().shape(), Qt::WaitCursor);
        wait->CancelButton()->click();
    });
    main.Action("aCheck4Updates")->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(f.prompts.empty());
    EXPECT_TRUE(main.WebInfo().Cancelled());
    EXPECT_EQ(VisibleWaitWindow(), nullptr);
}

TEST(UpdateCheckWindow, AFailureShowsTheReasonThenTheConnectionAdvice) {
    PageServer server;
    AppFixture f("UpdateURL=" + server.Url("/loop") + "\n");
    TfrmMain main;
    main.Action("aCheck4Updates")->trigger();
    ASSERT_EQ(f.prompts.size(), 2u);
    // With two messages in all and a warning as the first, the error looked for below can only be
    // the second one, which settles their order.
    EXPECT_EQ(f.prompts[0].first, PromptKind::Warning);
    EXPECT_EQ(f.prompts[0].second,
              "Error retrieving update information.\nException: The update page was redirected more than 5 times.");
    EXPECT_TRUE(f.Saw(PromptKind::Error, "Could not retrieve update information from the Internet."));
}

}  // namespace
}  // namespace trovex::test
