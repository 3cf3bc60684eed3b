/*
 * Lists one folder at a time and offers the name tests and path joining that a recursive walk
 * needs; the recursion itself is left to the caller. Listing sorts entries into folders and files
 * by their type on disk and leaves out whatever is neither. Masks are not applied while listing,
 * so callers filter the names themselves.
 */
#include "FolderWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Text.h"

namespace trovex {

namespace {

// Changes only a to z, so bytes of non-ASCII characters must match exactly.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Names equal but for case are ordered by their raw bytes, which keeps the order fixed: "README"
// comes before "readme".
bool LessNoCase(const std::string& a, const std::string& b) {
    std::string ua = UpperAscii(a), ub = UpperAscii(b);
    return ua != ub ? ua < ub : a < b;
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*" || mask == "*") return true;
    // Iterative wildcard match with one backtrack point: linear in practice
    // and never recursive.
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            // Lets the star match nothing at first and remembers where to resume.
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            // Gives the last star one more character and retries. With "aab" and "*ab", 'b' fails
            // against the second 'a', so the star takes the first 'a' and "ab" then matches.
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // The name is used up, so it matches only if nothing but stars was left in the mask.
    return m == mask.size();
}

FolderEntries ListFolder(const std::string& folder) {
    FolderEntries out;
    DIR* d = ::opendir(folder.c_str());
    if (!d) {
        out.Problem = std::strerror(errno);
        return out;
    }
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = JoinPath(folder, name);
        struct stat st {};
        // An entry may vanish between readdir and this call; it is skipped without setting
        // Problem.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            out.Folders.push_back(name);
        } else if (S_ISREG(st.st_mode)) {
            out.Files.push_back(name);
        } else if (S_ISLNK(st.st_mode)) {
            // A link to a file is a file; a link to a folder is never
            // followed (it could lead back up the tree).
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.Files.push_back(name);
        }
    }
    ::closedir(d);
    // readdir promises no order.
    std::sort(out.Folders.begin(), out.Folders.end(), LessNoCase);
    std::sort(out.Files.begin(), out.Files.end(), LessNoCase);
    return out;
}

// Compares the whole path, so "/proc/" matches but "/proc/1" does not: a walk must ask before
// entering each folder.
bool IsPseudoFileSystem(const std::string& folder) {
    for (const char* p : {"/proc", "/sys", "/dev", "/run"}) {
        std::string_view f = folder;
        while (f.size() > 1 && f.back() == '/') f.remove_suffix(1);
        if (f == p) return true;
    }
    return false;
}

// An empty folder leaves the name relative, and "/" with "etc" gives "/etc".
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace trovex
