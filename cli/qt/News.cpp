// trovex-cli news: one newsgroup grab session from a terminal, with the
// settings of an INI file, which gets the group counters written back as
// the program would write them. Every action line goes to standard output as
// it is shown; message texts and questions go to standard error. Ctrl+C
// stops the session as the stop button does.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "nntp/NewsSession.h"
#include "settings/AppSettings.h"

namespace trovex::cli {

void LoadIniSettings(AppSettings& settings, const std::string& ini);
std::unique_ptr<QCoreApplication> MakeCoreApplication();
bool AnswerFromFlag(const std::string& question, bool yes);

namespace {

int gStopPipe[2] = {-1, -1};

void OnInterrupt(int) {
    char b = 1;
    if (::write(gStopPipe[1], &b, 1) < 0) {}
}

class TerminalNewsHost : public NewsHost {
public:
    TerminalNewsHost(bool yes, long stopFillingAfter) : yes_(yes), stopAfter_(stopFillingAfter) {}
    NewsSession* session = nullptr;

    void ShowAction(const std::string& text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    bool Confirm(const std::string& text) override { return AnswerFromFlag(text, yes_); }
    void ShowMessage(NewsMessageKind, const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    void HeaderScanned() override {
        if (stopAfter_ > 0 && ++headers_ == stopAfter_ && session) session->StopFilling();
    }

private:
    bool yes_;
    long stopAfter_;
    long headers_ = 0;
};

int Usage() {
    std::fputs("usage: trovex-cli news --ini FILE [--yes] [--stop-filling-after N]\n", stderr);
    return 2;
}

}  // namespace

int News(int argc, char** argv) {
    std::string ini;
    bool yes = false;
    long stopAfter = 0;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ini" && i + 1 < argc) {
            ini = argv[++i];
        } else if (a == "--yes") {
            yes = true;
        } else if (a == "--stop-filling-after" && i + 1 < argc) {
            char* end = nullptr;
            stopAfter = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || stopAfter < 1) return Usage();
        } else {
            return Usage();
        }
    }
    if (ini.empty()) return Usage();

    AppSettings& settings = Settings();
    LoadIniSettings(settings, ini);
    std::unique_ptr<QCoreApplication> app = MakeCoreApplication();

    TerminalNewsHost host(yes, stopAfter);
    NewsSession session(settings, ini, host);
    host.session = &session;
    if (::pipe2(gStopPipe, O_CLOEXEC) == 0) {
        auto* notifier = new QSocketNotifier(gStopPipe[0], QSocketNotifier::Read, app.get());
        QObject::connect(notifier, &QSocketNotifier::activated, app.get(), [&session] {
            char b;
            if (::read(gStopPipe[0], &b, 1) < 0) {}
            std::fputs("stopping the session\n", stderr);
            session.Stop();
        });
        std::signal(SIGINT, OnInterrupt);
    }
    NewsSession::Result result = session.Run();
    std::signal(SIGINT, SIG_DFL);
    return result == NewsSession::Result::Ran ? 0 : 1;
}

}  // namespace trovex::cli
