// The organizer on a folder of many harvested pictures: how long the list
// takes, how soon the thumbnails of the screen are there and how long the
// window ever stalls while they are made, and the duplicate search against
// fdupes on the same folder.
//
//   bench_organizer FILES FDUPES
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include "organizer/DuplicateFinder.h"
#include "organizer/FileListModel.h"
#include "organizer/TfrmOrganize.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"

using namespace trovex;

namespace {

// Every tenth file is a copy of the one before: the duplicate search has
// groups to find.
int MakePictures(const QString& folder, int count) {
    QDir().mkpath(folder);
    QImage image(64, 48, QImage::Format_RGB32);
    QByteArray last;
    int copies = 0;
    for (int i = 0; i < count; ++i) {
        QString path = QStringLiteral("%1/pic%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return -1;
        if (i % 10 == 9) {
            file.write(last);
            ++copies;
            continue;
        }
        image.fill(QColor::fromHsv(i % 360, 80 + i % 170, 120 + i % 130));
        for (int y = 0; y < 48; y += 6) image.setPixel((i * 7 + y) % 64, y, 0xffffffff);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        file.write(bytes);
        last = bytes;
    }
    return copies;
}

// Lets events run until every row on screen shows its thumbnail; the longest
// pause between two ticks of a 5 ms timer meanwhile tells how responsive
// the window stayed.
struct ThumbnailRun {
    qint64 Ms = 0;
    qint64 LongestStallMs = 0;
    int Rows = 0;
};

ThumbnailRun WaitForScreenOfThumbnails(TfrmOrganize& o) {
    QListView* view = o.FileList();
    FileListModel* files = o.Files();
    QElapsedTimer clock, sinceTick;
    clock.start();
    sinceTick.start();
    ThumbnailRun run;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        run.LongestStallMs = std::max(run.LongestStallMs, sinceTick.restart());
    });
    tick.start(5);
    for (;;) {
        QApplication::processEvents();
        int shown = 0, waiting = 0;
        QRect screen = view->viewport()->rect();
        for (int r = 0; r < files->rowCount(); ++r) {
            QModelIndex index = files->index(r);
            if (!view->visualRect(index).intersects(screen)) continue;
            ++shown;
            if (index.data(Qt::DecorationRole).userType() != QMetaType::QPixmap) ++waiting;
        }
        if (shown > 0 && waiting == 0) {
            run.Rows = shown;
            break;
        }
        if (clock.elapsed() > 60000) {
            std::printf("thumbnails did not arrive within a minute\n");
            std::exit(1);
        }
    }
    run.Ms = clock.elapsed();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: bench_organizer FILES FDUPES\n", stderr);
        return 2;
    }
    int count = std::atoi(argv[1]);
    QString fdupes = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir work;
    qputenv("TROVEX_HOME", QFile::encodeName(work.path() + "/prog/"));
    QDir().mkpath(work.path() + "/prog");
    LoadSettings();
    QString folder = work.path() + "/pictures";

    QElapsedTimer clock;
    clock.start();
    int copies = MakePictures(folder, count);
    if (copies < 0) return 1;
    std::printf("folder: %d JPEG pictures (%d copies), made in %lld ms\n", count, copies, clock.elapsed());

    TfrmOrganize o;
    o.resize(1000, 720);
    o.show();
    QApplication::processEvents();
    clock.restart();
    o.OpenFolder(folder);
    QApplication::processEvents();
    std::printf("list: %d files in %lld ms\n", o.Files()->rowCount(), clock.elapsed());

    o.SetThumbnailView(true);
    ThumbnailRun first = WaitForScreenOfThumbnails(o);
    std::printf("thumbnails, first screen: %d in %lld ms, longest stall of the window %lld ms\n", first.Rows,
                first.Ms, first.LongestStallMs);
    o.FileList()->verticalScrollBar()->setValue(o.FileList()->verticalScrollBar()->maximum());
    ThumbnailRun last = WaitForScreenOfThumbnails(o);
    std::printf("thumbnails, after a jump to the end: %d in %lld ms, longest stall %lld ms\n", last.Rows, last.Ms,
                last.LongestStallMs);

    // Best of three runs each, so that neither pays for a cold cache alone.
    std::vector<DuplicateGroup> groups;
    QByteArray peerOutput;
    qint64 ours = -1, theirs = -1;
    for (int run = 0; run < 3; ++run) {
        clock.restart();
        groups = FindDuplicates(folder);
        qint64 ms = clock.elapsed();
        ours = ours < 0 ? ms : std::min(ours, ms);
        clock.restart();
        QProcess peer;
        peer.start(fdupes, {QStringLiteral("-r"), QStringLiteral("-q"), folder});
        peer.waitForFinished(-1);
        ms = clock.elapsed();
        theirs = theirs < 0 ? ms : std::min(theirs, ms);
        peerOutput = peer.readAllStandardOutput();
    }
    int peerGroups = 0;
    bool inGroup = false;
    for (const QByteArray& line : peerOutput.split('\n')) {
        if (!line.isEmpty() && !inGroup) ++peerGroups;
        inGroup = !line.isEmpty();
    }
    std::printf("duplicates: Trovex %zu groups in %lld ms, fdupes %d groups in %lld ms, ratio %.2f\n", groups.size(),
                ours, peerGroups, theirs, theirs > 0 ? double(ours) / double(theirs) : 0.0);
    return groups.size() == static_cast<std::size_t>(peerGroups) ? 0 : 1;
}
