// A Windows-style profile (INI) file, read and written key by key the way the
// Windows profile functions do it:
//
// - section and key names compare without regard to ASCII letter case, and
//   blanks around them are ignored;
// - a value is stored exactly as given and read back exactly as stored, at
//   most 2047 characters of it (longer values are cut);
// - a missing file, section or key, and a number that does not parse, give
//   the caller's default;
// - every write reaches the disk before it returns: the whole file is written
//   to a temporary file in the same folder, synced and renamed over the old
//   one, so a crash leaves either the old or the new file, never half of one;
//   every other section, key, comment and line is kept byte for byte;
// - a write the system refuses throws IniWriteError "Unable to write to
//   <path>", and the file on disk stays as it was.
//
// Lines may end in CR LF or LF. Lines written into an existing file take the
// line end of that file's first line; a new file is written with LF, as Linux
// tools expect. Lines that are neither section headers nor key lines
// (comments starting with ";", blank lines, anything else) are kept as they
// are. Where a section or key occurs twice, the first one counts, as on
// Windows.
//
// Nothing is held open between calls. Reads parse the file once and reuse
// the parse while the file on disk is unchanged; every write starts from the
// file as it is on disk at that moment.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trovex {

// A refused write of a settings file.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path) {}
};

// A profile value as a signed 32-bit integer: decimal with an optional sign,
// or "0x"/"0X" and up to eight hexadecimal digits (taken as the 32-bit
// pattern, so 0xFFFFFFFF is -1). Blanks around the number are allowed.
// Returns false, leaving `value` alone, for anything else (including
// decimal numbers outside the 32-bit range).
bool ParseProfileInteger(std::string_view text, std::int32_t& value);

class IniFile {
public:
    // The longest value a read returns, in characters (UTF-8 sequences).
    static constexpr std::size_t kMaxValueChars = 2047;

    explicit IniFile(std::string path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& Path() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    // Any integer other than 0 is true; a value that is not a number gives `def`.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Names of all sections in file order, each once (first spelling).
    std::vector<std::string> SectionNames() const;
    // Names of the keys of a section in file order, each once (first spelling).
    std::vector<std::string> ReadSection(std::string_view section) const;
    // Keys and values of a section in file order, each key once (its first
    // line), values cut as ReadString cuts them. One pass for long lists.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;

    // The value is cut at its first line break or NUL: a value can never add
    // lines, sections or keys to the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // Written as "1" or "0".
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Removes the key's line(s) from the section. Nothing is written when the
    // key does not exist.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines. Nothing is
    // written when there is no such section.
    void EraseSection(std::string_view section);

    // Many writes as one: from BeginBatch on, writes change the file's
    // content in memory only (reads see them), and CommitBatch replaces the
    // file once with the result, so a reader or a crash sees all of them or
    // none. A refused replacement throws IniWriteError and leaves the file
    // as it was; the batch has ended either way. AbandonBatch drops the
    // collected writes. Another writer's change made during a batch is lost,
    // so a batch lasts one user action, not a dialog's lifetime.
    void BeginBatch();
    void CommitBatch();
    void AbandonBatch();

    struct Content;

private:
    const Content& Current() const;
    // Runs `change` on the file as it is on disk and writes the result back
    // when `change` returns true.
    template <typename Change>
    void Update(Change change);
    // The file a write replaces (links followed), with `c` set to its
    // content; throws IniWriteError when it may not be replaced.
    std::string WritableTarget(Content& c) const;
    // Replaces `target` by `c` and remembers `c` as the current content.
    void Store(const std::string& target, Content& c);

    std::string path_;
    mutable std::unique_ptr<Content> cache_;
    std::unique_ptr<Content> batch_;  // the writes of an open batch
};

}  // namespace trovex
