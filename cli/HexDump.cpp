// trovex-cli hexdump FILE: every line of the browser's hex view of FILE, CR
// LF after each, to standard output; nothing for an empty file.
#include <cstdio>
#include <string>

#include "platform/FileView.h"
#include "view/THexConversion.h"

namespace trovex::cli {

int HexDump(int argc, char** argv) {
    if (argc != 1) {
        std::fputs("usage: trovex-cli hexdump FILE\n", stderr);
        return 2;
    }
    std::string path = argv[0];
    FileView file;
    FileView::OpenResult opened = file.Open(path);
    if (opened == FileView::OpenResult::Missing || opened == FileView::OpenResult::MapFailed) {
        std::fprintf(stderr, "hexdump: %s: cannot read the file\n", path.c_str());
        return 1;
    }
    bool written = true;
    THexConversion::Write(file.Bytes(), [&](std::string_view piece) {
        if (written && std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) written = false;
    });
    if (!written || std::fflush(stdout) != 0) {
        std::fputs("hexdump: cannot write the dump\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace trovex::cli
