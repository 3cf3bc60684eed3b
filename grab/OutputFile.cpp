#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace trovex {

void WriteOutputFile(const std::string& path, ByteView bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw OutputFileError("Cannot create " + path + ": " + std::strerror(errno));
    bool ok = std::fwrite(bytes.Data(), 1, bytes.Size(), f) == bytes.Size();
    int err = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(path.c_str());
        throw OutputFileError("Cannot write " + path + ": " + std::strerror(err));
    }
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    WriteOutputFile(path, ByteView(text));
}

bool CreateOutputFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace trovex
