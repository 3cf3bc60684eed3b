/*
 * Builds output paths from resource names and settings, and steps through the numbered names used
 * when a path is taken. DestinationPrefix gives the sub-folder, which TargetPath joins with the
 * folder, a base name and the extension; both pass names through SafeFileName, so a slash inside a
 * name cannot add a folder level. NextName computes a successor from the text alone, and
 * NextFreeName repeats it until a name is not there.
 */
#include "OutputNaming.h"

#include <sys/stat.h>

#include "platform/Text.h"
#include "settings/AppSettings.h"

namespace trovex {

std::string SafeFileName(const std::string& name) {
    if (name == ".") return "_";
    if (name == "..") return "__";
    std::string out = name;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        // Replaced byte by byte, so "a/b" becomes "a_b" at the same length. Bytes from 0x80 up
        // stay, which keeps UTF-8 sequences whole.
        if (c == '/' || u < 0x20 || u == 0x7F) c = '_';
    }
    return out;
}

std::string DestinationPrefix(const AppSettings& settings, const std::string& name, std::uint32_t number,
                              const std::string& currentFile) {
    if (settings.DirMode == 2) {
        // One folder per scanned file, mirroring its path below "Drv".
        std::string path = currentFile;
        std::string out = "Drv";
        if (path.empty() || path[0] != '/') out += '/';
        out += path;
        // Paths from the walk hold no "." or ".." parts; make sure of it.
        std::string clean;
        std::size_t start = 0;
        // Splits at "/" and drops empty parts: "/mnt/c/app.exe" gives "Drv/mnt/c/app.exe/", the
        // scanned file's own name becoming the last folder. At the last part end is out.size(), so
        // start passes it and the loop stops.
        while (start <= out.size()) {
            std::size_t end = out.find('/', start);
            if (end == std::string::npos) end = out.size();
            std::string part = out.substr(start, end - start);
            if (!part.empty()) clean += SafeFileName(part) + "/";
            start = end + 1;
        }
        return clean;
    }
    if (settings.DirMode == 1) {
        std::string first;
        if (settings.FilMode == 1) {
            // Number 37 goes to folder "3/", as do 3 and 300.
            first = std::to_string(number).substr(0, 1);
        } else if (!name.empty()) {
            // The first character, whole when it is a UTF-8 sequence.
            std::size_t len = 1;
            unsigned char c = static_cast<unsigned char>(name[0]);
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            first = SafeFileName(name.substr(0, len));
            // Letters share the upper-case folder the scan start creates
            // (A ... Z): "about" goes to A, not to a second folder "a".
            if (first[0] >= 'a' && first[0] <= 'z') first[0] = static_cast<char>(first[0] - 'a' + 'A');
        }
        return first.empty() ? std::string() : first + "/";
    }
    return "";
}

std::string TargetPath(const AppSettings& settings, const std::string& folder, const std::string& prefix,
                       const std::string& name, std::uint32_t number, const std::string& extension) {
    std::string base = settings.FilMode == 1 ? std::to_string(number) : SafeFileName(name);
    // The search runs on the base alone, so dots in folder or prefix do not count. "tool.v2" with
    // ".BMP" gives "tool.BMP".
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + prefix + base + extension;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, so a link whose target is gone still counts as taken.
    return ::lstat(path.c_str(), &st) == 0;
}

std::string NextName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string file = path.substr(folder.size());
    // Looked for after the last slash only, so a dot in a folder name is not taken for an
    // extension.
    std::size_t dot = file.rfind('.');
    std::string base = dot == std::string::npos ? file : file.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : file.substr(dot);
    std::size_t tilde = base.rfind('~');
    auto isNumber = [](const std::string& s) {
        if (s.empty()) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (tilde == std::string::npos) {
        base += "~001";
    } else {
        std::string tail = base.substr(tilde + 1);
        if (tail.size() == 3 && isNumber(tail)) {
            int n = std::stoi(tail);
            // Up to 998 the width stays at three digits, so ~009 becomes ~010; ~999 becomes ~1000
            // and the four-digit branch goes on from there.
            base = base.substr(0, tilde + 1) + (n > 998 ? std::string("1000") : Format("%03d", n + 1));
        } else if (tail.size() == 3) {
            base += "~001";
        } else if (tail.size() == 4 && isNumber(tail)) {
            // %04d is a minimum width: ~9999 becomes ~10000, whose five digits match neither
            // length, so the next name is ~10000~001.
            base = base.substr(0, tilde + 1) + Format("%04d", std::stoi(tail) + 1);
        } else if (tail.size() == 4) {
            // Four characters that are not all digits start a four-digit count: A~abcd becomes
            // A~abcd~0001, then A~abcd~0002.
            base += "~0001";
        } else {
            base += "~001";
        }
    }
    return CollapseRuns(folder + base + ext, '/');
}

std::string NextFreeName(const std::string& path, const std::function<bool(const std::string&)>& exists,
                         const std::function<void()>& probe) {
    auto there = [&](const std::string& p) { return exists ? exists(p) : FileExists(p); };
    std::string current = path;
    while (there(current)) {
        if (probe) probe();
        // Each candidate builds on the previous one, not on `path`. The name returned was only
        // looked up, not reserved.
        current = NextName(current);
    }
    return current;
}

}  // namespace trovex
