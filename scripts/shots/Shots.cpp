// Takes the pictures of the help book and the README: the main window at
// rest, after a scan of the given folder, the directory chooser, the pages
// of the file scanning options, the organizer, the about box, the update
// check's wait window and the splash screen. Run by scripts/screenshots.sh under Xvfb, with
// TROVEX_HOME naming a folder whose Trovex.INI holds the scan's settings.
//
//   trovex-shots OUTDIR SCANDIR
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QListView>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include "ShotTools.h"
#include "app/AboutBox.h"
#include "app/LogListModel.h"
#include "app/SplashScreen.h"
#include "app/TfrmCfgRes.h"
#include "app/TfrmDirSel.h"
#include "app/TfrmGrab.h"
#include "app/TfrmMain.h"
#include "app/UpdateWaitWindow.h"
#include "app/WindowFactory.h"
#include "browser/InfoDialog.h"
#include "browser/TfrmInfoBrow.h"
#include "browser/TfrmResBrow.h"
#include "scripts/shots/OrganizerShots.h"
#include "settings/AppSettings.h"
#include "settings/OutputKind.h"
#include "widgets/Art.h"
#include "widgets/PreviewKind.h"
#include "widgets/Prompt.h"
#include "widgets/TfrmImgShow.h"

using namespace trovex;

namespace {

class ShotWindows : public WindowFactory {
public:
    QWidget* CreateBrowser(const QString& file) override { return new TfrmResBrow(file); }
};

QTreeWidgetItem* NodeAt(QTreeWidget* tree, const QStringList& path) {
    QTreeWidgetItem* node = nullptr;
    for (const QString& caption : path) {
        QTreeWidgetItem* next = nullptr;
        int n = node ? node->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem* c = node ? node->child(i) : tree->topLevelItem(i);
            if (c->text(0) == caption) next = c;
        }
        if (!next) return node;
        node = next;
    }
    return node;
}

}  // namespace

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

    if (TfrmGrab* grab = main.Grab()) {
        // The sample's clip playing in the preview, a second and a half in.
        LogListModel& model = grab->LogModel();
        for (int row = model.rowCount() - 1; row >= 0; --row) {
            QString line = model.Line(row);
            if (!line.startsWith(QStringLiteral("writing ")) || !PreviewPathOfLine(line).endsWith(QStringLiteral(".AVI")))
                continue;
            grab->LogList().setCurrentIndex(model.index(row));
            grab->LogList().scrollTo(model.index(row));
            grab->RunPreview();
            QTest::qWait(1500);
            ok &= Save(main, out.filePath(QStringLiteral("clip.png")));
            break;
        }
    }

    {
        TfrmDirSel chooser(&main);
        chooser.SetRecursive(true);
        chooser.SelectDir(QDir::homePath());
        chooser.show();
        (void)QTest::qWaitForWindowExposed(&chooser);
        QTest::qWait(300);
        ok &= Save(chooser, out.filePath(QStringLiteral("dirsel.png")));
    }
    // The resource browser on the sample program, the notices answered.
    QString specimo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Specimo.EXE"));
    if (QFileInfo::exists(specimo)) {
        {
            TfrmInfoBrow welcome(&main);
            welcome.show();
            (void)QTest::qWaitForWindowExposed(&welcome);
            ok &= Save(welcome, out.filePath(QStringLiteral("browser-welcome.png")));
        }
        InfoDialog::SetHandler([](InfoDialog&) {});
        ShotWindows windows;
        main.SetWindowFactory(&windows);
        main.BrowseFile(specimo);
        auto* browser = main.findChild<TfrmResBrow*>();
        if (browser) {
            QTest::qWait(300);
            QTreeWidget* tree = browser->TreeView();
            const struct {
                QStringList Path;
                const char* Name;
                bool HexTab;
            } shots[] = {
                {{"Icon", "ICON3", "48 X 48 0 Colors"}, "browser", false},
                {{"Bitmap"}, "browser-list", false},
                {{"Version", "1"}, "browser-version", false},
                {{"RCData", "TFORM1"}, "browser-form", false},
                {{"RCData", "JPEG1"}, "browser-hex", true},
            };
            for (const auto& shot : shots) {
                tree->setCurrentItem(NodeAt(tree, shot.Path));
                if (shot.HexTab) browser->Viewer()->setCurrentIndex(int(TfrmResBrow::Page::HexView));
                QTest::qWait(200);
                ok &= Save(main, out.filePath(QString::fromLatin1(shot.Name) + QStringLiteral(".png")));
            }
            // The sample's clip playing, a second and a half in.
            tree->setCurrentItem(NodeAt(tree, {"AVI", "VIDEO1"}));
            QTest::qWait(1500);
            ok &= Save(main, out.filePath(QStringLiteral("browser-clip.png")));
        }
        InfoDialog::SetHandler({});
        main.SetWindowFactory(nullptr);
    }
    {
        QString picture = QDir(scanDir).filePath(QStringLiteral("shot-picture.png"));
        // A picture of the program's own to show.
        SplashPicture().save(picture, "PNG");
        TfrmImgShow viewer(picture, &main);
        viewer.resize(420, 260);
        viewer.show();
        (void)QTest::qWaitForWindowExposed(&viewer);
        QTest::qWait(100);
        ok &= Save(viewer, out.filePath(QStringLiteral("imgshow.png")));
        QFile::remove(picture);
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
    ok &= TakeOrganizerShots(&main, out, Save);
    {
        AboutBox about(&main);
        about.show();
        (void)QTest::qWaitForWindowExposed(&about);
        ok &= Save(about, out.filePath(QStringLiteral("about.png")));
    }
    {
        UpdateWaitWindow wait(&main, {});
        wait.show();
        (void)QTest::qWaitForWindowExposed(&wait);
        ok &= Save(wait, out.filePath(QStringLiteral("update.png")));
    }
    return ok ? 0 : 1;
}
