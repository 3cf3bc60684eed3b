/*
 * Stores decoded attachments in a folder, letting a file take its final name only when it is
 * complete. A single-part file goes into a temporary file that Finish() renames; a file in parts
 * grows in a shared ".part" file across many articles, while a map file beside it records which
 * parts have arrived. Each attachment runs through Open(), Write() and Finish(), and Abandon()
 * drops the open one. The first write error sticks in writeFailed_ and keeps that data from
 * counting.
 */
#include "AttachmentWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "ArticleDecoder.h"
#include "AtomicFile.h"
#include "platform/Text.h"

namespace trovex {

namespace {

constexpr char kTempPrefix[] = ".trovex-";
constexpr char kPartSuffix[] = ".part";
constexpr char kMapSuffix[] = ".part.map";

bool EndsWithNoCase(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && EqualsNoCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

std::string SystemError() { return std::strerror(errno); }

// A negative offset writes at the descriptor's current position, any other at that place in the
// file. Short writes continue where they stopped, and a call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, std::size_t size, std::int64_t offset) {
    while (size > 0) {
        ssize_t n = offset >= 0 ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        if (offset >= 0) offset += n;
    }
    return true;
}

// The parts of a file in parts received so far, as ".NAME.part.map" keeps
// them: "SIZE TOTAL" on the first line, then one part number per line.
struct PartMap {
    std::uint64_t size = 0;
    std::uint32_t total = 0;
    std::set<std::uint32_t> parts;
};

// False means that there is no map or an empty one, and `map` is then unchanged. Part numbers out
// of range are skipped, and the set absorbs duplicates.
bool ReadPartMap(const std::string& path, PartMap& map) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    char buf[4096];
    ssize_t n;
    // A map of the largest part count is well under a megabyte.
    while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < (1u << 20)) text.append(buf, std::size_t(n));
    ::close(fd);
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        char* rest = nullptr;
        if (first) {
            map.size = std::strtoull(line.c_str(), &rest, 10);
            map.total = static_cast<std::uint32_t>(std::strtoul(rest, nullptr, 10));
            first = false;
        } else if (!line.empty()) {
            unsigned long part = std::strtoul(line.c_str(), &rest, 10);
            if (part >= 1 && part <= ArticleDecoder::kMaxYencParts) map.parts.insert(static_cast<std::uint32_t>(part));
        }
    }
    return !first;
}

bool WritePartMap(const std::string& path, const PartMap& map) {
    std::string text = std::to_string(map.size) + " " + std::to_string(map.total) + "\n";
    for (std::uint32_t p : map.parts) text += std::to_string(p) + "\n";
    return WriteFileAtomically(path, text);
}

}  // namespace

AttachmentWriter::AttachmentWriter(std::string folder) : folder_(std::move(folder)) {}

AttachmentWriter::~AttachmentWriter() { Abandon(); }

// Meant for the raw name, once: a reserved name gains another "_" on a second pass, as "x.part"
// becomes "_x.part" and then "__x.part".
std::string AttachmentWriter::SafeName(std::string_view raw) {
    if (raw.empty()) return {};
    if (raw == ".") return "_";
    if (raw == "..") return "__";
    std::string name(raw);
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) c = '_';
    }
    if (name.size() > kMaxNameBytes) {
        // Keep a short extension; cut the rest at a character boundary.
        std::size_t dot = name.rfind('.');
        // The extension counts with its dot and survives up to 16 bytes; a longer one is cut like
        // the rest of the name.
        std::string ext = dot != std::string::npos && name.size() - dot <= 16 ? name.substr(dot) : std::string();
        std::size_t keep = kMaxNameBytes - ext.size();
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
        name = name.substr(0, keep) + ext;
    }
    // The grabber's own files and the writer's temporary names are never
    // overwritten by an attachment.
    if (EqualsNoCase(name, "NewsGrab.LOG") || EqualsNoCase(name, "NewsGrab.ERR") || EqualsNoCase(name, "Trovex.Data") ||
        EndsWithNoCase(name, ".Pend") || EndsWithNoCase(name, kPartSuffix) || EndsWithNoCase(name, kMapSuffix) ||
        name.rfind(kTempPrefix, 0) == 0)
        name = "_" + name;
    return name;
}

bool AttachmentWriter::Open(const AttachmentStart& start) {
    Abandon();
    error_.clear();
    writeFailed_ = false;
    written_ = 0;
    start_ = start;
    name_ = SafeName(start.name);
    if (name_.empty()) {
        error_ = "empty file name";
        return false;
    }
    if (start.MultiPart()) {
        std::string partPath = folder_ + name_ + kPartSuffix;
        // Opened without O_TRUNC, since the file may already hold parts from earlier articles.
        // O_NOFOLLOW makes the call fail if a symbolic link has this name.
        fd_ = ::open(partPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            error_ = SystemError();
            return false;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            error_ = "not a regular file: " + partPath;
            CloseFd();
            return false;
        }
        // Parts of another posting of the same name start the file anew.
        PartMap map;
        std::string mapPath = folder_ + "." + name_ + kMapSuffix;
        // Size and total must both match for the stored parts to be kept. A missing map also
        // empties the file, because nothing then tells which of its ranges are filled.
        if (!ReadPartMap(mapPath, map) || map.size != start.fileSize || map.total != start.total) {
            if (::ftruncate(fd_, 0) != 0) {
                error_ = SystemError();
                CloseFd();
                return false;
            }
            ::unlink(mapPath.c_str());
        }
        return true;
    }
    fd_ = CreateTempFile(folder_, tempPath_);
    if (fd_ < 0) {
        error_ = SystemError();
        tempPath_.clear();
        return false;
    }
    return true;
}

void AttachmentWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || writeFailed_ || bytes.empty()) return;
    std::int64_t offset = -1;
    if (start_.MultiPart()) {
        // A part writes only into its own range of the file.
        std::uint64_t room = start_.end - start_.begin + 1;
        // Bytes beyond the announced range are dropped so that they cannot overwrite the next
        // part. With begin=501 and end=1000 there is room for 500.
        if (written_ >= room) return;
        if (bytes.size() > room - written_) bytes = bytes.substr(0, room - written_);
        // `begin` counts from 1 and file offsets from 0: for begin=501 the first byte goes to
        // offset 500, and after 128 bytes the next goes to 628.
        offset = static_cast<std::int64_t>(start_.begin - 1 + written_);
    }
    if (!WriteAll(fd_, bytes.data(), bytes.size(), offset)) {
        writeFailed_ = true;
        error_ = SystemError();
        return;
    }
    written_ += bytes.size();
}

void AttachmentWriter::CloseFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Can be called repeatedly. Only a temporary file is deleted; tempPath_ is empty for a file in
// parts, so its ".part" file and map stay for later articles.
void AttachmentWriter::Abandon() {
    CloseFd();
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

AttachmentWriter::Outcome AttachmentWriter::Finish(const ArticleResult& result) {
    Outcome out;
    // Nothing was opened, so the outcome keeps its empty name, from which the receiver sees that
    // no file was saved.
    if (fd_ < 0) return out;
    if (result.encoding == Encoding::YEnc) out.failedCheck = !(result.yencEndSeen && result.yencIntact);

    if (start_.MultiPart()) {
        out.name = name_;
        out.part = start_.part;
        out.total = start_.total;
        std::string mapPath = folder_ + "." + name_ + kMapSuffix;
        PartMap map;
        if (!ReadPartMap(mapPath, map) || map.size != start_.fileSize || map.total != start_.total) {
            map = PartMap{};
            map.size = start_.fileSize;
            map.total = start_.total;
        }
        // A damaged part does not count: a later posting of it fills the gap.
        if (!out.failedCheck && !writeFailed_) map.parts.insert(start_.part);
        out.partsHave = static_cast<std::uint32_t>(map.parts.size());
        // The numbers are distinct and at least 1, so a count and a highest number that both equal
        // the total prove that 1 to total are all present. With a total of 3, parts 1, 2 and 4
        // have the right count but fail on the highest number. An unknown total of 0 never
        // completes.
        bool all = map.total != 0 && out.partsHave == map.total && *map.parts.rbegin() == map.total;
        // The file gets its exact length through the descriptor opened
        // without following links.
        bool sized = all && ::ftruncate(fd_, static_cast<off_t>(map.size)) == 0;
        if (all && !sized) error_ = SystemError();
        CloseFd();
        std::string partPath = folder_ + name_ + kPartSuffix;
        if (sized) {
            if (::rename(partPath.c_str(), (folder_ + name_).c_str()) == 0) {
                ::unlink(mapPath.c_str());
                out.complete = true;
                return out;
            }
            error_ = SystemError();
        }
        // Reached while parts are missing and also when setting the length or renaming failed.
        // Saving the map lets the next article for this file carry on from here.
        if (!WritePartMap(mapPath, map)) error_ = SystemError();
        return out;
    }

    // close() can be the first call to report a write error, so its result counts before the file
    // gets its final name.
    if (::close(fd_) != 0 && !writeFailed_) {
        writeFailed_ = true;
        error_ = SystemError();
    }
    fd_ = -1;
    if (writeFailed_) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return out;
    }
    // Replaces an existing file of the same name in one step. A failed yEnc check does not prevent
    // it for a single-part file; the outcome only carries the flag.
    if (::rename(tempPath_.c_str(), (folder_ + name_).c_str()) != 0) {
        error_ = SystemError();
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return out;
    }
    // The temporary name no longer exists, and forgetting it keeps a later Abandon() from deleting
    // anything under it.
    tempPath_.clear();
    out.name = name_;
    out.complete = true;
    return out;
}

}  // namespace trovex
