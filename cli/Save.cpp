// trovex-cli save [--yes] FILE ITEM OUT: writes one item of FILE's object
// tree to OUT exactly as the resource browser's save command does when it
// shows the item on its viewer's page: the extension of OUT chooses the
// form. A clip's frames are written at the clip's own size. Files that exist
// are replaced only with --yes. Messages go to standard error; Ctrl+C stops
// a frame export after the file being written.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "exeimage/ExeImage.h"
#include "platform/Text.h"
#include "view/ItemPath.h"
#include "view/ItemSaving.h"
#include "view/SaveHost.h"

namespace trovex::cli {

std::string LocalTime(std::int64_t seconds);

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void OnInterrupt(int) { gInterrupted = 1; }

void Message(const std::string& text) {
    // The program's messages break their lines Windows-style.
    std::string line = ReplaceChar(text, '\r', ' ');
    std::fprintf(stderr, "save: %s\n", line.c_str());
}

class TerminalSaveHost : public SaveHost {
public:
    explicit TerminalSaveHost(bool yes) : yes_(yes) {}

    bool Confirm(const std::string& text) override {
        Message(text + (yes_ ? " Yes (--yes)" : " No (--yes replaces files)"));
        return yes_;
    }
    void ShowMessage(MessageKind, const std::string& text) override { Message(text); }
    bool FrameProgress(int, int, const std::string&) override { return !gInterrupted; }

private:
    bool yes_;
};

}  // namespace

int Save(int argc, char** argv) {
    bool yes = false;
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--yes")
            yes = true;
        else
            args.push_back(a);
    }
    if (args.size() != 3) {
        std::fputs("usage: trovex-cli save [--yes] FILE ITEM OUT\n", stderr);
        return 2;
    }
    const std::string& path = args[0];
    const std::string& itemPath = args[1];
    const std::string& out = args[2];
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "save: %s: cannot read the file\n", path.c_str());
        return 1;
    }
    std::signal(SIGINT, OnInterrupt);
    try {
        tExeImage image(path);
        tExeObjItem* item = FindImageItem(image, itemPath);
        if (!item || item->IsList()) {
            std::fprintf(stderr, "save: %s: %s \"%s\"\n", path.c_str(), item ? "nothing to save in the list" : "no item",
                         itemPath.c_str());
            return 1;
        }
        TerminalSaveHost host(yes);
        SaveResult result = SaveItemAs(*item, RequestForShownItem(*item, out, LocalTime), host);
        if (result.Frames >= 0) Message(std::to_string(result.Frames) + " Frames, " + std::to_string(result.FilesWritten) + " files written");
        // An export stopped half-way has not done what was asked.
        return result.FilesWritten > 0 && !result.Stopped ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
}

}  // namespace trovex::cli
