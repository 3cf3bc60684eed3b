// Trovex, the desktop program: the main window with the windows of every
// folder registered in its factory.
#include <QApplication>
#include <QPointer>

#include "app/SingleInstance.h"
#include "app/SplashScreen.h"
#include "app/TfrmMain.h"
#include "app/WindowFactory.h"
#include "news/TfrmNewsGrab.h"
#include "settings/AppSettings.h"
#include "widgets/Art.h"

namespace {

// The windows this build has beyond the main window's own. The browser and
// the organizer register here as they arrive.
class ProgramWindows : public trovex::WindowFactory {
public:
    QWidget* CreateNewsGrab() override { return new trovex::TfrmNewsGrab; }
    QAction* NewsStopAction(QWidget* newsGrab) override {
        auto* window = qobject_cast<trovex::TfrmNewsGrab*>(newsGrab);
        return window ? window->StopAction() : nullptr;
    }
    void RunNewsSession(QWidget* newsGrab) override {
        if (auto* window = qobject_cast<trovex::TfrmNewsGrab*>(newsGrab)) window->aStartExecute();
    }
};

}  // namespace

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
    ProgramWindows windows;
    trovex::TfrmMain main;
    main.SetWindowFactory(&windows);
    QObject::connect(&instance, &trovex::SingleInstance::ActivationRequested, &main, &trovex::TfrmMain::BringToFront);
    QObject::connect(&main, &trovex::TfrmMain::Activated, [&splash] {
        if (splash) splash->close();
    });
    main.show();
    main.activateWindow();
    return app.exec();
}
