// Trovex, the desktop program: the main window with the windows of every
// folder registered in its factory.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QPointer>

#include "TrovexVersion.h"

#include "app/SingleInstance.h"
#include "app/SplashScreen.h"
#include "app/TfrmMain.h"
#include "app/WindowFactory.h"
#include "program/ProgramWindows.h"
#include "settings/AppSettings.h"
#include "widgets/Art.h"
#include "widgets/HelpBook.h"

namespace {

void Usage(std::FILE* out) {
    std::fputs("usage: trovex [FILE...]\n"
               "       trovex --help | --version\n"
               "Digs the media out of Windows executables; the first FILE opens in the resource browser.\n",
               out);
}

}  // namespace

int main(int argc, char** argv) {
    // What a terminal asks for needs no display.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        Usage(stdout);
        // The book is looked for the way F1 does.
        QString book = trovex::HelpFilePath();
        std::printf("The help book: %s\n", book.isEmpty() ? "not installed" : qPrintable(book));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("trovex %s\n", TROVEX_VERSION);
        return 0;
    }

    // Qt takes its own options (-platform, -style ...) out of the list.
    QApplication app(argc, argv);
    if (argc >= 2 && argv[1][0] == '-') {
        Usage(stderr);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Trovex"));
    QApplication::setWindowIcon(trovex::AppIcon());
    trovex::Settings().StopFlag = false;

    // The splash comes first, before the single-instance check.
    QPointer<trovex::SplashScreen> splash =
        new trovex::SplashScreen(QString::fromStdString(trovex::Settings().ShortVersion));
    splash->ShowNow();

    // A file to browse, by this instance or the one that runs already. A
    // desktop may hand over several files; one browser shows one, the first.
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
        if (splash) splash->Dismiss();
    });
    main.show();
    main.activateWindow();
    if (!file.isEmpty()) main.BrowseFile(file);
    return app.exec();
}
