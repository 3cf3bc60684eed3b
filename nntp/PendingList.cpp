/*
 * Keeps the rows in memory and converts them to and from TAB-separated text. Both ways in, Append
 * and Load, pass every cell through CellText, which is what lets Save join cells without quoting.
 * Positions shift with each sort or removal, while an id stays with its row, so code that holds on
 * to a row across changes needs the id.
 */
#include "PendingList.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "AtomicFile.h"

namespace trovex {

namespace {

// A cell as a number for sorting; text that is no number sorts first.
long long NumberOf(const std::string& s) {
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // Only the leading number counts: "12 kb" gives 12, while "" or "kb" leaves end at the start
    // and gives -1.
    return end == s.c_str() ? -1 : v;
}

}  // namespace

const PendingList::Cells& PendingList::Header() {
    static const Cells header = {"Subject:", "Sender:", "Size (kb):", "Art.#"};
    return header;
}

std::string PendingList::CellText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the test
        // below 0x20, blanking every accented letter.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return out;
}

std::uint64_t PendingList::Append(std::string_view subject, std::string_view sender, std::string_view size,
                                  std::string_view number) {
    Row row;
    row.cells = {CellText(subject), CellText(sender), CellText(size), CellText(number)};
    row.id = nextId_++;
    rows_.push_back(std::move(row));
    return rows_.back().id;
}

bool PendingList::RemoveId(std::uint64_t id) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; });
    if (it == rows_.end()) return false;
    rows_.erase(it);
    return true;
}

void PendingList::RemoveRows(std::vector<std::size_t> positions) {
    std::sort(positions.begin(), positions.end());
    // A repeated position would hit the row that moved up: {2, 2} would remove rows 2 and 3.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // From the bottom up, so the positions above stay valid.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        if (*it < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
}

void PendingList::Sort(int column, bool ascending) {
    if (column < 0 || column > 3) return;
    bool numeric = column == Size || column == Number;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        // Descending order swaps the operands instead of negating the result. A negated "less"
        // would be true both ways for equal cells, which std::stable_sort does not allow, and
        // equal cells would lose their order.
        const std::string& x = ascending ? a.cells[column] : b.cells[column];
        const std::string& y = ascending ? b.cells[column] : a.cells[column];
        if (numeric) return NumberOf(x) < NumberOf(y);
        return x < y;
    });
}

bool PendingList::Load(const std::string& path) {
    rows_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pos = 0;
    bool header = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            header = false;
            continue;
        }
        Cells cells;
        // Since start may equal the line's size, "a\t" gives "a" and an empty second cell. For
        // "a\tb" start runs 0, 2, 4 and stops past size 3, leaving the last two cells empty.
        std::size_t start = 0;
        // Cells beyond the fourth of a hand-edited line are dropped.
        for (int c = 0; c < 4 && start <= line.size(); ++c) {
            std::size_t tab = line.find('\t', start);
            std::size_t stop = tab == std::string_view::npos ? line.size() : tab;
            cells[c] = CellText(line.substr(start, stop - start));
            start = stop + 1;
        }
        Row row;
        row.cells = std::move(cells);
        // Ids are not in the file and the counter is not reset, so an id from before the load
        // matches no loaded row.
        row.id = nextId_++;
        rows_.push_back(std::move(row));
    }
    return true;
}

bool PendingList::Save(const std::string& path) const {
    std::string text;
    auto add = [&text](const Cells& cells) {
        text += cells[0] + '\t' + cells[1] + '\t' + cells[2] + '\t' + cells[3] + "\r\n";
    };
    add(Header());
    for (const Row& r : rows_) add(r.cells);
    return WriteFileAtomically(path, text);
}

}  // namespace trovex
