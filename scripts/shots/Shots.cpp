// Takes the pictures of the help book and the README: the main window at
// rest, after a scan of the given folder, the directory chooser, the pages
// of the file scanning options, the about box and the splash screen. Run by scripts/screenshots.sh under Xvfb, with
// TROVEX_HOME naming a folder whose Trovex.INI holds the scan's settings.
//
//   trovex-shots OUTDIR SCANDIR
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include "app/AboutBox.h"
#include "app/LogListModel.h"
#include "app/SplashScreen.h"
#include "app/TfrmCfgRes.h"
#include "app/TfrmDirSel.h"
#include "app/TfrmGrab.h"
#include "app/TfrmMain.h"
#include "settings/AppSettings.h"
#include "settings/OutputKind.h"
#include "widgets/PreviewKind.h"
#include "ShotTools.h"

using namespace trovex;

using shots::Save;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: trovex-shots OUTDIR SCANDIR\n", stderr);
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    QString scanDir = QString::fromLocal8Bit(argv[2]);
    shots::AnswerEveryQuestion();
    bool ok = true;
    {
        SplashScreen splash(QString::fromStdString(Settings().ShortVersion));
        splash.setAttribute(Qt::WA_DeleteOnClose, false);
        splash.ShowNow();
        ok &= Save(splash, out.filePath(QStringLiteral("splash.png")));
    }
    TfrmMain main;
    main.resize(900, 620);
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    QTest::qWait(200);
    ok &= Save(main, out.filePath(QStringLiteral("main.png")));

    Settings().PendingScanDir = scanDir.toStdString();
    main.StartJob(TfrmMain::Job::ScanDir);
    Settings().PendingScanDir.clear();
    if (TfrmGrab* grab = main.Grab()) {
        // Show a picture in the preview: the sample's JPEG when it was
        // written, else the last bitmap or icon.
        LogListModel& model = grab->LogModel();
        int wanted = -1;
        for (int row = model.rowCount() - 1; row >= 0; --row) {
            QString line = model.Line(row);
            PreviewKind kind = PreviewKindOf(PreviewPathOfLine(line));
            if (!line.startsWith(QStringLiteral("writing ")) ||
                (kind != PreviewKind::Picture && kind != PreviewKind::Cursor))
                continue;
            if (wanted < 0 || line.contains(QStringLiteral("JPEG1.JPG"))) wanted = row;
        }
        if (wanted >= 0) {
            grab->LogList().setCurrentIndex(model.index(wanted));
            grab->LogList().scrollTo(model.index(wanted));
            grab->RunPreview();
        }
    }
    QTest::qWait(200);
    ok &= Save(main, out.filePath(QStringLiteral("scan.png")));

    {
        TfrmDirSel chooser(&main);
        chooser.SetRecursive(true);
        chooser.SelectDir(QDir::homePath());
        chooser.show();
        (void)QTest::qWaitForWindowExposed(&chooser);
        QTest::qWait(300);
        ok &= Save(chooser, out.filePath(QStringLiteral("dirsel.png")));
    }
    {
        // Every page of the file scanning options, shown with the settings
        // of an example user (no path of the machine that takes the
        // pictures, the conversions switched on so that their controls are
        // live).
        const AppSettings before = Settings();
        AppSettings& s = Settings();
        for (const OutputKindInfo& k : OutputKinds()) s.*k.Folder = std::string("/home/ann/Trovex/") + k.Name;
        s.SrchDir = "/home/ann/.wine/drive_c;";
        s.Ico2Bmp = s.SrchDisabled = s.SaveFrmText = s.ScanDFM = true;
        s.IcoBmpBG = 0xC0C0C0;
        TfrmCfgRes options(&main);
        Settings() = before;
        options.findChild<QLineEdit*>(QStringLiteral("edBaseDir"))->setText(QStringLiteral("/home/ann/Trovex/"));
        options.show();
        (void)QTest::qWaitForWindowExposed(&options);
        for (int page = 0; page < TfrmCfgRes::kPageCount; ++page) {
            options.ShowPage(page);
            QTest::qWait(100);
            ok &= Save(options, out.filePath(QStringLiteral("options-%1.png").arg(page + 1)));
        }
    }
    {
        AboutBox about(&main);
        about.show();
        (void)QTest::qWaitForWindowExposed(&about);
        ok &= Save(about, out.filePath(QStringLiteral("about.png")));
    }
    return ok ? 0 : 1;
}
