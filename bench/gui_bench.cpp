// The desktop program against trovex-cli on the same scan: a folder of real
// executables, every kind on, the log listed in the window (ShowMsgs on).
// Both run in this one process's time frame, alternately, best of `rounds`;
// prints both wall times, their ratio, and the longest time the window went
// without handling its events during the scan.
//
//   bench_gui CORPUS TROVEX-CLI [ROUNDS]
#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/LogListModel.h"
#include "app/TfrmGrab.h"
#include "app/TfrmMain.h"
#include "grab/ScanLog.h"
#include "settings/AppSettings.h"
#include "widgets/Prompt.h"

using namespace trovex;

namespace {

void WriteIni(const QString& home) {
    QFile f(home + QStringLiteral("/Trovex.INI"));
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    QByteArray text = "[Config]\nHideWarn=1\nShowMsgs=1\nLogFile=0\nCleanup=0\nExtDefs=*.*\n";
    for (const char* k : {"SrchBMP", "SrchICO", "SrchCUR", "SrchAVI", "SrchJPG", "SrchWAV", "SrchHTM", "SrchEXE",
                          "SrchTXT", "SrchTLB", "SrchString", "SrchRCData", "SrchFont", "SrchDlg", "SrchMenu", "Ico2Bmp",
                          "BigBmpLogic", "SrchDisabled"})
        text += QByteArray(k) + "=1\n";
    f.write(text);
}

// The grab window's list on its own: 30005 lines outside a scan (each
// trims and scrolls), then 31000 lines during a scan with the engine's
// event pump after every other line, as a scan of small files calls it.
void LogListFigures() {
    QTemporaryDir home;
    WriteIni(home.path());
    qputenv("TROVEX_HOME", (home.path() + '/').toLocal8Bit());
    Settings() = AppSettings();
    TfrmGrab grab;
    grab.resize(800, 500);
    grab.show();
    QCoreApplication::processEvents();
    ScanLog& log = grab.Engine().Lines();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 30005; ++i) log.AddLine("line " + std::to_string(i));
    grab.ProcessMessages();
    double idle = t.nsecsElapsed() / 1e6;
    log.Clear();
    grab.SetScanning(true);
    t.restart();
    int calls = 0;
    for (int i = 0; i < 31000; ++i) {
        log.AddLine("scan " + std::to_string(i));
        if (i % 2 == 1) {
            grab.ProcessMessages();
            ++calls;
        }
    }
    double scanning = t.nsecsElapsed() / 1e6;
    int pumps = grab.PumpCount();
    grab.SetScanning(false);
    std::printf("log list: 30005 lines at rest in %.0f ms; 31000 lines during a scan in %.0f ms "
                "(%d pump calls, %d pumps run)\n",
                idle, scanning, calls, pumps);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: bench_gui CORPUS TROVEX-CLI [ROUNDS]\n", stderr);
        return 2;
    }
    QString corpus = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QString cli = QString::fromLocal8Bit(argv[2]);
    int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
    SetPromptHandler([](PromptKind, const QString&) { return true; });

    double bestCli = 1e18, bestGui = 1e18;
    qint64 longestGapNs = 0;
    int pumps = 0, lines = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            QTemporaryDir home;
            WriteIni(home.path());
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TROVEX_HOME"), home.path() + '/');
            p.setProcessEnvironment(env);
            p.setStandardOutputFile(QProcess::nullDevice());
            p.setStandardErrorFile(QProcess::nullDevice());
            QElapsedTimer t;
            t.start();
            p.start(cli, {QStringLiteral("grab"), QStringLiteral("--ini"), home.path() + QStringLiteral("/Trovex.INI"),
                          QStringLiteral("--dir"), corpus, QStringLiteral("--recursive")});
            p.waitForFinished(-1);
            bestCli = std::min(bestCli, t.nsecsElapsed() / 1e9);
            if (p.exitCode() != 0) std::fprintf(stderr, "trovex-cli ended with %d\n", p.exitCode());
        }
        {
            QTemporaryDir home;
            WriteIni(home.path());
            qputenv("TROVEX_HOME", (home.path() + '/').toLocal8Bit());
            Settings() = AppSettings();
            TfrmMain main;
            main.show();
            QCoreApplication::processEvents();
            Settings().PendingScanDir = corpus.toStdString();
            QElapsedTimer t;
            t.start();
            main.StartJob(TfrmMain::Job::ScanDir);
            double s = t.nsecsElapsed() / 1e9;
            if (s < bestGui) {
                bestGui = s;
                TfrmGrab* grab = main.Grab();
                longestGapNs = grab ? grab->LongestPumpGapNs() : 0;
                pumps = grab ? grab->PumpCount() : 0;
                lines = grab ? grab->LogModel().rowCount() : 0;
            }
        }
    }
    std::printf("trovex-cli grab:            %7.2f s\n", bestCli);
    std::printf("trovex, ShowMsgs on:        %7.2f s   trovex / trovex-cli = %.2f\n", bestGui, bestGui / bestCli);
    std::printf("window: %d event pumps, longest gap between two %.1f ms, %d lines listed\n", pumps,
                longestGapNs / 1e6, lines);
    LogListFigures();
    return 0;
}
