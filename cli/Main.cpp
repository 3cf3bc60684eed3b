#include <cstdio>
#include <cstring>
#include <string>

namespace trovex::cli {
int Dump(int argc, char** argv);
int Grab(int argc, char** argv);
int FormText(int argc, char** argv);
int News(int argc, char** argv);
int Decode(int argc, char** argv);
int Newsgroups(int argc, char** argv);
int HexDump(int argc, char** argv);
int View(int argc, char** argv);
int Save(int argc, char** argv);
}

namespace {

void Usage() {
    std::fputs(
        "usage: trovex-cli COMMAND ...\n"
        "  dump FILE                  the object tree of FILE with its header lines\n"
        "  grab --ini FILE (--all | --dir DIR [--recursive] | --file FILE) [--yes] [--set KEY=VALUE ...]\n"
        "                             a scan with the settings of an INI file\n"
        "  formtext FILE              the text form of the compiled form stream in FILE\n"
        "  news --ini FILE [--yes] [--stop-filling-after N]\n"
        "                             a newsgroup grab session with the settings of an INI file\n"
        "  decode [--folder DIR] FILE the attachment of an article body in FILE, saved into DIR\n"
        "  newsgroups --ini FILE [--yes]\n"
        "                             the newsgroup list fetched anew from the server of an INI file\n"
        "  hexdump FILE               the hex view lines of FILE\n"
        "  view FILE ITEM             what the resource browser shows for ITEM (captions joined by \"/\")\n"
        "  save [--yes] FILE ITEM OUT writes ITEM to OUT as the resource browser saves it\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    std::string cmd = argv[1];
    if (cmd == "dump") return trovex::cli::Dump(argc - 2, argv + 2);
    if (cmd == "grab") return trovex::cli::Grab(argc - 2, argv + 2);
    if (cmd == "formtext") return trovex::cli::FormText(argc - 2, argv + 2);
    if (cmd == "news") return trovex::cli::News(argc - 2, argv + 2);
    if (cmd == "decode") return trovex::cli::Decode(argc - 2, argv + 2);
    if (cmd == "newsgroups") return trovex::cli::Newsgroups(argc - 2, argv + 2);
    if (cmd == "hexdump") return trovex::cli::HexDump(argc - 2, argv + 2);
    if (cmd == "view") return trovex::cli::View(argc - 2, argv + 2);
    if (cmd == "save") return trovex::cli::Save(argc - 2, argv + 2);
    Usage();
    return 2;
}
