// Takes the pictures of the newsgroup grabber's help page: the main window
// runs a real session against the news server that scripts/shots/news.sh
// started, then each tab of the grabber is pictured; then the options
// dialog fetches the server's group list and each of its tabs is pictured.
// TROVEX_HOME names a folder whose Trovex.INI holds the news settings.
//
//   trovex-news-shots OUTDIR
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

#include "app/TfrmMain.h"
#include "news/GroupListModel.h"
#include "news/TfrmCfgNNTP2.h"
#include "news/TfrmNewsGrab.h"
#include "program/ProgramWindows.h"
#include "ShotTools.h"

using namespace trovex;

using shots::Save;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: trovex-news-shots OUTDIR\n", stderr);
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    shots::AnswerEveryQuestion();
    ProgramWindows windows;
    TfrmMain main;
    main.SetWindowFactory(&windows);
    main.resize(900, 620);
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    main.StartJob(TfrmMain::Job::ScanNG);
    QList<QMdiSubWindow*> subs = main.Area()->subWindowList();
    auto* news = subs.isEmpty() ? nullptr : qobject_cast<TfrmNewsGrab*>(subs[0]->widget());
    if (!news) {
        std::fputs("no newsgroup grabber window\n", stderr);
        return 1;
    }
    bool ok = true;
    const char* names[] = {"news-info.png", "news-images.png", "news-status.png", "news-pending.png"};
    for (int tab = 0; tab < 4; ++tab) {
        news->Tabs()->setCurrentIndex(tab);
        QTest::qWait(150);
        ok &= Save(main, out.filePath(QString::fromLatin1(names[tab])));
    }

    TfrmCfgNNTP2 options(&main);
    options.show();
    (void)QTest::qWaitForWindowExposed(&options);
    options.Tabs()->setCurrentIndex(3);
    options.RefreshClicked();
    QTest::keyClicks(options.SearchBox(), QStringLiteral("pictures"));
    for (int row = 0; row < options.SourceModel().rowCount(); ++row) options.SourceModel().SetMarked(row, row == 0);
    const char* optionNames[] = {"news-options-basic.png", "news-options-paths.png", "news-options-logic.png",
                                 "news-options-groups.png"};
    for (int tab = 0; tab < 4; ++tab) {
        options.Tabs()->setCurrentIndex(tab);
        QTest::qWait(150);
        ok &= Save(options, out.filePath(QString::fromLatin1(optionNames[tab])));
    }
    return ok ? 0 : 1;
}
