/*
 * Turns nodes of the object tree into rows of text. A list row joins a node's name with its offset
 * and size, both put through one formatter. For headers and section tables the node first fills a
 * flat list of strings, which is then split into rows here. Nothing is kept between calls.
 */
#include "ItemTables.h"

#include "exeimage/ExeImage.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// A number as a 32-bit signed value prints it: negative ones as their two's
// complement.
std::string HexWithDecimal(std::int64_t value, int digits) {
    // The cut to 32 bits applies to negative values only: -8 prints as FFFFFFF8, while a larger
    // positive value keeps all its digits, since the digit count is a minimum.
    std::uint64_t hex = value < 0 ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);
    return Format("%.*llX (%lld)", digits, static_cast<unsigned long long>(hex), static_cast<long long>(value));
}

}  // namespace

std::string OffsetText(std::int64_t offset) { return HexWithDecimal(offset, 7); }
std::string SizeText(std::int64_t size) { return HexWithDecimal(size, 5); }

ListRow ListRowOf(tExeObjItem& item) { return {item.GetName(), OffsetText(item.GetOffset()), SizeText(item.GetSize())}; }

int ItemIconIndex(tExeObjItem& item) {
    int type = item.GetResType();
    switch (type < 1 || type > 5 ? 0 : type) {
        case 1: return 0;
        case 2: return 5;
        case 3: return 3;
        case 4:
        case 5: return 1;
        default: return 4;
    }
}

std::vector<ViewRow> HeaderRows(tExeObjItem& header) {
    tStrings lines;
    header.AssignLVValues(lines);
    auto nameOf = [](const std::string& line) { return line.substr(0, line.find('=')); };
    std::vector<ViewRow> rows;
    for (const std::string& line : lines) {
        std::string name = nameOf(line);
        std::string value;
        for (const std::string& other : lines) {
            // The search meets at least the line itself, so a repeated name shows its first value
            // in each row: "A=1" and "a=2" give A 1 and a 1.
            if (EqualsNoCase(nameOf(other), name)) {
                std::size_t eq = other.find('=');
                if (eq != std::string::npos) value = other.substr(eq + 1);
                break;
            }
        }
        rows.push_back({name, value});
    }
    return rows;
}

std::vector<std::array<std::string, 6>> SectionRows(tExeObjItem& table) {
    tStrings cells;
    std::string text;
    table.AssignLVTable(cells, text);
    std::vector<std::array<std::string, 6>> rows;
    // A last group of fewer than six cells is dropped: 14 cells give two rows.
    for (std::size_t i = 0; i + 6 <= cells.size(); i += 6)
        rows.push_back({cells[i], cells[i + 1], cells[i + 2], cells[i + 3], cells[i + 4], cells[i + 5]});
    return rows;
}

}  // namespace trovex
