// trovex-cli grab: a real scan from a terminal, with the settings of an INI
// file. Log lines go to standard output, the summary comes last; Ctrl+C
// stops the scan the way the stop action does (the resume marker is kept).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "dialogs/QtDialogRenderer.h"
#include "grab/GrabEngine.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"

namespace trovex::cli {

std::unique_ptr<QApplication> MakeOffscreenApplication();

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) { gInterrupted = 1; }

class TerminalHost : public GrabHost {
public:
    TerminalHost(AppSettings& settings, bool yes) : settings_(settings), yes_(yes) {}

    void ProcessMessages() override {
        if (gInterrupted && !settings_.StopFlag) {
            settings_.StopFlag = true;
            std::fputs("stopping after the current item\n", stderr);
        }
    }
    bool Confirm(const std::string& text) override {
        // A user at a terminal is asked; a script without --yes gets No.
        if (!yes_ && ::isatty(STDIN_FILENO)) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n(y/N) ", text.c_str());
            std::fflush(stderr);
            std::string answer;
            for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) answer += static_cast<char>(c);
            QString a = QString::fromStdString(answer).trimmed().toLower();
            bool yes = a == QLatin1String("y") || a == QLatin1String("yes");
            std::fprintf(stderr, "-> %s\n", yes ? "Yes" : "No");
            return yes;
        }
        std::fprintf(stderr, "%s\n-> %s\n", text.c_str(), yes_ ? "Yes" : "No");
        return yes_;
    }
    void ShowMessage(MessageKind kind, const std::string& text) override {
        std::FILE* out = kind == MessageKind::Information ? stdout : stderr;
        std::fprintf(out, "%s\n", text.c_str());
        std::fflush(out);
    }
    void LogAdded(const std::string& line, bool) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    bool MoveToTrash(const std::string& path) override {
        // Qt moves into the wrong place when the data folder is missing.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        return QFile::moveToTrash(QString::fromStdString(path));
    }
    bool RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) override {
        return dialogs_.RenderDialog(image, dialog, stripped, picture);
    }

private:
    AppSettings& settings_;
    bool yes_;
    QtDialogRenderer dialogs_;
};

int Usage() {
    std::fputs("usage: trovex-cli grab --ini FILE (--all | --dir DIR [--recursive] | --file FILE) [--yes]\n"
               "                      [--set KEY=VALUE ...]\n",
               stderr);
    return 2;
}

}  // namespace

int Grab(int argc, char** argv) {
    std::string ini, dir, file;
    bool all = false, recursive = false, yes = false;
    std::vector<std::pair<std::string, std::string>> sets;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--ini") {
            if (!value(ini)) return Usage();
        } else if (a == "--dir") {
            if (!value(dir)) return Usage();
        } else if (a == "--file") {
            if (!value(file)) return Usage();
        } else if (a == "--all") {
            all = true;
        } else if (a == "--recursive") {
            recursive = true;
        } else if (a == "--yes") {
            yes = true;
        } else if (a == "--set") {
            std::string kv;
            if (!value(kv)) return Usage();
            std::size_t eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) return Usage();
            sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
            return Usage();
        }
    }
    int targets = int(all) + int(!dir.empty()) + int(!file.empty());
    if (ini.empty() || targets != 1 || (recursive && dir.empty())) return Usage();

    AppSettings& settings = Settings();
    try {
        LoadSettings(settings, ini);
    } catch (const std::exception& e) {
        // Every key was read; only the file refused to be written.
        std::fprintf(stderr, "%s\n", e.what());
    }
    for (auto& [key, val] : sets) {
        if (!SetSettingFromText(settings, key, val)) {
            std::fprintf(stderr, "--set %s=%s: unknown key or unusable value\n", key.c_str(), val.c_str());
            return 2;
        }
    }
    std::signal(SIGINT, OnInterrupt);
    // Progress lines reach a pipe (tee, a log watcher) as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::unique_ptr<QApplication> app = MakeOffscreenApplication();
    TerminalHost host(settings, yes);
    GrabEngine engine(settings, host, ini, ProgramFolder() + "Trovex.LOG");
    if (all) engine.ScanAll();
    else if (!dir.empty()) engine.ScanDir(dir, recursive);
    else engine.ScanFile(file);
    std::fflush(stdout);
    return engine.LastScanRan() ? 0 : 1;
}

}  // namespace trovex::cli
