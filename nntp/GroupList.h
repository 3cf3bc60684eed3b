// A list of newsgroup names, one per line, as the options dialog shows it:
// the file is read once into one buffer with an index of its lines, so a
// list of hundreds of thousands of groups loads, filters and scrolls without
// splitting it into strings. A line ends in LF (CR LF too); a last line
// without a line end is not part of the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trovex {

class GroupList {
public:
    GroupList() = default;
    ~GroupList();
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;

    // Larger files are no group list: the longest real ones are a few
    // dozen megabytes, and the line index holds 32-bit offsets.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;

    enum class LoadResult { Ok, Missing, Unreadable };

    // Reads `path` (an empty file is an empty list). The filter is off.
    LoadResult Load(const std::string& path);
    void Clear();

    // Every line of the file.
    std::size_t LineCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::string_view Line(std::size_t line) const;

    // Rows: every line, or with a filter the lines that contain its text
    // (case-sensitive). An empty filter text matches no line.
    void SetFilter(std::string_view text);
    void ClearFilter();
    bool Filtering() const { return filtering_; }
    std::size_t RowCount() const { return filtering_ ? matches_.size() : LineCount(); }
    std::string_view Row(std::size_t row) const { return Line(LineOfRow(row)); }
    std::size_t LineOfRow(std::size_t row) const { return filtering_ ? matches_[row] : row; }

    std::uint64_t Bytes() const { return size_; }

private:
    // The file's bytes, in memory of their own (see Load).
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
    // Where each line starts, and one entry past the last line's end (its
    // line end included).
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> matches_;
    bool filtering_ = false;
};

}  // namespace trovex
