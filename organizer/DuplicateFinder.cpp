#include "DuplicateFinder.h"

#include <algorithm>
#include <map>
#include <set>

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FolderWalk.h"

namespace trovex {

namespace {

struct Candidate {
    std::string Path;
};

// Deeper trees are not walked: links are never followed, so only bind
// mounts could make a tree this deep, and they can make it endless.
constexpr int kMaxDepth = 64;
constexpr std::size_t kReadChunk = 256 * 1024;

bool UnderPseudoFileSystem(const std::string& folder) {
    if (IsPseudoFileSystem(folder)) return true;
    for (const char* p : {"/proc/", "/sys/", "/dev/", "/run/"})
        if (folder.rfind(p, 0) == 0) return true;
    return false;
}

// One stat per entry, relative to the open folder: the walk is most of the
// cost in a folder of thousands of small pictures.
struct Walk {
    std::map<qint64, std::vector<Candidate>> BySize;
    std::set<std::pair<dev_t, ino_t>> Seen;

    void Folder(const std::string& folder, int depth) {
        if (depth > kMaxDepth || UnderPseudoFileSystem(folder)) return;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return;
        std::vector<std::string> folders;
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] == '.') continue;  // ".", ".." and hidden entries
            struct stat st {};
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            std::string path = JoinPath(folder, e->d_name);
            if (S_ISDIR(st.st_mode)) {
                folders.push_back(std::move(path));
            } else if (S_ISREG(st.st_mode) && Seen.insert({st.st_dev, st.st_ino}).second) {
                BySize[st.st_size].push_back({std::move(path)});
            }
        }
        ::closedir(dir);
        for (const std::string& sub : folders) Folder(sub, depth + 1);
    }
};

QByteArray HashOf(const std::string& path, std::vector<char>& buffer) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        if (n == 0) break;
        hash.addData(QByteArrayView(buffer.data(), n));
    }
    ::close(fd);
    return hash.result();
}

}  // namespace

std::vector<DuplicateGroup> FindDuplicates(const QString& folder, const DuplicateProgress& progress) {
    Walk walk;
    walk.Folder(QFile::encodeName(folder).toStdString(), 0);
    auto& bySize = walk.BySize;

    int total = 0;
    for (const auto& [size, files] : bySize)
        if (files.size() > 1) total += static_cast<int>(files.size());

    std::vector<DuplicateGroup> groups;
    std::vector<char> buffer(kReadChunk);
    int done = 0;
    for (auto size = bySize.rbegin(); size != bySize.rend(); ++size) {
        if (size->second.size() < 2) continue;
        std::map<QByteArray, QStringList> byHash;
        for (const Candidate& c : size->second) {
            QByteArray hash = HashOf(c.Path, buffer);
            // An unreadable file is nobody's duplicate.
            if (!hash.isEmpty()) byHash[hash].append(QFile::decodeName(QByteArray::fromStdString(c.Path)));
            ++done;
            if (progress && !progress(done, total)) return groups;
        }
        for (auto& [hash, paths] : byHash) {
            if (paths.size() < 2) continue;
            // Shallow paths first: the copy in the folder itself is the one
            // kept by default, not one in a sub-folder.
            std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
                qsizetype da = a.count('/'), db = b.count('/');
                return da != db ? da < db : a < b;
            });
            groups.push_back({size->first, paths});
        }
    }
    return groups;
}

}  // namespace trovex
