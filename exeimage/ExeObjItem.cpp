/*
 * Builds the header and section-table nodes of the tree and turns the bytes they stand for into
 * lines of text. A node with children makes its list through GetList, and the list's constructor
 * picks the children from the node's kind and the image's kind. Every node reaches the file
 * through its owning list's image reference, so neither may outlive the image. Field values are
 * not stored: they are read from the view at each call, driven by tables whose order and sizes
 * mirror the layout in the file. Structures that run past the end of the file surface as
 * eExeError, with the lines gathered before that point left in the caller's vector.
 */
#include "ExeImage.h"
#include "platform/Text.h"

namespace trovex {

// Defined here rather than in the class because destroying ChildList needs the complete
// tExeObjList, which the header only declares ahead of tExeObjItem.
tExeObjItem::~tExeObjItem() = default;

tExeObjList* tExeObjItem::GetList() {
    if (!IsList()) throw eExeError("ExeObjectItem is not list");
    // NodeKind goes in as the list's type and selects the children. If the constructor throws,
    // ChildList stays null and the next call tries again; otherwise later calls return the same
    // list.
    if (!ChildList) ChildList = std::make_unique<tExeObjList>(this, OwnerImage(), Data, NodeKind);
    return ChildList.get();
}

// A node without data reports 0; casting kNil directly would yield -1.
std::int64_t tExeObjItem::GetOffset() { return Data == kNil ? 0 : static_cast<std::int64_t>(Data); }
// -1 means the node has no file image; SaveToStream then appends nothing and FileImage returns an
// empty buffer.
std::int64_t tExeObjItem::GetSize() { return -1; }
ViewOffset tExeObjItem::GetData() { return Data; }
int tExeObjItem::GetResType() { return 0; }

void tExeObjItem::SaveToStream(std::vector<std::uint8_t>& stream) {
    std::int64_t size = GetSize();
    // This must come before the cast to unsigned below, where -1 would turn into an enormous
    // length.
    if (size <= 0) return;
    // The range is checked before the stream is touched, so a node that reaches past the file
    // leaves the stream as it was.
    ByteView b = SliceOrThrow<eExeError>(OwnerImage().View(), GetData(), static_cast<std::uint64_t>(size),
                                         "the data of \"" + GetName() + "\"");
    stream.insert(stream.end(), b.begin(), b.end());
}

void tExeObjItem::AssignLVValues(tStrings&) {}
// Only the text is cleared; lines already in the vector stay, since implementations append to it.
void tExeObjItem::AssignLVTable(tStrings&, std::string& text) { text.clear(); }

// Throws for a node that is not a list as well as for an index outside it.
tExeObjItem* tExeObjItem::Child(int i) { return GetList()->Item(i); }
// Owner must not be null: this is a node's only way to the image.
tExeImage& tExeObjItem::OwnerImage() const { return Owner->Image; }
ImageKind tExeObjItem::ImageKindOf() const { return OwnerImage().Kind; }

std::vector<std::uint8_t> tExeObjItem::FileImage() {
    std::vector<std::uint8_t> out;
    SaveToStream(out);
    return out;
}

// ---------------------------------------------------------------------------

tExeObjList::tExeObjList(tExeObjItem* owner, tExeImage& image, ViewOffset data, int type)
    : OwnerItem(owner), Image(image), Data(data) {
    // The comparisons below rely on the order of ImageKind: values above DOS (NE, PE, LX, LE) are
    // the files with a recognised new header.
    ImageKind kind = image.Kind;
    switch (type) {
        case kNodeExeObjects:
            if (kind != ImageKind::None) Add(std::make_unique<tRootItem>(this, kNil, kNodeHeaders));
            // All files with a new header get a "Sections" node, but only PE files get a child
            // under it; for NE, LX and LE its list is empty.
            if (kind > ImageKind::DOS) Add(std::make_unique<tRootItem>(this, kNil, kNodeSections));
            break;
        case kNodeHeaders:
            if (kind != ImageKind::None) Add(std::make_unique<tDosHeaderItem>(this, image.DosHeader, kNodeHeader));
            // The offset is read again from byte 60 because the image keeps it only for PE and NE,
            // not for LE and LX. The image's constructor sets these kinds only after finding at
            // least 64 bytes, so the field is present.
            if (kind > ImageKind::DOS)
                Add(std::make_unique<tNewHeaderItem>(
                    this, U32At<eExeError>(image.View(), 60, "the DOS header"), kNodeHeader));
            break;
        case kNodeSections:
            // The node carries no offset of its own; its table is located through the image when
            // the text is asked for.
            if (kind == ImageKind::PE) Add(std::make_unique<tPEObjectsItem>(this, kNil, kNodeSectionTable));
            break;
        default:
            break;
    }
}

tExeObjList::~tExeObjList() = default;

std::vector<tExeObjItem*>& tExeObjList::GetItems() { return Items; }
// Goes through the virtual GetItems, so a list that fills itself on demand is filled before it is
// counted.
int tExeObjList::Count() { return static_cast<int>(GetItems().size()); }

tExeObjItem* tExeObjList::Item(int i) {
    auto& items = GetItems();
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    if (i < 0 || static_cast<std::size_t>(i) >= items.size()) throw eExeError(Format("List index out of bounds (%d)", i));
    return items[static_cast<std::size_t>(i)];
}

ImageKind tExeObjList::Kind() const { return Image.Kind; }

// Items holds plain pointers and may also list nodes owned elsewhere, as icon groups do with
// images of another list. Ownership rests in owned_ alone.
tExeObjItem* tExeObjList::Add(std::unique_ptr<tExeObjItem> item) {
    tExeObjItem* p = Keep(std::move(item));
    Items.push_back(p);
    return p;
}

tExeObjItem* tExeObjList::Keep(std::unique_ptr<tExeObjItem> item) {
    owned_.push_back(std::move(item));
    // The returned pointer survives later growth of owned_: reallocation moves the unique_ptrs,
    // not the nodes they point to.
    return owned_.back().get();
}

// ---------------------------------------------------------------------------

std::string tRootItem::GetName() {
    switch (NodeKind) {
        case kNodeExeObjects: return "EXE Objects";
        case kNodeHeaders: return "Headers";
        case kNodeSections: return "Sections";
        default: return "";
    }
}

// The name comes from the signature bytes at Data, not from the image's kind.
// tNewHeaderItem::AssignLVValues compares these exact strings to choose a layout, so changing one
// here means changing it there.
std::string tHeaderItem::GetName() {
    ByteView sig = OwnerImage().View().Clip(Data, 4);
    auto is = [&](const char* s, std::size_t n) {
        // Near the end of the file the clip can be shorter than the signature; that counts as no
        // match instead of a read error. The length is passed explicitly because the PE signature
        // contains NUL bytes.
        if (sig.Size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (sig.U8(i) != static_cast<std::uint8_t>(s[i])) return false;
        return true;
    };
    if (is("MZ", 2)) return "DOS Header";
    if (is("NE", 2)) return "NE Header";
    if (is("LE", 2)) return "LE Header";
    if (is("LX", 2)) return "LX Header";
    if (is("PE\0\0", 4)) return "PE Header";
    return "Unknown header type";
}

std::int64_t tHeaderItem::GetOffset() { return static_cast<std::int64_t>(Data); }

namespace {

// Entry i labels the word at offset 2 * i: entry 12, the relocation table's address, is at offset
// 24, where the image's constructor reads it too.
const char* const kDosLabels[14] = {
    "Magic number",
    "Bytes on last page of file",
    "Pages in file",
    "Relocations",
    "Size of header in paragraphs",
    "Minimum extra paragraphs needed",
    "Maximum extra paragraphs needed",
    "Initial (relative) SS value",
    "Initial SP value",
    "Checksum",
    "Initial IP value",
    "Initial (relative) CS value",
    "File address of relocation table",
    "Overlay number",
};

// A header field: its label and its size code (2 a word, 4 a 32-bit value,
// 8 a pair of 32-bit values, 16 a 64-bit value).
struct tPEProp {
    const char* Label;
    int Size;
};

// The sizes add up to 64 bytes and the order fixes every offset. The sixteen words and one 32-bit
// value ahead of "Resource Table Offset" put it at 36, where GetResources reads it. Dropping or
// resizing an entry shifts all those after it.
const tPEProp kNEFields[] = {
    {"Signature", 2}, {"Linker Version", 2}, {"Entry Table Offset (from NE)", 2}, {"Entry Table Size", 2},
    {"Checksum", 4}, {"Module Flags", 2}, {"AutoData Segment Number", 2}, {"Initial Local Heap Size", 2},
    {"Initial Stack Size", 2}, {"Initial IP", 2}, {"Initial CS Segment", 2}, {"Initial SP", 2},
    {"Initial SS Segment", 2}, {"Segment Count", 2}, {"Module Reference Count", 2},
    {"Nonresident Names Table Size", 2}, {"Segment Table Offset (from NE)", 2},
    {"Resource Table Offset (from NE)", 2}, {"Resident Names Table Offset (from NE)", 2},
    {"Module Reference Table Offset (from NE)", 2}, {"Imported Names Table Offset (from NE)", 2},
    {"Nonresident Names Table Offset", 4}, {"Moveable Entry Point Count", 2}, {"File Alignment Shift Count", 2},
    {"Miminum Code Swap Area Size", 2}, {"Target OS and Flags", 2}, {"Fastload Area Offset (use shift)", 2},
    {"Fastload Area Size (use shift)", 2}, {"Reserved", 2}, {"Expected Windows Version", 2},
};

// These add up to 20 bytes, so with the 4-byte signature in front the optional header begins at
// 24.
const tPEProp kFileHeaderFields[] = {
    {"Machine", 2}, {"Number of Sections", 2}, {"TimeDate Stamp", 4}, {"Pointer to Symbol Table", 4},
    {"Number of Symbols", 4}, {"Size of Optional Header", 2}, {"Characteristics", 2},
};

// These add up to 96 bytes, which puts the data directories at 24 + 96 = 120 from the signature.
// The 64-bit table below adds up to 112, giving 136.
const tPEProp kOptionalFields[] = {
    {"Magic", 2}, {"Linker Version", 2}, {"Size of Code", 4}, {"Size of Initialized Data", 4},
    {"Size of Uninitialized Data", 4}, {"Address of Entry Point", 4}, {"Base of Code", 4}, {"Base of Data", 4},
    {"Image Base", 4}, {"Section Alignment", 4}, {"File Alignment", 4}, {"Major Operating System Version", 2},
    {"Minor Operating System Version", 2}, {"Major Image Version", 2}, {"Minor Image Version", 2},
    {"Major Subsystem Version", 2}, {"Minor Subsystem Version", 2}, {"Reserved_1", 4}, {"Size of Image", 4},
    {"Size of Headers", 4}, {"CheckSum", 4}, {"Subsystem", 2}, {"Dll Characteristics", 2},
    {"Size of Stack Reserve", 4}, {"Size of Stack Commit", 4}, {"Size of Heap Reserve", 4},
    {"Size of Heap Commit", 4}, {"Loader Flags", 4}, {"Number of Rva And Sizes", 4},
};

// The optional header of a 64-bit file: no "Base of Data", and the image
// base and the four stack and heap sizes are 64 bits wide.
const tPEProp kOptionalFields64[] = {
    {"Magic", 2}, {"Linker Version", 2}, {"Size of Code", 4}, {"Size of Initialized Data", 4},
    {"Size of Uninitialized Data", 4}, {"Address of Entry Point", 4}, {"Base of Code", 4},
    {"Image Base", 16}, {"Section Alignment", 4}, {"File Alignment", 4}, {"Major Operating System Version", 2},
    {"Minor Operating System Version", 2}, {"Major Image Version", 2}, {"Minor Image Version", 2},
    {"Major Subsystem Version", 2}, {"Minor Subsystem Version", 2}, {"Reserved_1", 4}, {"Size of Image", 4},
    {"Size of Headers", 4}, {"CheckSum", 4}, {"Subsystem", 2}, {"Dll Characteristics", 2},
    {"Size of Stack Reserve", 16}, {"Size of Stack Commit", 16}, {"Size of Heap Reserve", 16},
    {"Size of Heap Commit", 16}, {"Loader Flags", 4}, {"Number of Rva And Sizes", 4},
};

// Sixteen pairs of 8 bytes make 128, so in a 32-bit file they end at 120 + 128 = 248, where
// SectionTable places the section table.
const tPEProp kDirectoryFields[] = {
    {"Exports", 8}, {"Imports", 8}, {"Resources", 8}, {"Exceptions", 8}, {"Security", 8}, {"Fixups", 8},
    {"Debug", 8}, {"Description", 8}, {"TLS", 8}, {"Callbacks", 8}, {"reserved 0", 8}, {"reserved 1", 8},
    {"reserved 2", 8}, {"reserved 3", 8}, {"reserved 4", 8}, {"reserved 5", 8},
};

// Walks the table with one running reader, so each field's offset is the sum of the sizes before
// it. The array length is deduced from the argument and needs no separate count.
template <std::size_t N>
void AddFields(tStrings& strings, ByteView v, ViewOffset at, const tPEProp (&fields)[N], const char* what) {
    Reader<eExeError> r(v);
    r.Seek(at, what);
    for (const tPEProp& f : fields) {
        switch (f.Size) {
            case 2: strings.push_back(Format("%s=$%04X", f.Label, r.U16(what))); break;
            case 4: strings.push_back(Format("%s=$%08X", f.Label, r.U32(what))); break;
            case 8: {
                // Two statements fix the order of the reads; as arguments of one call they could
                // be evaluated in either order and swap address and size.
                std::uint32_t a = r.U32(what);
                std::uint32_t b = r.U32(what);
                strings.push_back(Format("%s=$%08X/$%08X", f.Label, a, b));
                break;
            }
            case 16:
                strings.push_back(Format("%s=$%016llX", f.Label, static_cast<unsigned long long>(r.U64(what))));
                break;
            default:
                strings.push_back("Internal data error=");
                r.U16(what);
                break;
        }
    }
}

}  // namespace

void tDosHeaderItem::AssignLVValues(tStrings& strings) {
    ByteView v = OwnerImage().View();
    const char* what = "the DOS header";
    // A file shorter than these 28 bytes still counts as DOS: with 20 bytes, ten lines are added
    // and the read at offset 20 throws.
    for (int i = 0; i < 14; ++i) strings.push_back(Format("%s=$%04X", kDosLabels[i], U16At<eExeError>(v, Data + 2 * i, what)));
    // A plain DOS file may end before byte 64, and the fields from here on belong to the longer
    // header that leads to a new one.
    if (ImageKindOf() == ImageKind::DOS) return;
    // The bounds are word indexes and both are included: 14 to 17 covers offsets 28 to 35, and 20
    // to 29 covers 40 to 59. The two OEM words at 36 and 38 lie between them.
    auto words = [&](const char* label, int from, int to) {
        std::string line = label;
        for (int i = from; i <= to; ++i) line += Format("$%04X ", U16At<eExeError>(v, Data + 2 * i, what));
        strings.push_back(line);
    };
    words("Reserved 0..3=", 14, 17);
    strings.push_back(Format("OEM identifier=$%04X", U16At<eExeError>(v, Data + 36, what)));
    strings.push_back(Format("OEM information=$%04X", U16At<eExeError>(v, Data + 38, what)));
    words("Reserved 0..9=", 20, 29);
    strings.push_back(Format("File address of new exe header=$%08X", U32At<eExeError>(v, Data + 60, what)));
}

void tNewHeaderItem::AssignLVValues(tStrings& strings) {
    tExeImage& image = OwnerImage();
    ByteView v = image.View();
    std::string name = GetName();
    if (name == "NE Header") {
        AddFields(strings, v, Data, kNEFields, "the NE header");
    } else if (name == "LE Header" || name == "LX Header") {
        // Linear executables show no fields.
    } else if (name == "PE Header") {
        strings.push_back(Format("Signature=$%08X", U32At<eExeError>(v, Data, "the PE header")));
        // Headings end in "=" so that they keep the label=value form of the other lines.
        strings.push_back("--- File Header ---=");
        AddFields(strings, v, Data + 4, kFileHeaderFields, "the PE file header");
        strings.push_back("---  NT Header  ---=");
        // The same test as IsPE32Plus. It settles both the field widths and where the directories
        // start, so the two choices below must agree.
        bool wide = U16At<eExeError>(v, Data + 24, "the optional header") == 0x20B;
        if (wide) {
            AddFields(strings, v, Data + 24, kOptionalFields64, "the optional header");
        } else {
            AddFields(strings, v, Data + 24, kOptionalFields, "the optional header");
        }
        strings.push_back("--- Interesting RVAs ---=      RVA / Size");
        AddFields(strings, v, Data + (wide ? 136 : 120), kDirectoryFields, "the data directories");
    } else {
        strings.push_back("Unknown type of header=");
    }
}

// Fills two forms of one table: text is replaced by tab-separated rows under a heading, while
// strings gets the bare cells appended, six per section and without the heading. With no sections
// only the heading remains.
void tPEObjectsItem::AssignLVTable(tStrings& strings, std::string& text) {
    text = "Name\tVirtSize\tRVA\tPhysSize\tPhysOfs\tFlags\r\n"
           "-------\t--------\t--------\t--------\t--------\t--------\r\n";
    tExeImage& image = OwnerImage();
    ViewOffset table = image.SectionTable();
    int count = image.SectionCount();
    for (int i = 0; i < count; ++i) {
        // For a 32-bit file whose signature is at 128, the table starts at 128 + 248 = 376 and
        // entry 2 at 376 + 80 = 456. The slice proves all 40 bytes present, which the fixed
        // offsets below depend on.
        ByteView e = SliceOrThrow<eExeError>(image.View(), table + 40ull * i, 40, "the section table");
        std::string name;
        // A name of exactly eight characters has no terminating NUL, so the loop needs both
        // limits.
        for (int k = 0; k < 8 && e.U8(k) != 0; ++k) name += static_cast<char>(e.U8(k));
        // Section names are 8-bit text of unknown origin.
        name = DisplayText(name);
        // The jump from 20 to 36 passes over the relocation and line-number fields, which are not
        // shown.
        std::string cells[6] = {name,
                                Format("%08X", e.U32(8)),
                                Format("%08X", e.U32(12)),
                                Format("%08X", e.U32(16)),
                                Format("%08X", e.U32(20)),
                                Format("%08X", e.U32(36))};
        for (int c = 0; c < 6; ++c) {
            text += cells[c];
            text += c < 5 ? "\t" : "\r\n";
            strings.push_back(cells[c]);
        }
    }
}

}  // namespace trovex
