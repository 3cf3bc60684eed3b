// Builders of small executable images for tests: PE32, PE32+ and NE files
// with a resource directory, laid out as resource compilers and linkers do.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace trovex::test {

using Bytes = std::vector<std::uint8_t>;
// A resource type or name: a number or a string.
using ResName = std::variant<std::uint32_t, std::string>;

struct PeResource {
    ResName Type;
    ResName Name;
    std::uint16_t Language = 0x409;
    Bytes Data;
};

class PeBuilder {
public:
    bool Pe32Plus = false;
    std::string ResourceSectionName = ".rsrc";
    std::vector<PeResource> Resources;
    // Extra sections before the resource section (name only; 512 zero bytes each).
    std::vector<std::string> ExtraSections;

    PeBuilder& Add(ResName type, ResName name, Bytes data, std::uint16_t language = 0x409) {
        Resources.push_back({std::move(type), std::move(name), language, std::move(data)});
        return *this;
    }
    Bytes Build();

    // Filled by Build(): where the resource section's bytes begin in the file
    // and its virtual address; the file offsets of the entries of the root
    // directory.
    std::uint32_t RsrcFileOffset = 0;
    std::uint32_t RsrcVirtualAddress = 0;
    std::uint32_t SectionTableOffset = 0;
};

struct NeResource {
    ResName Name;
    Bytes Data;
};
struct NeType {
    ResName Type;
    std::vector<NeResource> Resources;
};

class NeBuilder {
public:
    std::uint16_t Shift = 4;
    std::vector<NeType> Types;
    // When set, the resident-names table starts where the resource table
    // starts (a file without resources).
    bool NoResources = false;

    NeBuilder& Add(ResName type, ResName name, Bytes data);
    Bytes Build();

    std::uint32_t ResourceTableOffset = 0;  // file offset, filled by Build()
};

// Resource payloads.
Bytes MakeDib(int width, int height, int bitsPerPixel, int colours = -1, std::uint32_t compression = 0);
// An icon image (DIB with AND mask) of the given size and depth.
Bytes MakeIconImage(int width, int height, int bitsPerPixel);
// A group directory (type 1 icons, 2 cursors); entries: width, height,
// colour count, bits per pixel, image size, image id.
struct GroupEntry {
    int Width, Height, Colours, Bits;
    std::uint32_t Size;
    std::uint16_t Id;
};
Bytes MakeGroup(int type, const std::vector<GroupEntry>& entries);
// A string table block of 16 slots (empty strings are absent); 8-bit for NE.
Bytes MakeStringTable(const std::vector<std::string>& slots, bool wide = true);
// A classic menu template item: flags, id (ignored for pop-ups), text.
struct MenuItem {
    std::uint16_t Flags;
    std::uint16_t Id;
    std::string Text;
};
Bytes MakeMenu(const std::vector<MenuItem>& items, bool wide = true);
// An extended (MENUEX) template item.
struct MenuExItem {
    std::uint32_t Type;
    std::uint32_t Id;
    std::uint16_t Flags;  // 0x01 pop-up, 0x80 last item of its level
    std::string Text;
};
Bytes MakeMenuEx(const std::vector<MenuExItem>& items);

}  // namespace trovex::test

namespace trovex {
class tExeObjList;
}

namespace trovex::test {

// The names of a list's items, in order.
std::vector<std::string> Names(tExeObjList* list);

// Paths of real Windows executables shipped by Debian packages; empty when
// the file is not installed.
std::string RealExecutable(const std::string& path);

}  // namespace trovex::test
