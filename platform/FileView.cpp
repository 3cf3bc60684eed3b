/*
 * Opens regular files read-only and maps them whole. One helper decides what may be opened, for
 * the mapped view as well as for the function that only explains a refusal, so the two apply the
 * same test. Open first drops any earlier file, then stores the descriptor and, if mapping
 * succeeds, the address and size; Close undoes both.
 */
#include "FileView.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trovex {

namespace {

// `path` opened read-only when it is a regular file; otherwise -1 and why.
// Non-blocking, so that a FIFO is refused instead of waited on.
int OpenRegularFile(const std::string& path, struct stat& st, std::string& problem) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        // Turned into text before close, which may change errno.
        problem = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "Is a folder, not a file" : "Not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string FileOpenProblem(const std::string& path) {
    struct stat st {};
    std::string problem;
    int fd = OpenRegularFile(path, st, problem);
    if (fd >= 0) ::close(fd);
    return problem;
}

FileView::~FileView() { Close(); }

FileView::OpenResult FileView::Open(const std::string& path) {
    // Lets one view be reused for several files; after a refusal it is simply closed.
    Close();
    struct stat st {};
    std::string problem;
    int fd = OpenRegularFile(path, st, problem);
    // The reason is dropped here, so a denied permission is Missing too; FileOpenProblem can
    // supply the text.
    if (fd < 0) return OpenResult::Missing;
    fd_ = fd;
    // mmap rejects a length of zero. For Empty and MapFailed the descriptor is kept, so IsOpen is
    // true while Bytes has no length.
    if (st.st_size <= 0) return OpenResult::Empty;
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return OpenResult::MapFailed;
    data_ = static_cast<const std::uint8_t*>(p);
    size_ = static_cast<std::size_t>(st.st_size);
    return OpenResult::Ok;
}

void FileView::Close() {
    // Needs the mapped length, so it runs before the fields are reset. The reset makes a second
    // Close do nothing.
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace trovex
