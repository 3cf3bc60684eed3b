/*
 * Writes output files through POSIX calls and removes what a failed write left behind.
 * WriteOutputFile truncates an existing file and WriteNewOutputFile refuses one; both pass the
 * open descriptor to WriteAndClose, which closes it whether or not the write succeeded.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace trovex {

namespace {

// Writes all of `bytes` to the new file `fd` and closes it; on a failure the
// file is removed again.
void WriteAndClose(int fd, const std::string& path, ByteView bytes) {
    std::size_t at = 0;
    int err = 0;
    while (at < bytes.Size()) {
        // write may take fewer bytes than asked, so the loop continues from where it stopped.
        ssize_t n = ::write(fd, bytes.Data() + at, bytes.Size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of 0 sets no errno, so it is reported as a full disk.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        at += static_cast<std::size_t>(n);
    }
    // close can deliver a delayed write error; an earlier error is kept as the cause.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(path.c_str());
        throw OutputFileError("Cannot write " + path + ": " + std::strerror(err));
    }
}

[[noreturn]] void CannotCreate(const std::string& path, int err) {
    throw OutputFileError("Cannot create " + path + ": " + std::strerror(err));
}

}  // namespace

void WriteOutputFile(const std::string& path, ByteView bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) CannotCreate(path, errno);
    WriteAndClose(fd, path, bytes);
}

bool WriteNewOutputFile(const std::string& path, ByteView bytes, const std::function<void()>& announce) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) return false;
    // Saved because announce may change errno before the failure is raised.
    int err = errno;
    if (announce) {
        try {
            announce();
        } catch (...) {
            // Without this, a throwing announce would leave an empty file behind.
            if (fd >= 0) {
                ::close(fd);
                ::unlink(path.c_str());
            }
            throw;
        }
    }
    if (fd < 0) CannotCreate(path, err);
    WriteAndClose(fd, path, bytes);
    return true;
}

std::string TextFileBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    WriteOutputFile(path, ByteView(TextFileBytes(lines)));
}

bool CreateOutputFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace trovex
