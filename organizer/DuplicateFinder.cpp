#include "DuplicateFinder.h"

#include <algorithm>
#include <map>
#include <set>

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

#include "platform/FolderWalk.h"

namespace trovex {

namespace {

struct Candidate {
    QString Path;
    dev_t Device;
    ino_t Inode;
};

// Deeper trees are not walked: links are never followed, so only bind
// mounts could make a tree this deep, and they can make it endless.
constexpr int kMaxDepth = 64;

bool UnderPseudoFileSystem(const std::string& folder) {
    if (IsPseudoFileSystem(folder)) return true;
    for (const char* p : {"/proc/", "/sys/", "/dev/", "/run/"})
        if (folder.rfind(p, 0) == 0) return true;
    return false;
}

struct Walk {
    std::map<qint64, std::vector<Candidate>> BySize;
    std::set<std::pair<dev_t, ino_t>> Seen;

    void Folder(const std::string& folder, int depth) {
        if (depth > kMaxDepth || UnderPseudoFileSystem(folder)) return;
        FolderEntries entries = ListFolder(folder);
        for (const std::string& name : entries.Files) {
            if (name[0] == '.') continue;
            std::string path = JoinPath(folder, name);
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (!Seen.insert({st.st_dev, st.st_ino}).second) continue;
            BySize[st.st_size].push_back({QFile::decodeName(QByteArray::fromStdString(path)), st.st_dev, st.st_ino});
        }
        for (const std::string& name : entries.Folders)
            if (name[0] != '.') Folder(JoinPath(folder, name), depth + 1);
    }
};

QByteArray HashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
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
    int done = 0;
    for (auto size = bySize.rbegin(); size != bySize.rend(); ++size) {
        if (size->second.size() < 2) continue;
        std::map<QByteArray, QStringList> byHash;
        for (const Candidate& c : size->second) {
            QByteArray hash = HashOf(c.Path);
            // An unreadable file is nobody's duplicate.
            if (!hash.isEmpty()) byHash[hash].append(c.Path);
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
