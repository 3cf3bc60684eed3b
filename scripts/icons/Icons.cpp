// Draws the program's icon for the desktop's icon theme: one PNG per size,
// laid out as the hicolor theme wants it (SIZExSIZE/apps/NAME.png). Run by
// the build; the icon is the program's own art, the one its windows show.
//
//   trovex-icons OUTDIR NAME SIZE...
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "widgets/Art.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: trovex-icons OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "trovex-icons: %s is no icon size\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(folder) || !trovex::AppIconImage(size).save(folder + "/" + name + ".png", "PNG")) {
            std::fprintf(stderr, "trovex-icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
