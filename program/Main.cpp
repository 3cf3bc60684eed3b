// Trovex, the desktop program.
#include <QApplication>
#include <QPointer>

#include "AppSettings.h"
#include "Art.h"
#include "SingleInstance.h"
#include "SplashScreen.h"
#include "TfrmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovex"));
    QApplication::setWindowIcon(trovex::AppIcon());
    trovex::Settings().StopFlag = false;

    // The splash comes first, before the single-instance check.
    QPointer<trovex::SplashScreen> splash =
        new trovex::SplashScreen(QString::fromStdString(trovex::Settings().ShortVersion));
    splash->ShowNow();

    trovex::SingleInstance instance(trovex::SingleInstance::InstanceKey());
    if (!instance.Claim()) return 0;

    QApplication::setApplicationDisplayName(QStringLiteral("Trovex"));
    trovex::TfrmMain main;
    QObject::connect(&instance, &trovex::SingleInstance::ActivationRequested, &main, &trovex::TfrmMain::BringToFront);
    QObject::connect(&main, &trovex::TfrmMain::Activated, [&splash] {
        if (splash) splash->close();
    });
    main.show();
    main.activateWindow();
    return app.exec();
}
