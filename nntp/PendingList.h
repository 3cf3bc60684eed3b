// The articles of one group waiting for download, as the grabber's grid
// shows them and its .Pend file keeps them between sessions: a header row,
// then one row per article with subject, sender, estimated size in KB and
// article number.
//
// The file: one line per row, the header row first, the cells joined by one
// TAB, lines ended by CR LF; no quoting. A cell therefore never holds a TAB
// or a line break: such characters become blanks when a row is added.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trovex {

class PendingList {
public:
    enum Column { Subject = 0, Sender = 1, Size = 2, Number = 3 };
    using Cells = std::array<std::string, 4>;
    struct Row {
        Cells cells;
        // Tells a row apart from an equal one added later, so the session
        // removes the row it processed even when the user removed others.
        std::uint64_t id = 0;
    };

    static const Cells& Header();

    std::size_t Count() const { return rows_.size(); }
    const Row& At(std::size_t i) const { return rows_.at(i); }
    const std::vector<Row>& Rows() const { return rows_; }

    std::uint64_t Append(std::string_view subject, std::string_view sender, std::string_view size,
                         std::string_view number);
    void Clear() { rows_.clear(); }
    // False when no row has that id.
    bool RemoveId(std::uint64_t id);
    // Removes the rows at these positions (any order, duplicates allowed).
    void RemoveRows(std::vector<std::size_t> positions);
    // Sorts by one column: the size and the article number as numbers, the
    // texts by their bytes; equal cells keep their order.
    void Sort(int column, bool ascending);

    // Reads `path`; its first line is the header row and is not kept.
    // False, leaving the list empty, when the file cannot be read.
    bool Load(const std::string& path);
    // Writes the header row and every row, replacing the file as a whole.
    bool Save(const std::string& path) const;

    // A text as one cell: TAB, CR, LF and other control characters become
    // blanks.
    static std::string CellText(std::string_view text);

private:
    std::vector<Row> rows_;
    std::uint64_t nextId_ = 1;
};

}  // namespace trovex
