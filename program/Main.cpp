// Trovex, the desktop program: the main window with the windows of every
// folder registered in its factory.
#include <QApplication>
#include <QPointer>

#include "app/SingleInstance.h"
#include "app/SplashScreen.h"
#include "app/TfrmMain.h"
#include "app/WindowFactory.h"
#include "program/ProgramWindows.h"
#include "settings/AppSettings.h"
#include "widgets/Art.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovex"));
    QApplication::setWindowIcon(trovex::AppIcon());
    trovex::Settings().StopFlag = false;

    // The splash comes first, before the single-instance check.
    QPointer<trovex::SplashScreen> splash =
        new trovex::SplashScreen(QString::fromStdString(trovex::Settings().ShortVersion));
    splash->ShowNow();

    // The only argument: a file to browse, by this instance or the one that
    // runs already.
    QStringList args = QApplication::arguments();
    QString file = args.size() > 1 ? args.at(1) : QString();
    trovex::SingleInstance instance(trovex::SingleInstance::InstanceKey());
    if (!instance.Claim(file)) return 0;

    QApplication::setApplicationDisplayName(QStringLiteral("Trovex"));
    trovex::ProgramWindows windows;
    trovex::TfrmMain main;
    main.SetWindowFactory(&windows);
    QObject::connect(&instance, &trovex::SingleInstance::ActivationRequested, &main, &trovex::TfrmMain::BringToFront);
    QObject::connect(&instance, &trovex::SingleInstance::OpenRequested, &main, &trovex::TfrmMain::BrowseFile);
    QObject::connect(&main, &trovex::TfrmMain::Activated, [&splash] {
        if (splash) splash->close();
    });
    main.show();
    main.activateWindow();
    if (!file.isEmpty()) main.BrowseFile(file);
    return app.exec();
}
