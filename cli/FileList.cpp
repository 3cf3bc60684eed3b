#include "FileList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace trovex::cli {

std::optional<std::vector<std::string>> ReadFileList(const std::string& listFile) {
    std::ifstream file;
    if (listFile != "-") {
        file.open(listFile, std::ios::binary);
        if (!file) return std::nullopt;
    }
    std::istream& in = listFile == "-" ? std::cin : file;
    std::vector<std::string> files;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::error_code ec;
        // The output folders of DirMode 2 repeat the full path: the same
        // file must give the same path whichever folder the list was read in.
        std::filesystem::path path = std::filesystem::absolute(line, ec).lexically_normal();
        if (ec || !std::filesystem::is_regular_file(path, ec)) {
            std::fprintf(stderr, "skipped, not a regular file: %s\n", line.c_str());
            continue;
        }
        files.push_back(path.string());
    }
    if (in.bad()) return std::nullopt;
    return files;
}

}  // namespace trovex::cli
