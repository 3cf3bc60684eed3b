// The options dialog's group list on a generated list of 1,000,000 groups:
// the time to open the dialog with it, one keystroke of the search filter,
// and a scroll to the end, with the growth of peak resident memory over the
// dialog without a list. The peer is grep, filtering the same file.
//
//   bench_grouplist [LINES]     (runs offscreen)
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

#include "news/GroupListModel.h"
#include "news/TfrmCfgNNTP2.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "widgets/Prompt.h"

using namespace trovex;

namespace {

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The machine may be shared: the process's own CPU time is reported beside
// the wall clock.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Stopwatch {
    QElapsedTimer wall;
    double cpu0 = 0;
    void Start() {
        wall.start();
        cpu0 = CpuMs();
    }
    std::string Text() const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f ms (CPU %.0f ms)", wall.nsecsElapsed() / 1e6, CpuMs() - cpu0);
        return buf;
    }
};

// Names as servers list them: hierarchies, words and numbers.
void WriteList(const std::string& path, long lines) {
    static const char* tops[] = {"alt", "comp", "rec", "sci", "soc", "de", "fr", "misc", "news", "talk"};
    static const char* words[] = {"binaries", "pictures", "lang", "sport", "music", "games", "os", "test",
                                  "discuss", "fractals", "announce", "jobs", "history", "movies"};
    std::ofstream out(path, std::ios::binary);
    std::uint32_t x = 12345;
    for (long i = 0; i < lines; ++i) {
        x = x * 1103515245u + 12345u;
        out << tops[(x >> 8) % 10] << '.' << words[(x >> 12) % 14] << '.' << words[(x >> 16) % 14] << ".g" << i
            << "\r\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    QByteArray home = QByteArray(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/trovex-bench-grouplist";
    QDir().mkpath(QString::fromLocal8Bit(home));
    qputenv("TROVEX_HOME", home + "/");
    QApplication app(argc, argv);
    SetPromptHandler([](PromptKind, const QString&) { return true; });
    const std::string folder = home.toStdString() + "/";
    const std::string list = folder + "big.lst";
    const std::string empty = folder + "empty.lst";
    WriteList(list, lines);
    std::ofstream(empty, std::ios::binary).close();
    const double fileMb = QFileInfo(QString::fromStdString(list)).size() / 1048576.0;

    auto useList = [&](const std::string& path) {
        IniFile(SettingsFile()).WriteString(section::NNTP, key::NewSrc, path);
        LoadSettings();
    };
    useList(empty);
    {
        TfrmCfgNNTP2 d;
        d.show();
        d.Tabs()->setCurrentIndex(3);
        QTest::qWait(50);
    }
    long before = PeakKb();

    useList(list);
    Stopwatch t;
    t.Start();
    TfrmCfgNNTP2 d;
    d.show();
    d.Tabs()->setCurrentIndex(3);
    QCoreApplication::processEvents();
    std::string load = t.Text();
    int rows = d.SourceModel().rowCount();

    t.Start();
    QTest::keyClick(d.SearchBox(), 'c');
    QCoreApplication::processEvents();
    std::string first = t.Text();
    int matchC = d.SourceModel().rowCount();
    t.Start();
    QTest::keyClick(d.SearchBox(), 'o');
    QCoreApplication::processEvents();
    std::string second = t.Text();
    int matchCo = d.SourceModel().rowCount();
    d.SearchBox()->clear();
    QCoreApplication::processEvents();

    t.Start();
    d.SourceView()->scrollToBottom();
    d.SourceView()->repaint();
    QCoreApplication::processEvents();
    std::string scroll = t.Text();
    long after = PeakKb();
    double growthMb = (after - before) / 1024.0;

    // The peer: grep counting the lines with "c", the work of the first keystroke.
    t.Start();
    QElapsedTimer g;
    g.start();
    std::string cmd = "grep -c -F c '" + list + "' >/dev/null";
    int rc = std::system(cmd.c_str());
    double grep = g.nsecsElapsed() / 1e6;

    std::printf("list: %ld lines, %.1f MB (%d rows shown)\n", lines, fileMb, rows);
    std::printf("open the dialog with the list: %s (goal < 500 ms)\n", load.c_str());
    std::printf("filter keystroke \"c\": %s, %d rows; then \"o\": %s, %d rows (goal < 50 ms)\n", first.c_str(),
                matchC, second.c_str(), matchCo);
    std::printf("scroll to the end: %s\n", scroll.c_str());
    std::printf("peak memory growth: %.1f MB = %.2f x the file (goal < 3)\n", growthMb, growthMb / fileMb);
    std::printf("peer grep -c -F c: %.0f ms%s\n", grep, rc != 0 ? " (failed)" : "");
    std::remove(list.c_str());
    std::remove(empty.c_str());
    return 0;
}
