// The tables the resource browser shows for the nodes of the object tree:
// a list node's rows, a header's fields and the section table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ViewRow.h"

namespace trovex {

class tExeObjItem;

// One row of the list of a node's children: the caption, the offset as
// "%.7X (%d)" and the size as "%.5X (%d)" (an offset of 41664 reads
// "000A2C0 (41664)", a size of 7232 "01C40 (7232)"). A negative number (the
// size of a list) shows its 32-bit two's complement in hex.
struct ListRow {
    std::string Caption, Offset, Size;
};
ListRow ListRowOf(tExeObjItem& item);
std::string OffsetText(std::int64_t offset);
std::string SizeText(std::int64_t size);

// The picture of an item in the tree and the list: 0 cursor entry, 1 menu or
// dialog, 3 icon entry, 4 anything else, 5 bitmap (by GetResType, taken as
// 0 outside 1 to 5). A node with children shows 6 or 7 instead, collapsed or
// expanded.
int ItemIconIndex(tExeObjItem& item);
inline constexpr int kIconFolderClosed = 6;
inline constexpr int kIconFolderOpen = 7;

// A header's fields: one row per "name=value" line of AssignLVValues, the
// value being that of the first line with that name (names compared without
// regard to case), as a name-value list looks values up.
std::vector<ViewRow> HeaderRows(tExeObjItem& header);

// The section table: six cells per section (name, virtual size, RVA, raw
// size, raw offset, flags).
inline constexpr std::array<const char*, 6> kSectionColumns = {"Name", "Virt.size", "RVA", "Phys.Size", "Phys.Ofs.",
                                                               "Flags"};
std::vector<std::array<std::string, 6>> SectionRows(tExeObjItem& table);

}  // namespace trovex
