/*
 * Creates temporary files and replaces whole files through them. The temporary file lies in the
 * target's own folder because rename() cannot move a file to another file system.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace trovex {

int CreateTempFile(const std::string& folder, std::string& path) {
    std::string pattern = folder + ".trovex-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkostemp() writes the chosen name over the X's, hence the writable, zero-terminated copy.
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    path = buf.data();
    // mkstemp makes the file private; these are ordinary files of the user.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return fd;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::string temp;
    int fd = CreateTempFile(FolderOf(path), temp);
    if (fd < 0) return false;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    int saved = errno;
    // close() stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    saved = errno ? errno : saved;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
}

}  // namespace trovex
