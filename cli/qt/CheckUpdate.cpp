// trovex-cli check-update: the desktop program's update check from a
// terminal. It prints what the program would show and tells the result by
// its exit status, so a script can act on it.
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "settings/SettingsFile.h"
#include "update/Check4Updates.h"
#include "update/TWebFileInfo.h"
#include "update/UpdateHost.h"

namespace trovex::cli {

namespace {

// Exit statuses, part of the command's contract.
constexpr int kNewerFound = 0, kNoNewer = 1, kCheckFailed = 2, kWrongArguments = 3;

// Collects the messages; they go to standard output when the check gave an
// answer and to standard error when it failed.
class TerminalUpdateHost : public UpdateHost {
public:
    void ShowMessage(UpdateMessageKind, const std::string& title, const std::string& text, bool) override {
        if (!title.empty()) lines_ += title + "\n";
        lines_ += text + "\n";
    }
    void Print(std::FILE* out) const { std::fputs(lines_.c_str(), out); }

private:
    std::string lines_;
};

int Usage() {
    std::fputs("usage: trovex-cli check-update [--ini FILE]\n", stderr);
    return kWrongArguments;
}

}  // namespace

int CheckUpdate(int argc, char** argv) {
    std::string ini;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ini" && i + 1 < argc && ini.empty())
            ini = argv[++i];
        else
            return Usage();
    }
    if (ini.empty()) ini = SettingsFile();

    AppSettings& settings = Settings();
    try {
        LoadSettings(settings, ini);
    } catch (const std::exception& e) {
        // Every key was read; only the file refused to be written.
        std::fprintf(stderr, "%s\n", e.what());
    }

    // The network classes run on Qt's event loop.
    static int qtArgc = 1;
    static char name[] = "trovex-cli";
    static char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);

    TWebFileInfo info;
    info.Options = 0;  // no wait window in a terminal
    TerminalUpdateHost host;
    UpdateOutcome outcome = Check4Updates(info, host, settings, LongVersion(ProgramVersion()));
    switch (outcome) {
    case UpdateOutcome::NewerFound: host.Print(stdout); return kNewerFound;
    case UpdateOutcome::NoNewer: host.Print(stdout); return kNoNewer;
    default: host.Print(stderr); return kCheckFailed;
    }
}

}  // namespace trovex::cli
