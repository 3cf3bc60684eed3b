/*
 * Picks the command named by the first argument and turns its result into the exit status. Run
 * tries the commands linked into the program first, then those of the Qt library, which is loaded
 * only once such a name has matched. An unknown or absent command prints the usage text and gives
 * 2. Whichever return Run takes, main shuts the Qt part down before it ends.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "QtPart.h"
#include "TrovexVersion.h"

namespace trovex::cli {
// These declarations must match the definitions in the commands' own files; a differing parameter
// list shows up only when linking.
int Dump(int argc, char** argv);
int Grab(int argc, char** argv);
int FormText(int argc, char** argv);
int HexDump(int argc, char** argv);
int View(int argc, char** argv);
}

namespace {

// Help that was asked for goes to standard output, help after a wrong call to standard error, so
// it never mixes with piped results.
void Usage(std::FILE* out) {
    std::fputs(
        "usage: trovex-cli COMMAND ...\n"
        "       trovex-cli --help | --version\n"
        "  dump FILE                  the object tree of FILE with its header lines\n"
        "  grab --ini FILE (--all | --dir DIR [--recursive] | --file FILE | --files-from LIST)\n"
        "       [--yes] [--set KEY=VALUE ...] [--summary json]\n"
        "                             a scan with the settings of an INI file; LIST names one file\n"
        "                             per line (\"-\": standard input)\n"
        "  formtext FILE              the text form of the compiled form stream in FILE\n"
        "  news --ini FILE [--yes] [--stop-filling-after N]\n"
        "                             a newsgroup grab session with the settings of an INI file\n"
        "  decode [--folder DIR] FILE the attachment of an article body in FILE, saved into DIR\n"
        "  newsgroups --ini FILE [--yes]\n"
        "                             the newsgroup list fetched anew from the server of an INI file\n"
        "  hexdump FILE               the hex view lines of FILE\n"
        "  view FILE ITEM             what the resource browser shows for ITEM (captions joined by \"/\")\n"
        "  save [--yes] FILE ITEM OUT writes ITEM to OUT as the resource browser saves it\n"
        "  check-update [--ini FILE]  asks the update page whether a newer version exists\n"
        "                             (exit 0: yes, 1: no, 2: the check failed, 3: wrong arguments)\n",
        out);
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h") {
        Usage(stdout);
        return 0;
    }
    if (cmd == "--version") {
        std::printf("trovex-cli %s\n", TROVEX_VERSION);
        return 0;
    }
    // Each command gets only what follows its name: for "dump a.exe", argc 3 becomes 1 and argv[0]
    // is "a.exe".
    if (cmd == "dump") return trovex::cli::Dump(argc - 2, argv + 2);
    if (cmd == "grab") return trovex::cli::Grab(argc - 2, argv + 2);
    if (cmd == "formtext") return trovex::cli::FormText(argc - 2, argv + 2);
    if (cmd == "hexdump") return trovex::cli::HexDump(argc - 2, argv + 2);
    if (cmd == "view") return trovex::cli::View(argc - 2, argv + 2);
    if (cmd == "save") return trovex::cli::RunSaveCommand(argc - 2, argv + 2);
    // The commands built on Qt live in the library that carries it; each
    // fails with its own status when that library is missing.
    const struct {
        const char* name;
        // The exit status when the library cannot be loaded. It is 2 for check-update because 1
        // already means that no newer version exists.
        int failed;
    } qtCommands[] = {{"check-update", 2}, {"news", 1}, {"newsgroups", 1}, {"decode", 1}};
    for (const auto& command : qtCommands) {
        if (cmd != command.name) continue;
        const trovex::cli::QtPart* qt = trovex::cli::LoadQtPart();
        return qt ? qt->RunCommand(command.name, argc - 2, argv + 2) : command.failed;
    }
    Usage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int status = Run(argc, argv);
    trovex::cli::EndQtPart();
    return status;
}
