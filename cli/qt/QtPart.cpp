// The Qt part of trovex-cli (see QtPart.h): one table of entry points, all
// that the library exports.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "TrovexVersion.h"
#include "cli/QtPart.h"
#include "dialogs/DialogHost.h"
#include "dialogs/QtDialogRenderer.h"

namespace trovex::cli {

std::unique_ptr<QApplication> MakeOffscreenApplication();
int CheckUpdate(int argc, char** argv);
int News(int argc, char** argv);
int Newsgroups(int argc, char** argv);
int Decode(int argc, char** argv);

namespace {

// The widget application that dialog pictures and the trash need, made on
// first use.
std::unique_ptr<QApplication> gApplication;

void EnsureApplication() {
    if (!QCoreApplication::instance()) gApplication = MakeOffscreenApplication();
}

void Shutdown() { gApplication.reset(); }

bool RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) {
    EnsureApplication();
    // No exception crosses into the program: its error classes are its own.
    try {
        QtDialogRenderer renderer;
        return renderer.RenderDialog(image, dialog, stripped, picture);
    } catch (const std::exception&) {
        return false;
    }
}

void PrintDialog(tExeImage& image, tResourceItem& dialog) {
    int stripped = 0;
    Pixmap picture;
    std::string text;
    if (!RenderDialog(image, dialog, stripped, picture)) {
        text = std::string(DialogHost::kUnableToCreate) + "\n";
    } else {
        if (stripped > 0) text = DialogHost::StrippedText(stripped) + "\n";
        text += "size: " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height) + "\n";
    }
    std::fputs(text.c_str(), stdout);
}

bool MoveToTrash(const char* path) {
    EnsureApplication();
    // Qt moves into the wrong place when the data folder is missing.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(QString::fromLocal8Bit(path));
}

int RunCommand(const char* name, int argc, char** argv) {
    if (std::strcmp(name, "check-update") == 0) return CheckUpdate(argc, argv);
    if (std::strcmp(name, "news") == 0) return News(argc, argv);
    if (std::strcmp(name, "newsgroups") == 0) return Newsgroups(argc, argv);
    if (std::strcmp(name, "decode") == 0) return Decode(argc, argv);
    return -1;
}

}  // namespace

}  // namespace trovex::cli

extern "C" __attribute__((visibility("default"))) const trovex::cli::QtPart* trovex_cli_qt_part() {
    static const trovex::cli::QtPart part = {
        trovex::cli::kQtPartInterface, TROVEX_VERSION,         trovex::cli::RenderDialog,
        trovex::cli::PrintDialog,      trovex::cli::MoveToTrash, trovex::cli::RunCommand,
        trovex::cli::Shutdown,
    };
    return &part;
}
