/*
 * Builds small PE and NE executables around a set of resources, and the raw resource payloads to
 * put in them. Both builders work in two steps: they first measure every table to fix its offset,
 * then write the bytes in that order, so the measuring and writing loops must walk the resources
 * alike. Along the way they store table positions in their own members, which are therefore
 * meaningful only after Build. The free functions produce bitmaps, icon images, groups, string
 * tables and menus as byte strings that can be passed in as resource data.
 */
#include "ExeBuilder.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "exeimage/ExeImage.h"
#include "platform/ByteWriter.h"
#include "platform/Text.h"

namespace trovex::test {

namespace {

constexpr std::uint32_t kFileAlign = 0x200;
constexpr std::uint32_t kSectionAlign = 0x1000;

// Rounds up to a multiple of a: 0x201 with 0x200 gives 0x400, and an exact multiple stays as it
// is.
std::uint32_t AlignUp(std::uint32_t v, std::uint32_t a) { return (v + a - 1) / a * a; }

// Writes the 64-byte DOS header, whose last field at offset 60 points to the new header, then
// zeros up to that point. newHeader must be at least 64, because the final subtraction is
// unsigned.
void DosHeader(ByteWriter& w, std::uint32_t newHeader) {
    w.Bytes("MZ").U16(0x90).U16(3).U16(0).U16(4).U16(0).U16(0xFFFF).U16(0).U16(0xB8).U16(0).U16(0).U16(0);
    w.U16(0x40).U16(0);
    w.Fill(32);
    w.U32(newHeader);
    w.Fill(newHeader - 64);
}

// Names sort before ids; names by text, ids by value, as resource compilers
// order them.
struct KeyLess {
    bool operator()(const ResName& a, const ResName& b) const {
        // A PE directory states how many named entries it has and expects them ahead of the ids,
        // so this order is part of the format.
        if (a.index() != b.index()) return a.index() > b.index();
        return a < b;
    }
};

}  // namespace

// Offsets inside the resource section are relative to its start, except for the data addresses,
// which are relative to the image. The section is built completely in its own writer before the
// headers, since they need its size.
Bytes PeBuilder::Build() {
    // Group the resources: type -> name -> language -> data.
    std::map<ResName, std::map<ResName, std::map<std::uint16_t, const Bytes*>, KeyLess>, KeyLess> tree;
    // Two resources with the same type, name and language share one slot, and the later one wins.
    // The tree holds pointers into Resources, which must stay unchanged until the data is copied.
    for (const auto& r : Resources) tree[r.Type][r.Name][r.Language] = &r.Data;

    // Layout inside the section: all directories, then the data entries,
    // then the name strings, then the data.
    std::uint32_t dirSize = 16 + 8 * static_cast<std::uint32_t>(tree.size());
    std::uint32_t dataEntries = 0;
    // A directory takes 16 bytes plus 8 per entry. One resource needs three directories of 24
    // bytes, so the data entries start at 72 and the names at 88.
    for (auto& [t, names] : tree) {
        dirSize += 16 + 8 * static_cast<std::uint32_t>(names.size());
        for (auto& [n, langs] : names) {
            dirSize += 16 + 8 * static_cast<std::uint32_t>(langs.size());
            dataEntries += static_cast<std::uint32_t>(langs.size());
        }
    }
    std::uint32_t namesAt = dirSize + 16 * dataEntries;
    std::uint32_t namesSize = 0;
    std::map<std::string, std::uint32_t> nameOffsets;
    // Gives a string its offset the first time it is seen, so a text used as both type and name is
    // stored once. The size is a 16-bit length plus two bytes per UTF-16 unit, with no terminator.
    auto noteName = [&](const ResName& n) {
        if (auto* s = std::get_if<std::string>(&n); s && !nameOffsets.count(*s)) {
            nameOffsets[*s] = namesAt + namesSize;
            namesSize += 2 + 2 * static_cast<std::uint32_t>(Utf8ToUtf16(*s).size());
        }
    };
    for (auto& [t, names] : tree) {
        noteName(t);
        for (auto& [n, langs] : names) noteName(n);
    }
    std::uint32_t dataAt = AlignUp(namesAt + namesSize, 4);

    std::uint32_t headerSize = 64 + 64;  // DOS header and stub room
    std::uint32_t optSize = Pe32Plus ? 240 : 224;
    std::uint32_t nsections = static_cast<std::uint32_t>(ExtraSections.size()) + 1;
    // 24 covers the PE signature and the file header. A PE32 file has its section table at 128 +
    // 24 + 224 = 376.
    SectionTableOffset = headerSize + 24 + optSize;
    std::uint32_t headersEnd = AlignUp(SectionTableOffset + 40 * nsections, kFileAlign);
    // The extra sections come first, taking one file unit and one page of address space apiece.
    // With one of them the resources start at address 0x2000. The section lambda below must
    // advance by the same steps.
    RsrcFileOffset = headersEnd + kFileAlign * static_cast<std::uint32_t>(ExtraSections.size());
    RsrcVirtualAddress = kSectionAlign * (1 + static_cast<std::uint32_t>(ExtraSections.size()));

    ByteWriter rs;
    // Reserves zeroed room for directories, entries and names, which are then patched in place;
    // the resource data is appended behind it.
    rs.Fill(dataAt);
    std::uint32_t dirCursor = 0, entryCursor = dirSize;
    // Ids are stored as they are; the high bit marks the value as the offset of a name string.
    auto writeName = [&](const ResName& n) -> std::uint32_t {
        if (auto* id = std::get_if<std::uint32_t>(&n)) return *id;
        return 0x80000000u | nameOffsets[std::get<std::string>(n)];
    };
    // Claims the next directory slot, writes its two entry counts and returns its offset. The
    // caller fills in the entries afterwards.
    auto directory = [&](std::uint16_t named, std::uint16_t ids) {
        std::uint32_t at = dirCursor;
        rs.PatchU16(at + 12, named);
        rs.PatchU16(at + 14, ids);
        dirCursor += 16 + 8 * (named + ids);
        return at;
    };
    auto counts = [](const auto& m) {
        std::uint16_t named = 0, ids = 0;
        for (auto& [k, v] : m) (std::holds_alternative<std::string>(k) ? named : ids)++;
        return std::pair{named, ids};
    };
    // Breadth-first: the root, then each type's directory, then each name's.
    auto [rn, ri] = counts(tree);
    std::uint32_t root = directory(rn, ri);
    std::vector<std::uint32_t> typeDirs;
    int i = 0;
    // All type directories are claimed before any name directory, and their offsets are kept for
    // the second walk, which visits the map in the same order.
    for (auto& [t, names] : tree) {
        auto [n, d] = counts(names);
        std::uint32_t td = directory(n, d);
        typeDirs.push_back(td);
        rs.PatchU32(root + 16 + 8 * i, writeName(t));
        // The high bit here says that the entry leads to another directory and not to a data
        // entry.
        rs.PatchU32(root + 20 + 8 * i, 0x80000000u | td);
        ++i;
    }
    i = 0;
    std::vector<std::uint8_t> data;
    for (auto& [t, names] : tree) {
        int j = 0;
        for (auto& [n, langs] : names) {
            // Languages are plain ids, so this directory has no named entries.
            std::uint32_t nd = directory(0, static_cast<std::uint16_t>(langs.size()));
            rs.PatchU32(typeDirs[i] + 16 + 8 * j, writeName(n));
            rs.PatchU32(typeDirs[i] + 20 + 8 * j, 0x80000000u | nd);
            int k = 0;
            for (auto& [lang, bytes] : langs) {
                rs.PatchU32(nd + 16 + 8 * k, lang);
                // Without the high bit the offset means a data entry, which ends the descent.
                rs.PatchU32(nd + 20 + 8 * k, entryCursor);
                std::uint32_t at = dataAt + static_cast<std::uint32_t>(data.size());
                // The loader expects an image address here, not a section offset: data at 0x58 in
                // a section at 0x1000 is recorded as 0x1058.
                rs.PatchU32(entryCursor, RsrcVirtualAddress + at);
                // The true length is recorded; the padding after the data serves the alignment of
                // the next resource.
                rs.PatchU32(entryCursor + 4, static_cast<std::uint32_t>(bytes->size()));
                entryCursor += 16;
                data.insert(data.end(), bytes->begin(), bytes->end());
                while (data.size() % 8) data.push_back(0);
                ++k;
            }
            ++j;
        }
        ++i;
    }
    for (auto& [s, off] : nameOffsets) {
        std::u16string u = Utf8ToUtf16(s);
        // The length counts UTF-16 units, not bytes.
        rs.PatchU16(off, static_cast<std::uint16_t>(u.size()));
        for (std::size_t c = 0; c < u.size(); ++c) rs.PatchU16(off + 2 + 2 * static_cast<std::uint32_t>(c), u[c]);
    }
    rs.Bytes(ByteView(data.data(), data.size()));
    std::uint32_t rsrcSize = static_cast<std::uint32_t>(rs.Size());
    std::uint32_t rsrcRaw = AlignUp(std::max<std::uint32_t>(rsrcSize, 1), kFileAlign);

    ByteWriter w;
    DosHeader(w, headerSize);
    w.Bytes(std::string_view("PE\0\0", 4));
    w.U16(Pe32Plus ? 0x8664 : 0x14C).U16(static_cast<std::uint16_t>(nsections)).U32(0x5F000000).U32(0).U32(0);
    w.U16(static_cast<std::uint16_t>(optSize)).U16(Pe32Plus ? 0x22 : 0x102);
    std::size_t opt = w.Size();
    w.U16(Pe32Plus ? 0x20B : 0x10B).U8(14).U8(0).U32(0x200).U32(rsrcRaw).U32(0).U32(0x1000).U32(0x1000);
    // Both branches write 8 bytes: PE32+ drops the base-of-data field and widens the image base,
    // so the fields that follow stay at the same offsets.
    if (Pe32Plus) {
        w.U64(0x140000000ull);
    } else {
        w.U32(0x2000).U32(0x400000);
    }
    w.U32(kSectionAlign).U32(kFileAlign).U16(6).U16(0).U16(0).U16(0).U16(6).U16(0).U32(0);
    w.U32(RsrcVirtualAddress + AlignUp(rsrcSize, kSectionAlign)).U32(headersEnd).U32(0).U16(2).U16(0x8140);
    // These four sizes are 64-bit in PE32+, which accounts for the 16 bytes between the two header
    // sizes.
    if (Pe32Plus) {
        w.U64(0x100000).U64(0x1000).U64(0x100000).U64(0x1000);
    } else {
        w.U32(0x100000).U32(0x1000).U32(0x100000).U32(0x1000);
    }
    w.U32(0).U32(16);
    for (int d = 0; d < 16; ++d) {
        // Entry 2 of the data directories is the resource table.
        if (d == 2) w.U32(RsrcVirtualAddress).U32(rsrcSize);
        else w.U32(0).U32(0);
    }
    // SectionTableOffset was computed from optSize, so a changed field list must not shift the
    // table unnoticed.
    if (w.Size() - opt != optSize) throw std::logic_error("optional header size");
    std::uint32_t raw = headersEnd, va = kSectionAlign;
    // Adds one section header and moves the running file and memory positions on, so calls must
    // follow the order of the bodies in the file. Names are cut to 8 characters or padded with
    // zeros.
    auto section = [&](const std::string& name, std::uint32_t vsize, std::uint32_t rsize, std::uint32_t flags) {
        std::string n = name.substr(0, 8);
        w.Bytes(n).Fill(8 - n.size());
        w.U32(vsize).U32(va).U32(rsize).U32(raw).U32(0).U32(0).U16(0).U16(0).U32(flags);
        raw += rsize;
        va += AlignUp(vsize, kSectionAlign);
    };
    // Extra sections are marked as readable code and get zeroed bodies of one file unit below.
    for (const auto& s : ExtraSections) section(s, 0x200, kFileAlign, 0x60000020);
    section(ResourceSectionName, rsrcSize, rsrcRaw, 0x40000040);
    w.Fill(headersEnd - w.Size());
    w.Fill(kFileAlign * ExtraSections.size());
    w.Bytes(rs.View());
    w.Fill(rsrcRaw - rsrcSize);
    return w.Take();
}

// Appends to the type's existing group or opens a new one, keeping the order of first use. Equal
// names are not merged. Returning the builder allows chained calls.
NeBuilder& NeBuilder::Add(ResName type, ResName name, Bytes data) {
    for (auto& t : Types) {
        if (t.Type == type) {
            t.Resources.push_back({std::move(name), std::move(data)});
            return *this;
        }
    }
    Types.push_back({std::move(type), {{std::move(name), std::move(data)}}});
    return *this;
}

Bytes NeBuilder::Build() {
    const std::uint32_t ne = 0x80;
    const std::uint32_t table = 64;  // the resource table right after the NE header
    // Resource table: shift, type records, terminating zero, names.
    std::uint32_t size = 2;
    // A type record takes 8 bytes and a resource record 12. One type with one resource gives 2 + 8
    // + 12 + 2 = 24 bytes before the names.
    for (auto& t : Types) size += 8 + 12 * static_cast<std::uint32_t>(t.Resources.size());
    size += 2;
    std::uint32_t namesAt = size;
    std::map<std::string, std::uint32_t> nameOffsets;
    auto noteName = [&](const ResName& n) {
        if (auto* s = std::get_if<std::string>(&n); s && !nameOffsets.count(*s)) {
            // Offsets count from the start of the resource table, which is also where size starts
            // counting.
            nameOffsets[*s] = size;
            size += 1 + static_cast<std::uint32_t>(s->size());
        }
    };
    for (auto& t : Types) {
        noteName(t.Type);
        for (auto& r : t.Resources) noteName(r.Name);
    }
    size += 1;  // end of the names
    std::uint32_t resident = table + size;
    ResourceTableOffset = ne + table;

    ByteWriter w;
    DosHeader(w, ne);
    std::uint32_t unit = 1u << Shift;
    // The 16 bytes leave room for the resident names. With one resource, no name strings and a
    // shift of 4, 128 + 89 + 16 = 233 is rounded up to 240.
    std::uint32_t dataStart = (ne + resident + 16 + unit - 1) / unit * unit;
    w.Bytes("NE").U8(5).U8(10).U16(static_cast<std::uint16_t>(resident + 8)).U16(2).U32(0).U16(0x8302).U16(0);
    w.U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0);
    w.U16(table).U16(table);  // segment table offset, resource table offset
    // Equal offsets for the resource table and the resident names tell a reader that there are no
    // resources, although the table's bytes are still written.
    w.U16(static_cast<std::uint16_t>(NoResources ? table : resident));
    w.U16(static_cast<std::uint16_t>(resident + 8)).U16(static_cast<std::uint16_t>(resident + 8));
    w.U32(0).U16(0).U16(Shift).U16(0).U16(2).U16(0).U16(0).U16(0).U16(0x30A);
    if (w.Size() != ne + 64) throw std::logic_error("NE header size");
    // Resource table.
    w.U16(Shift);
    std::uint32_t cursor = dataStart;
    std::vector<const Bytes*> payloads;
    auto id = [&](const ResName& n) -> std::uint16_t {
        // Bit 15 marks a number, so type 3 is written as 0x8003; a name is stored as its plain
        // offset into the table.
        if (auto* v = std::get_if<std::uint32_t>(&n)) return static_cast<std::uint16_t>(0x8000 | *v);
        return static_cast<std::uint16_t>(nameOffsets[std::get<std::string>(n)]);
    };
    for (auto& t : Types) {
        w.U16(id(t.Type)).U16(static_cast<std::uint16_t>(t.Resources.size())).U32(0);
        for (auto& r : t.Resources) {
            // Offsets and lengths are counted in units of 1 << Shift: 20 bytes at a shift of 4
            // become 2 units, so a reader sees the length rounded up.
            std::uint32_t len = (static_cast<std::uint32_t>(r.Data.size()) + unit - 1) / unit;
            w.U16(static_cast<std::uint16_t>(cursor / unit)).U16(static_cast<std::uint16_t>(len)).U16(0x30);
            w.U16(id(r.Name)).U16(0).U16(0);
            cursor += len * unit;
            payloads.push_back(&r.Data);
        }
    }
    w.U16(0);
    std::map<std::uint32_t, std::string> byOffset;
    // nameOffsets is sorted by text, but the strings are written one after another, so they must
    // be put back in offset order to land where the records point.
    for (auto& [s, off] : nameOffsets) byOffset[off] = s;
    for (auto& [off, s] : byOffset) w.U8(static_cast<std::uint8_t>(s.size())).Bytes(s);
    w.U8(0);
    // Resident names: the module name.
    w.U8(4).Bytes("TEST").U16(0).U8(0);
    w.Fill(dataStart - w.Size());
    for (const Bytes* p : payloads) {
        w.Bytes(ByteView(p->data(), p->size()));
        // Pads to the same unit by which cursor advanced, so the next payload begins at its
        // recorded offset.
        w.Align(unit);
    }
    return w.Take();
}

// A negative colour count asks for the full table of the bit depth, or none above 8 bits. Pixels
// and colours follow fixed patterns, so results are repeatable.
Bytes MakeDib(int width, int height, int bits, int colours, std::uint32_t compression) {
    if (colours < 0) colours = bits <= 8 ? (1 << bits) : 0;
    // Rows are padded to 32 bits: 5 pixels of 4 bits are 20 bits and take 4 bytes.
    std::uint32_t stride = ((static_cast<std::uint32_t>(width) * bits + 31) / 32) * 4;
    ByteWriter w;
    w.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1);
    w.U16(static_cast<std::uint16_t>(bits)).U32(compression).U32(stride * static_cast<std::uint32_t>(height));
    // Zero stands for a full table; a shorter one needs its real count, or a reader would take
    // pixels for colours.
    w.U32(0).U32(0).U32(bits <= 8 && colours == (1 << bits) ? 0 : static_cast<std::uint32_t>(colours)).U32(0);
    // Compression 3 (BI_BITFIELDS) puts three channel masks after the header, here for 5-6-5
    // pixels.
    if (compression == 3) w.U32(0xF800).U32(0x07E0).U32(0x001F);
    for (int c = 0; c < colours; ++c) w.U8(static_cast<std::uint8_t>(c * 7)).U8(static_cast<std::uint8_t>(c * 3)).U8(static_cast<std::uint8_t>(c)).U8(0);
    for (std::uint32_t i = 0; i < stride * static_cast<std::uint32_t>(height); ++i) w.U8(static_cast<std::uint8_t>(i * 13));
    return w.Take();
}

Bytes MakeIconImage(int width, int height, int bits) {
    int colours = bits <= 8 ? (1 << bits) : 0;
    std::uint32_t stride = ((static_cast<std::uint32_t>(width) * bits + 31) / 32) * 4;
    std::uint32_t maskStride = ((static_cast<std::uint32_t>(width) + 31) / 32) * 4;
    ByteWriter w;
    // An icon's header height covers the colour rows and the mask rows together, hence twice the
    // visible height.
    w.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(2 * height)).U16(1);
    w.U16(static_cast<std::uint16_t>(bits)).U32(0).U32((stride + maskStride) * static_cast<std::uint32_t>(height));
    w.U32(0).U32(0).U32(0).U32(0);
    for (int c = 0; c < colours; ++c) w.U8(static_cast<std::uint8_t>(c * 16)).U8(static_cast<std::uint8_t>(255 - c)).U8(0x40).U8(0);
    for (std::uint32_t i = 0; i < stride * static_cast<std::uint32_t>(height); ++i) w.U8(static_cast<std::uint8_t>(i * 7));
    // The 1-bit mask follows the colour bits with its own row padding. A 32 x 32 image at 4 bits
    // has 16 + 4 bytes per row, 640 in all.
    for (std::uint32_t i = 0; i < maskStride * static_cast<std::uint32_t>(height); ++i) w.U8(i % 2 ? 0xFF : 0x00);
    return w.Take();
}

Bytes MakeGroup(int type, const std::vector<GroupEntry>& entries) {
    ByteWriter w;
    w.U16(0).U16(static_cast<std::uint16_t>(type)).U16(static_cast<std::uint16_t>(entries.size()));
    for (const auto& e : entries) {
        // Icons store their sides as single bytes, so 256 becomes 0, which the format reads as
        // 256. Other types use two 16-bit sides; entries are 14 bytes either way.
        if (type == 1) {
            w.U8(static_cast<std::uint8_t>(e.Width)).U8(static_cast<std::uint8_t>(e.Height));
            w.U8(static_cast<std::uint8_t>(e.Colours)).U8(0);
        } else {
            w.U16(static_cast<std::uint16_t>(e.Width)).U16(static_cast<std::uint16_t>(e.Height));
        }
        w.U16(1).U16(static_cast<std::uint16_t>(e.Bits)).U32(e.Size).U16(e.Id);
    }
    return w.Take();
}

Bytes MakeStringTable(const std::vector<std::string>& slots, bool wide) {
    ByteWriter w;
    // A string block has exactly 16 slots. Missing ones are written as a zero length, and strings
    // past the sixteenth are ignored.
    for (int i = 0; i < 16; ++i) {
        std::string s = i < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(i)] : "";
        if (wide) {
            std::u16string u = Utf8ToUtf16(s);
            w.U16(static_cast<std::uint16_t>(u.size()));
            for (char16_t c : u) w.U16(c);
        } else {
            w.U8(static_cast<std::uint8_t>(s.size())).Bytes(s);
        }
    }
    return w.Take();
}

Bytes MakeMenu(const std::vector<MenuItem>& items, bool wide) {
    ByteWriter w;
    w.U16(0).U16(0);
    for (const auto& it : items) {
        w.U16(it.Flags);
        // Flag 0x10 marks a pop-up, which carries no id; its text follows the flags directly.
        // Flags are written as given, so the caller must mark the last item of a level.
        if (!(it.Flags & 0x10)) w.U16(it.Id);
        if (wide) {
            for (char16_t c : Utf8ToUtf16(it.Text)) w.U16(c);
            w.U16(0);
        } else {
            w.Bytes(it.Text).U8(0);
        }
    }
    return w.Take();
}

Bytes MakeMenuEx(const std::vector<MenuExItem>& items) {
    ByteWriter w;
    w.U16(1).U16(4).U32(0);  // version 1, items 4 bytes after the offset field, help id
    for (const auto& it : items) {
        // Items begin on 4-byte boundaries, which the text of the previous item may have broken.
        w.Align(4);
        w.U32(it.Type).U32(0).U32(it.Id).U16(it.Flags);
        for (char16_t c : Utf8ToUtf16(it.Text)) w.U16(c);
        w.U16(0);
        // Flag 0x01 marks an item with a submenu, which has an aligned help id before its
        // children.
        if (it.Flags & 0x01) w.Align(4).U32(0x1234);
    }
    return w.Take();
}

std::vector<std::string> Names(tExeObjList* list) {
    std::vector<std::string> out;
    for (tExeObjItem* i : list->GetItems()) out.push_back(i->GetName());
    return out;
}

std::string RealExecutable(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false without throwing, so
    // the caller gets an empty string.
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

}  // namespace trovex::test
