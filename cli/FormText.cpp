// trovex-cli formtext FILE: the text form of a compiled form stream, written
// to standard output byte for byte as the converter produces it (CR LF line
// ends included).
#include <cstdio>
#include <string>

#include "grab/FormStreamToText.h"
#include "platform/FileView.h"

namespace trovex::cli {

int FormText(int argc, char** argv) {
    if (argc != 1) {
        std::fputs("usage: trovex-cli formtext FILE\n", stderr);
        return 2;
    }
    std::string path = argv[0];
    FileView file;
    FileView::OpenResult opened = file.Open(path);
    if (opened == FileView::OpenResult::Missing || opened == FileView::OpenResult::MapFailed) {
        std::fprintf(stderr, "formtext: %s: cannot read the file\n", path.c_str());
        return 1;
    }
    std::string text;
    try {
        // An empty file has no bytes to map and is rejected for its signature.
        text = FormStreamToText(file.Bytes());
    } catch (const eFormStreamError& e) {
        std::fprintf(stderr, "formtext: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "formtext: cannot write the text\n");
        return 1;
    }
    return 0;
}

}  // namespace trovex::cli
