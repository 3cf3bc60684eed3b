// trovex-cli decode: an article body from a file through the attachment
// decoder, as a session decodes the lines of a BODY reply. The file's lines
// (LF or CR LF) are the body lines; the attachment goes into the folder, and
// the lines the session shows at the article's end are printed.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "nntp/ArticleReceiver.h"

namespace trovex::cli {

namespace {

int Usage() {
    std::fputs("usage: trovex-cli decode [--folder DIR] FILE\n", stderr);
    return 2;
}

}  // namespace

int Decode(int argc, char** argv) {
    std::string folder = ".", file;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--folder" && i + 1 < argc) folder = argv[++i];
        else if (file.empty() && !a.empty() && a[0] != '-') file = a;
        else return Usage();
    }
    if (file.empty() || folder.empty()) return Usage();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Cannot open %s\n", file.c_str());
        return 1;
    }
    if (folder.back() != '/') folder += '/';

    bool saved = false;
    ArticleReceiver receiver([&saved](const std::string&) { saved = true; });
    receiver.Begin(folder);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        receiver.Line(line);
    }
    ArticleReceiver::Report report = receiver.End(222);
    for (const std::string& text : report.failures) std::fprintf(stderr, "%s\n", text.c_str());
    for (const std::string& text : report.actions) std::printf("%s\n", text.c_str());
    // A file was written when it stands under a name of its own or, for a
    // file in parts, as its part file.
    return saved && report.failures.empty() ? 0 : 1;
}

}  // namespace trovex::cli
