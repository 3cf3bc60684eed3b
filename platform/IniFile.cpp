#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <random>
#include <unordered_set>

#include "Text.h"

namespace trovex {

// A settings file holds a few kilobytes. A file beyond this size is not
// ours: reading it whole would only waste memory, so reads give defaults and
// writes refuse to replace it.
static constexpr off_t kMaxIniFileBytes = 64 * 1024 * 1024;
// Attempts to find a free temporary name before a write gives up.
static constexpr int kTempNameAttempts = 100;

namespace {

struct Line {
    std::string text;        // without its line end
    bool crlf = false;       // ended in CR LF rather than LF
    bool terminated = true;  // only the last line of a file may lack a line end
};

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A UTF-8 byte order mark before the first line is not part of it.
std::string_view WithoutBom(std::string_view text, std::size_t lineIndex) {
    if (lineIndex == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// The name of a section header line ("[name]"), or nothing.
std::optional<std::string_view> SectionOf(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty() || text.front() != '[') return std::nullopt;
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(text.substr(1, close - 1));
}

// The key of a key line ("key=value"), or nothing for comments and other
// lines.
std::optional<std::string_view> KeyOf(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = TrimBlanks(text.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return key;
}

std::string_view ValueOf(std::string_view text) { return text.substr(text.find('=') + 1); }

// At most `maxChars` UTF-8 sequences of `s`, never ending inside one.
std::string_view CutChars(std::string_view s, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool starts = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        if (starts && chars++ == maxChars) return s.substr(0, i);
    }
    return s;
}

bool ValidName(std::string_view name, bool isKey) {
    if (TrimBlanks(name).empty()) return false;
    for (char c : name)
        if (c == '\r' || c == '\n' || c == '\0' || (isKey ? c == '=' : c == ']')) return false;
    return true;
}

}  // namespace

struct IniFile::Content {
    std::vector<Line> lines;
    bool exists = false;
    bool readable = true;  // false when the file exists but could not be read whole
    // Identity of the file version this content was read from.
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};

    bool SameFile(const struct stat& st) const {
        return exists && dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
               mtime.tv_sec == st.st_mtim.tv_sec && mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
    void Remember(const struct stat& st) {
        exists = true;
        dev = st.st_dev;
        ino = st.st_ino;
        size = st.st_size;
        mtime = st.st_mtim;
    }

    // The line end that new lines get: that of the file's first line, LF for
    // a file without one.
    bool NewLinesCrLf() const {
        for (const Line& l : lines)
            if (l.terminated) return l.crlf;
        return false;
    }

    // Index of the header of the first section named `section`.
    std::optional<std::size_t> FindSection(std::string_view section) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto name = SectionOf(WithoutBom(lines[i].text, i));
            if (name && EqualsNoCase(*name, section)) return i;
        }
        return std::nullopt;
    }
    // One past the last line of the section whose header is at `header`.
    std::size_t SectionEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < lines.size() && !SectionOf(lines[i].text)) ++i;
        return i;
    }
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const {
        auto header = FindSection(section);
        if (!header) return std::nullopt;
        for (std::size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
            auto k = KeyOf(lines[i].text);
            if (k && EqualsNoCase(*k, key)) return i;
        }
        return std::nullopt;
    }

    void Parse(std::string_view bytes) {
        lines.clear();
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t nl = bytes.find('\n', pos);
            Line line;
            if (nl == std::string_view::npos) {
                line.text = std::string(bytes.substr(pos));
                line.terminated = false;
                pos = bytes.size();
            } else {
                std::string_view t = bytes.substr(pos, nl - pos);
                if (!t.empty() && t.back() == '\r') {
                    t.remove_suffix(1);
                    line.crlf = true;
                }
                line.text = std::string(t);
                pos = nl + 1;
            }
            lines.push_back(std::move(line));
        }
    }

    std::string Serialise() const {
        std::string out;
        for (const Line& l : lines) {
            out += l.text;
            if (l.terminated) out += l.crlf ? "\r\n" : "\n";
        }
        return out;
    }

    // Inserts new lines before index `at`.
    void Insert(std::size_t at, std::vector<std::string> texts) {
        bool crlf = NewLinesCrLf();
        if (at > 0 && !lines[at - 1].terminated) {
            lines[at - 1].terminated = true;
            lines[at - 1].crlf = crlf;
        }
        std::vector<Line> added;
        for (auto& t : texts) added.push_back(Line{std::move(t), crlf, true});
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    }
};

namespace {

using Content = IniFile::Content;

// Reads the file at `path` as it is now. `readable` is false when it exists
// but cannot be read whole; `exists` is false when there is nothing at all.
Content Load(const std::string& path) {
    Content c;
    // Non-blocking: a FIFO in place of the file must not hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            c.exists = true;
            c.readable = false;
        }
        return c;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxIniFileBytes) {
        c.exists = true;
        c.readable = false;
        ::close(fd);
        return c;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    bool failed = false;
    // Read to the end even if the file grew since fstat.
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 4096);
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > static_cast<std::size_t>(kMaxIniFileBytes)) {
            failed = true;
            break;
        }
    }
    ::close(fd);
    c.Remember(st);
    if (failed) {
        c.readable = false;
        return c;
    }
    bytes.resize(got);
    c.Parse(bytes);
    return c;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces the file at `target` by `bytes`: a temporary file in the same
// folder, synced, then renamed over it. `old` is the file being replaced, if
// any, whose permissions and owner the new file takes over.
bool ReplaceFile(const std::string& target, const std::string& bytes, const struct stat* old) {
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    std::mt19937_64 rng(std::random_device{}() ^
                        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
        temp = folder + "/." + base + Format(".%08llx", static_cast<unsigned long long>(rng() & 0xFFFFFFFFu));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = WriteAll(fd, bytes);
    if (ok && old) {
        // Keep the owner when an administrator edits someone's file; failing
        // that is harmless.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) { /* not ours to change */ }
        ok = ::fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool ParseProfileInteger(std::string_view text, std::int32_t& value) {
    text = TrimBlanks(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string_view digits = text.substr(2);
        std::uint64_t v = 0;
        for (char c : digits) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFu) return false;
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > static_cast<std::int64_t>(INT32_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}
IniFile::~IniFile() = default;

const IniFile::Content& IniFile::Current() const {
    if (batch_) return *batch_;
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) {
        if (!cache_ || cache_->exists) cache_ = std::make_unique<Content>();
        return *cache_;
    }
    if (!cache_ || !cache_->SameFile(st)) cache_ = std::make_unique<Content>(Load(path_));
    return *cache_;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const Content& c = Current();
    auto at = c.FindKey(TrimBlanks(section), TrimBlanks(key));
    if (!at) return std::string(CutChars(def, kMaxValueChars));
    return std::string(CutChars(ValueOf(c.lines[*at].text), kMaxValueChars));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    std::int32_t value = def;
    if (!ParseProfileInteger(ReadString(section, key, ""), value)) return def;
    return value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const {
    return Current().FindSection(TrimBlanks(section)).has_value();
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Current().FindKey(TrimBlanks(section), TrimBlanks(key)).has_value();
}

std::vector<std::string> IniFile::SectionNames() const {
    const Content& c = Current();
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        auto name = SectionOf(WithoutBom(c.lines[i].text, i));
        if (!name) continue;
        if (seen.insert(LowerAscii(*name)).second) names.emplace_back(*name);
    }
    return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    const Content& c = Current();
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    auto header = c.FindSection(TrimBlanks(section));
    if (!header) return keys;
    for (std::size_t i = *header + 1, end = c.SectionEnd(*header); i < end; ++i) {
        auto k = KeyOf(c.lines[i].text);
        if (!k) continue;
        if (seen.insert(LowerAscii(*k)).second) keys.emplace_back(*k);
    }
    return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
    const Content& c = Current();
    std::vector<std::pair<std::string, std::string>> values;
    std::unordered_set<std::string> seen;
    auto header = c.FindSection(TrimBlanks(section));
    if (!header) return values;
    for (std::size_t i = *header + 1, end = c.SectionEnd(*header); i < end; ++i) {
        auto k = KeyOf(c.lines[i].text);
        if (!k) continue;
        if (seen.insert(LowerAscii(*k)).second)
            values.emplace_back(*k, CutChars(ValueOf(c.lines[i].text), kMaxValueChars));
    }
    return values;
}

template <typename Change>
void IniFile::Update(Change change) {
    if (batch_) {
        // Collected; the disk sees it at CommitBatch.
        change(*batch_);
        return;
    }
    Content c;
    std::string target = WritableTarget(c);
    if (!change(c)) return;
    Store(target, c);
}

std::string IniFile::WritableTarget(Content& c) const {
    // The file this path names: a link is followed so that it stays a link.
    std::string target = path_;
    struct stat lst;
    if (::lstat(path_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(path_.c_str(), nullptr);
        if (!real) throw IniWriteError(path_);
        target = real;
        std::free(real);
    }
    c = Load(target);
    if (c.exists) {
        // Never replace what could not be read whole: its other sections
        // would be lost. A file without write permission stays untouched
        // even for the administrator, like a read-only file on Windows.
        struct stat st;
        if (!c.readable || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            ::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
            throw IniWriteError(path_);
    }
    return target;
}

void IniFile::Store(const std::string& target, Content& c) {
    struct stat old;
    bool hadFile = c.exists && ::stat(target.c_str(), &old) == 0;
    if (!ReplaceFile(target, c.Serialise(), hadFile ? &old : nullptr)) throw IniWriteError(path_);

    struct stat now;
    if (::stat(path_.c_str(), &now) == 0) {
        c.Remember(now);
        c.readable = true;
        cache_ = std::make_unique<Content>(std::move(c));
    } else {
        cache_.reset();
    }
}

void IniFile::BeginBatch() {
    if (batch_) return;
    batch_ = std::make_unique<Content>(Current());
    // Lines added to a file that does not exist yet must not inherit the
    // cached state of a missing file.
    batch_->readable = true;
}

void IniFile::CommitBatch() {
    if (!batch_) return;
    std::unique_ptr<Content> pending = std::move(batch_);
    Content onDisk;
    std::string target = WritableTarget(onDisk);
    pending->exists = onDisk.exists;
    Store(target, *pending);
}

void IniFile::AbandonBatch() { batch_.reset(); }

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!ValidName(section, false) || !ValidName(key, true))
        throw std::invalid_argument("invalid profile section or key name");
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    Update([&](Content& c) {
        auto header = c.FindSection(section);
        if (!header) {
            c.Insert(c.lines.size(), {"[" + std::string(section) + "]", std::string(key) + "=" + std::string(value)});
            return true;
        }
        if (auto at = c.FindKey(section, key)) {
            std::string& text = c.lines[*at].text;
            text = text.substr(0, text.find('=') + 1) + std::string(value);
            return true;
        }
        // After the section's last key, so that comments which introduce the
        // next section stay in front of it.
        std::size_t after = *header + 1;
        for (std::size_t i = *header + 1, end = c.SectionEnd(*header); i < end; ++i)
            if (KeyOf(c.lines[i].text)) after = i + 1;
        c.Insert(after, {std::string(key) + "=" + std::string(value)});
        return true;
    });
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (!ValueExists(section, key)) return;
    Update([&](Content& c) {
        bool changed = false;
        while (auto at = c.FindKey(section, key)) {
            c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(*at));
            changed = true;
        }
        return changed;
    });
}

void IniFile::EraseSection(std::string_view section) {
    section = TrimBlanks(section);
    if (!SectionExists(section)) return;
    Update([&](Content& c) {
        bool changed = false;
        while (auto header = c.FindSection(section)) {
            std::size_t end = c.SectionEnd(*header);
            c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(*header),
                          c.lines.begin() + static_cast<std::ptrdiff_t>(end));
            changed = true;
        }
        return changed;
    });
}

}  // namespace trovex
