/*
 * Creates, fills and removes temporary files, reporting failure to create or write as
 * eTempFileError. The path is the only link between the steps: the first call makes the file, the
 * second needs it to exist, and the last removes it and clears the caller's path.
 */
#include "TempFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace trovex {

std::string MakeTempFileName(const std::string& prefix) {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    if (folder.back() != '/') folder += '/';
    std::string pattern = folder + prefix + "XXXXXX";
    // mkstemp overwrites the six X characters in place, so it needs a writable buffer ending in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file with mode 0600 and never opens one that
    // exists already.
    int fd = ::mkstemp(name.data());
    if (fd < 0) throw eTempFileError("Unable to create a temporary file in " + folder + ": " + std::strerror(errno));
    ::close(fd);
    return std::string(name.data());
}

void WriteTempFile(const std::string& path, const void* data, std::size_t size) {
    // Without O_CREAT a missing file is an error, and O_TRUNC discards earlier contents.
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw eTempFileError("Can't open temporary file " + path + ".");
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop advances by what was taken; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw eTempFileError("Unable to write the temporary file " + path + ": " + std::strerror(errno));
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void DeleteTempFile(std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
    path.clear();
}

}  // namespace trovex
