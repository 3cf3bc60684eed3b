#include "Trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramFolder.h"

namespace trovex {

namespace fs = std::filesystem;

namespace {

// Names tried for one item before giving up ("name", "name.2", ...); a
// trash holding this many items of one name is not a trash anyone uses.
constexpr int kMaxNameTries = 10000;

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void Fail(const std::string& path, const std::string& what, int err) {
    throw TrashError("\"" + path + "\" " + what + ": " + Reason(err));
}

// mkdir -p with `mode` for the folders it makes.
bool MakeFolders(const std::string& folder, mode_t mode) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = fs::path(folder).parent_path().string();
    if (!parent.empty() && parent != folder && !MakeFolders(parent, mode)) return false;
    return ::mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}

// The Path= value: every byte but the unreserved ones and "/" as %XX, the
// form a URI path takes.
std::string EncodePath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string LocalDeletionDate() {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// A trash folder (its files/ and info/ made) and how info files name paths
// in it: absolute for the home trash, relative to the top folder otherwise.
struct TrashPlace {
    std::string Folder;
    std::string PathBase;  // empty: absolute paths
};

bool OwnPrivateFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool PrepareTrash(const std::string& folder) {
    return MakeFolders(folder + "/files", 0700) && MakeFolders(folder + "/info", 0700);
}

// The top folder of the file system that holds `folder` (its mount point).
std::string TopFolderOf(const std::string& folder, dev_t device) {
    fs::path cur = folder;
    while (cur.has_parent_path() && cur != cur.root_path()) {
        fs::path up = cur.parent_path();
        struct stat st {};
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
        cur = up;
    }
    return cur.string();
}

// The trash of another file system: .Trash/$uid when .Trash is a real,
// sticky folder (shared by all users, so it must not be a link someone
// planted), else .Trash-$uid, which must be ours.
bool TopTrash(const std::string& top, TrashPlace& place) {
    std::string uid = std::to_string(::getuid());
    std::string base = top == "/" ? std::string() : top;
    struct stat st {};
    std::string shared = base + "/.Trash";
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        std::string mine = shared + "/" + uid;
        if ((::mkdir(mine.c_str(), 0700) == 0 || errno == EEXIST) && OwnPrivateFolder(mine) && PrepareTrash(mine)) {
            place = {mine, top};
            return true;
        }
    }
    std::string own = base + "/.Trash-" + uid;
    if ((::mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) && OwnPrivateFolder(own) && PrepareTrash(own)) {
        place = {own, top};
        return true;
    }
    return false;
}

// A name in the trash plus ".trashinfo" must fit the file system's 255
// bytes; a longer stem is cut (at a character boundary) to make room.
std::string FitName(std::string stem, const std::string& tail) {
    constexpr std::size_t kMaxName = 255 - (sizeof ".trashinfo" - 1);
    if (tail.size() >= kMaxName) return stem.substr(0, 1) + tail.substr(tail.size() - (kMaxName - 1));
    if (stem.size() + tail.size() > kMaxName) {
        std::size_t keep = kMaxName - tail.size();
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
        stem.resize(keep);
    }
    return stem + tail;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(path), ec);
    if (ec) abs = path;
    std::string text = abs.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::string HomeTrashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base = data && data[0] == '/' ? std::string(data) : HomeFolder() + "/.local/share";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/Trash";
}

TrashedItem MoveToTrash(const std::string& path) {
    std::string original = AbsolutePath(path);
    struct stat item {};
    if (::lstat(original.c_str(), &item) != 0) Fail(original, "cannot be moved to the trash", errno);
    if (original == "/") throw TrashError("\"/\" cannot be moved to the trash");
    std::string parent = fs::path(original).parent_path().string();
    struct stat parentStat {};
    if (::stat(parent.c_str(), &parentStat) != 0) Fail(original, "cannot be moved to the trash", errno);

    TrashPlace place;
    std::string home = HomeTrashFolder();
    if (home == original || home.rfind(original + "/", 0) == 0)
        throw TrashError("\"" + original + "\" holds the trash and cannot be moved into it");
    if (!PrepareTrash(home)) Fail(original, "cannot be moved to the trash, as " + home + " cannot be made", errno);
    struct stat homeStat {};
    if (::stat(home.c_str(), &homeStat) == 0 && homeStat.st_dev == parentStat.st_dev) {
        place = {home, std::string()};
    } else if (!TopTrash(TopFolderOf(parent, parentStat.st_dev), place)) {
        throw TrashError("\"" + original + "\" cannot be moved to the trash: its file system has no trash of ours");
    }

    std::string relative = original;
    if (!place.PathBase.empty()) {
        relative = fs::path(original).lexically_relative(place.PathBase).string();
        if (relative.empty() || relative.rfind("..", 0) == 0) relative = original;
    }
    std::string info = "[Trash Info]\nPath=" + EncodePath(relative) + "\nDeletionDate=" + LocalDeletionDate() + "\n";

    // The info file is made first, exclusively: it reserves the name
    // against every other program trashing at the same moment.
    std::string name = fs::path(original).filename().string();
    std::string stem = name, ext;
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    }
    for (int n = 1; n <= kMaxNameTries; ++n) {
        std::string candidate = FitName(stem, n == 1 ? ext : "." + std::to_string(n) + ext);
        TrashedItem out{original, place.Folder + "/files/" + candidate,
                        place.Folder + "/info/" + candidate + ".trashinfo"};
        int fd = ::open(out.InfoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Fail(out.InfoFile, "cannot be written", errno);
        }
        struct stat taken {};
        if (::lstat(out.InTrash.c_str(), &taken) == 0) {
            // A stray item without info: leave it and its name alone.
            ::close(fd);
            ::unlink(out.InfoFile.c_str());
            continue;
        }
        bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        int writeErr = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            writeErr = errno;
        }
        if (!written) {
            ::unlink(out.InfoFile.c_str());
            Fail(out.InfoFile, "cannot be written", writeErr);
        }
        if (::rename(original.c_str(), out.InTrash.c_str()) != 0) {
            int err = errno;
            ::unlink(out.InfoFile.c_str());
            Fail(original, "cannot be moved to the trash", err);
        }
        return out;
    }
    throw TrashError("\"" + original + "\" cannot be moved to the trash: no free name left for it");
}

void RestoreFromTrash(const TrashedItem& item) {
    struct stat st {};
    if (::lstat(item.Original.c_str(), &st) == 0)
        throw TrashError("\"" + item.Original + "\" cannot be put back: that name is taken again");
    if (::lstat(item.InTrash.c_str(), &st) != 0) Fail(item.InTrash, "cannot be put back", errno);
    std::string parent = fs::path(item.Original).parent_path().string();
    if (!MakeFolders(parent, 0777)) Fail(parent, "cannot be made", errno);
    if (::rename(item.InTrash.c_str(), item.Original.c_str()) != 0) Fail(item.Original, "cannot be put back", errno);
    ::unlink(item.InfoFile.c_str());
}

}  // namespace trovex
