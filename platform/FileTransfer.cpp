/*
 * Copies and moves single files through raw POSIX calls, turning a failed call that stops the
 * transfer into one exception type through Fail. A copy runs in a fixed order: check source and
 * target, make the folder, fill a temporary file, sync it, close it, rename it. A move tries a
 * rename first and falls back on the copy only when the two paths lie on different file systems.
 * Descriptors belong to Fd objects, so an exception closes them, while temporary files have to be
 * unlinked by hand on each failing path.
 */
#include "FileTransfer.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trovex {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 1 << 20;
// Temporary names tried before giving up; each is random, so a clash is
// another program's file or a leftover.
constexpr int kTempTries = 100;

// Takes the error number by value because cleanup calls made before the throw may change errno.
[[noreturn]] void Fail(const std::string& verb, const std::string& source, const std::string& target, int err) {
    throw FileTransferError("Cannot " + verb + " \"" + source + "\" to \"" + target + "\": " + std::strerror(err));
}

// Sole owner of a descriptor, closed when the scope ends, also by an exception. Copying is barred
// because two owners would close the same number twice; -1 means nothing is owned.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor to the caller and leaves -1 behind, so the destructor does not close it
    // again. CopyFileOver needs this to see the result of close itself.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Judges by the final state, since create_directories also returns false when the folder already
// exists.
bool MakeFolders(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

// Stays in the target's folder so that the later rename does not cross file systems. For "a.txt"
// and a salt of 0x1f the name is ".a.txt.0000001f.part".
std::string TempNameIn(const fs::path& folder, const std::string& name, int attempt) {
    static std::atomic<unsigned> counter{0};
    // The process id separates programs, and the atomic counter gives simultaneous calls in one
    // process different inputs.
    unsigned salt = static_cast<unsigned>(::getpid()) * 2654435761u ^ (counter++ * 40503u) ^ static_cast<unsigned>(attempt);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", salt);
    return (folder / ("." + name + "." + suffix + ".part")).string();
}

// Loops because write may accept less than asked: if it takes 600 of 1000 bytes, the next round
// offers the remaining 400. On false, errno still holds the reason.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Follows links, so a link and its destination count as one file. False can also mean that one of
// the paths could not be examined.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

TransferOutcome CopyFileOver(const std::string& source, const std::string& target) {
    // Non-blocking, so that a FIFO posing as a file cannot hang the open.
    Fd in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.Get() < 0) Fail("copy", source, target, errno);
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks below concern the very file that will
    // be read.
    if (::fstat(in.Get(), &st) != 0) Fail("copy", source, target, errno);
    // A folder can be opened read-only without error, so it has to be refused here.
    if (!S_ISREG(st.st_mode)) Fail("copy", source, target, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    ::fcntl(in.Get(), F_SETFL, ::fcntl(in.Get(), F_GETFL) & ~O_NONBLOCK);

    struct stat old {};
    // A failing stat is no error, as the target may well not exist yet. Both checks come before
    // anything is created.
    if (::stat(target.c_str(), &old) == 0) {
        if (old.st_dev == st.st_dev && old.st_ino == st.st_ino) return TransferOutcome::SameFile;
        if (S_ISDIR(old.st_mode)) Fail("copy", source, target, EISDIR);
    }
    fs::path folder = fs::path(target).parent_path();
    // A bare name such as "b.txt" has no parent part and means the current folder.
    if (folder.empty()) folder = ".";
    if (!MakeFolders(folder)) Fail("copy", source, target, errno ? errno : ENOTDIR);

    std::string name = fs::path(target).filename().string();
    std::string temp;
    int outFd = -1;
    // O_EXCL refuses a name already in use, so no existing file is ever opened here. Only such a
    // clash earns another try.
    for (int attempt = 0; attempt < kTempTries && outFd < 0; ++attempt) {
        temp = TempNameIn(folder, name, attempt);
        // 0666 lets the umask decide, as for any new file.
        outFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (outFd < 0 && errno != EEXIST) Fail("copy", source, target, errno);
    }
    if (outFd < 0) Fail("copy", source, target, EEXIST);
    Fd out(outFd);
    // Usable only while `out` still owns the descriptor; the steps from the final close onwards do
    // their own cleanup. It ends in Fail and so never returns to the read loop.
    auto abandon = [&](int err) {
        ::close(out.Release());
        ::unlink(temp.c_str());
        Fail("copy", source, target, err);
    };

    std::vector<char> buffer(kChunk);
    for (;;) {
        // The end is where read returns 0, not the size seen by fstat.
        ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        if (n == 0) break;
        if (!WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(n))) abandon(errno);
    }
    // Must precede the rename, or a crash could leave the target's name on data that never reached
    // the disk.
    if (::fsync(out.Get()) != 0) abandon(errno);
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(out.Release()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        Fail("copy", source, target, err);
    }
    // Swaps the name in one step. If the target is a symbolic link, the link itself is replaced,
    // not the file it points to.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        Fail("copy", source, target, err);
    }
    return TransferOutcome::Done;
}

TransferOutcome MoveFileTo(const std::string& source, const std::string& target) {
    struct stat st {};
    // lstat looks at the link itself, so a link whose destination is gone still counts as present,
    // here and for the target below.
    if (::lstat(source.c_str(), &st) != 0) Fail("move", source, target, errno);
    // Must come before the existence test, which would otherwise report the source itself as an
    // occupied target.
    if (SameFile(source, target)) return TransferOutcome::SameFile;
    if (::lstat(target.c_str(), &st) == 0) Fail("move", source, target, EEXIST);
    fs::path folder = fs::path(target).parent_path();
    if (!folder.empty() && !MakeFolders(folder)) Fail("move", source, target, errno ? errno : ENOTDIR);
    // No replace: a file that appeared at the target meanwhile stays. File
    // systems without the flag answer EINVAL and get the plain rename.
    int moved = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) moved = ::rename(source.c_str(), target.c_str());
    if (moved == 0) return TransferOutcome::Done;
    // errno comes from whichever rename ran last.
    if (errno != EXDEV) Fail("move", source, target, errno);
    // Throws on failure, so the source is removed only once the target is complete.
    CopyFileOver(source, target);
    if (::unlink(source.c_str()) != 0) {
        // Keep one file, not two: the source could not go, so the copy goes.
        int err = errno;
        ::unlink(target.c_str());
        Fail("move", source, target, err);
    }
    return TransferOutcome::Done;
}

}  // namespace trovex
