// trovex-cli grab: a real scan from a terminal, with the settings of an INI
// file. Log lines go to standard output, the summary comes last (with
// --summary json, one JSON line after it); Ctrl+C stops the scan the way the
// stop action does (the resume marker is kept). --files-from scans the files
// of a list, so that a large archive can be shared out among several runs.
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "FileList.h"
#include "QtPart.h"
#include "SummaryJson.h"
#include "grab/GrabEngine.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"

namespace trovex::cli {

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
            std::string a;
            for (char c : answer) {
                auto u = static_cast<unsigned char>(c);
                if (!std::isspace(u)) a += static_cast<char>(std::tolower(u));
            }
            bool yes = a == "y" || a == "yes";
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
    // Both need Qt, which is loaded the first time either is asked for.
    bool MoveToTrash(const std::string& path) override {
        const QtPart* qt = LoadQtPart();
        return qt && qt->MoveToTrash(path.c_str());
    }
    bool RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) override {
        const QtPart* qt = LoadQtPart();
        return qt && qt->RenderDialog(image, dialog, stripped, picture);
    }

private:
    AppSettings& settings_;
    bool yes_;
};

int Usage() {
    std::fputs("usage: trovex-cli grab --ini FILE (--all | --dir DIR [--recursive] | --file FILE | --files-from LIST)\n"
               "                      [--yes] [--set KEY=VALUE ...] [--summary json]\n",
               stderr);
    return 2;
}

}  // namespace

int Grab(int argc, char** argv) {
    std::string ini, dir, file, listFile, summary;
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
        } else if (a == "--files-from") {
            if (!value(listFile)) return Usage();
        } else if (a == "--summary") {
            if (!value(summary) || summary != "json") return Usage();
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
    int targets = int(all) + int(!dir.empty()) + int(!file.empty()) + int(!listFile.empty());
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
    std::vector<std::string> files;
    if (!listFile.empty()) {
        std::optional<std::vector<std::string>> listed = ReadFileList(listFile);
        if (!listed) {
            std::fprintf(stderr, "cannot read the file list %s\n", listFile.c_str());
            return 1;
        }
        files = std::move(*listed);
    }
    std::signal(SIGINT, OnInterrupt);
    // Progress lines reach a pipe (tee, a log watcher) as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TerminalHost host(settings, yes);
    GrabEngine engine(settings, host, ini, ProgramFolder() + "Trovex.LOG");
    if (all) engine.ScanAll();
    else if (!dir.empty()) engine.ScanDir(dir, recursive);
    else if (!file.empty()) engine.ScanFile(file);
    else engine.ScanFiles(files);
    const int status = engine.LastScanRan() ? 0 : 1;
    if (!summary.empty()) std::printf("%s\n", SummaryJson(engine.Stats(), status).c_str());
    std::fflush(stdout);
    return status;
}

}  // namespace trovex::cli
