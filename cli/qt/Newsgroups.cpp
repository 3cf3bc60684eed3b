// trovex-cli newsgroups: the refresh of the newsgroup list without the
// options dialog, with the settings of an INI file (server, login, and the
// list file NewSrc). The refresh's status lines and the count go to
// standard output, questions and error messages to standard error.
#include <cstdio>
#include <memory>
#include <string>

#include <QCoreApplication>

#include "nntp/GroupListRefresh.h"
#include "nntp/RefreshHost.h"
#include "settings/AppSettings.h"

namespace trovex::cli {

void LoadIniSettings(AppSettings& settings, const std::string& ini);
std::unique_ptr<QCoreApplication> MakeCoreApplication();
bool AnswerFromFlag(const std::string& question, bool yes);

namespace {

class TerminalRefreshHost : public RefreshHost {
public:
    explicit TerminalRefreshHost(bool yes) : yes_(yes) {}
    void Status(const std::string& text) override {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    bool Confirm(const std::string&, const std::string& text) override { return AnswerFromFlag(text, yes_); }
    void Message(NewsMessageKind, const std::string&, const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }

private:
    bool yes_;
};

int Usage() {
    std::fputs("usage: trovex-cli newsgroups --ini FILE [--yes]\n", stderr);
    return 2;
}

}  // namespace

int Newsgroups(int argc, char** argv) {
    std::string ini;
    bool yes = false;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ini" && i + 1 < argc) ini = argv[++i];
        else if (a == "--yes") yes = true;
        else return Usage();
    }
    if (ini.empty()) return Usage();
    AppSettings& s = Settings();
    LoadIniSettings(s, ini);
    std::unique_ptr<QCoreApplication> app = MakeCoreApplication();

    NntpClient::Endpoint server;
    server.host = QString::fromStdString(s.Server).trimmed();
    server.port = static_cast<quint16>(s.Port);
    server.tls = s.TLS;
    server.caFile = QString::fromStdString(s.CAFile);
    server.timeoutSeconds = s.Timeout;
    TerminalRefreshHost host(yes);
    GroupListRefresh refresh(host);
    if (refresh.Run(server, s.Name, s.Pass, s.NewSrc) != GroupListRefresh::Result::Refreshed) return 1;
    std::printf("%zu Newsgroups found!\n", refresh.Count());
    return 0;
}

}  // namespace trovex::cli
