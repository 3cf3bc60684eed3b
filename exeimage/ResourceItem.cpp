/*
 * Reads one node of a PE or NE resource tree straight from the file image: its name, id, position,
 * size and bytes. A node stores only the offset of its record, and each query reads the file again
 * through bounds-checked helpers. For PE, the queries go from the directory entry to its
 * sub-directory, choose one language there, and end at the data entry holding address and size.
 * For NE, they read the type or resource record and scale by the table's shift. Bytes joins
 * GetSize and GetData, and SaveToStream builds on it.
 */
#include "ResourceItem.h"

#include "ResourceLanguage.h"
#include "platform/Pictures.h"
#include "platform/Text.h"

namespace trovex {

namespace {
// NE offsets and lengths are stored in units of 2^shift bytes; a shift this
// large already puts every resource beyond any file.
constexpr std::uint32_t kMaxNEShift = 40;
}  // namespace

// Exactly one of PEEntry, NEType and NEName is set; the others stay kNil. IsTypeLevel already
// works here because the base constructor has run and set Owner.
tResourceItem::tResourceItem(tExeObjList* owner, ViewOffset record) : tExeObjItem(owner, record, kNodeResource) {
    if (owner->Image.Kind == ImageKind::PE) {
        PEEntry = record;
    } else if (IsTypeLevel()) {
        NEType = record;
    } else {
        NEName = record;
    }
}

// The cast is unchecked, so a resource item must be created with a tResourceList as its owner.
tResourceList* tResourceItem::OwnerList() const { return static_cast<tResourceList*>(Owner); }
bool tResourceItem::IsPE() const { return OwnerImage().Kind == ImageKind::PE; }
bool tResourceItem::IsNE() const { return OwnerImage().Kind == ImageKind::NE; }
bool tResourceItem::IsTypeLevel() const { return Owner->OwnerItem == nullptr; }
std::uint32_t tResourceItem::ResType() const { return OwnerList()->ListResType; }

int tResourceItem::GetResType() {
    // Ids above 16 are reported as 0, the same answer as type 0; ResType gives the unreduced
    // value.
    std::uint32_t t = ResType();
    return t <= 16 ? static_cast<int>(t) : 0;
}

std::uint32_t tResourceItem::NEShift() {
    std::uint32_t shift = U16At<eExeError>(OwnerImage().View(), OwnerImage().ResourceDirectory, "the resource table");
    // The cap also keeps the later shifts defined: a 16-bit value shifted by 40 needs at most 56
    // bits, so it fits the signed 64-bit sizes.
    if (shift > kMaxNEShift) throw eExeError(Format("The resource table's alignment shift %u is not plausible", shift));
    return shift;
}

ViewOffset tResourceItem::PESubDirectory() {
    std::uint32_t off = U32At<eExeError>(OwnerImage().View(), PEEntry + 4, "a resource directory entry");
    // The high bit marks a sub-directory, and the low 31 bits count from the start of the resource
    // directory: 0x80000030 leads to ResourceDirectory + 0x30.
    if (!(off & 0x80000000u)) return kNil;
    return OwnerImage().ResourceDirectory + (off & 0x7FFFFFFFu);
}

ViewOffset tResourceItem::PEDataEntry() {
    ByteView v = OwnerImage().View();
    ViewOffset dir = OwnerImage().ResourceDirectory;
    ViewOffset sub = PESubDirectory();
    std::uint32_t off;
    if (sub == kNil) {
        // An entry that leads straight to its data (no language level).
        off = U32At<eExeError>(v, PEEntry + 4, "a resource directory entry");
    } else {
        // One language below the resource stands for it (ChooseLanguage).
        off = U32At<eExeError>(v, PELanguageEntry(sub) + 4, "a resource directory entry");
        // The chosen language must lead to data; a further directory level here would otherwise be
        // read as an address and a size.
        if (off & 0x80000000u) throw eExeError("ResourceItem is not a data entry");
    }
    return dir + off;
}

ViewOffset tResourceItem::PELanguageEntry(ViewOffset languages) {
    // Entries start after the 16-byte directory header and take 8 bytes each.
    ViewOffset first = languages + 16;
    std::uint16_t preferred = OwnerImage().PreferredLanguage;
    if (preferred == kFirstStoredLanguage) return first;
    ByteView v = OwnerImage().View();
    ByteView table = SliceOrThrow<eExeError>(v, languages, 16, "a resource directory");
    // Named entries are counted at 12 and numbered ones at 14; the sum is taken in 32 bits because
    // two 16-bit counts can exceed 65535.
    std::uint32_t n = std::uint32_t(table.U16(12)) + table.U16(14);
    std::vector<std::int32_t> stored;
    // Only the entries inside the file take part; a named entry (or a number
    // beyond any LANGID) is no language and matches none.
    for (std::uint32_t i = 0; i < n && v.Contains(first + 8ull * i, 8); ++i) {
        std::uint32_t id = v.U32(first + 8ull * i);
        // Every entry read adds one element, named ones included, so an index into `stored` is
        // also the entry's index in the file.
        stored.push_back(id & 0xFFFF0000u ? kNamedLanguageEntry : static_cast<std::int32_t>(id));
    }
    // With 0x0401, 0x0407 and 0x0409 stored and 0x0807 preferred, the shared primary language
    // picks index 1, hence first + 8. An empty list yields `first`, which the callers then read
    // with a bounds check.
    return first + 8ull * ChooseLanguage(stored, preferred);
}

std::uint16_t tResourceItem::Language() {
    if (!IsPE() || PEHasSubDirectories()) return 0;
    ViewOffset sub = PESubDirectory();
    if (sub == kNil) return 0;
    std::uint32_t id = U32At<eExeError>(OwnerImage().View(), PELanguageEntry(sub), "a resource directory entry");
    // A named entry, or a number wider than 16 bits, has no LANGID to report.
    return id & 0xFFFF0000u ? 0 : static_cast<std::uint16_t>(id);
}

bool tResourceItem::IsList() {
    if (IsNE()) return IsTypeLevel();
    if (IsPE()) return PEHasSubDirectories();
    return false;
}

bool tResourceItem::PEHasSubDirectories() {
    if (!IsPE()) return false;
    ViewOffset sub = PESubDirectory();
    if (sub == kNil) return false;
    ByteView v = OwnerImage().View();
    ByteView table = SliceOrThrow<eExeError>(v, sub, 16, "a resource directory");
    // A sub-directory without entries is an empty list, not a resource.
    if (table.U16(12) + table.U16(14) == 0) return true;
    // The first entry's target field decides for the whole directory: high bit set means the
    // children are directories, clear means they are languages of one resource.
    return (U32At<eExeError>(v, sub + 16 + 4, "a resource directory entry") & 0x80000000u) != 0;
}

tExeObjList* tResourceItem::GetList() {
    if (!IsList()) throw eExeError("ResourceItem is not a list");
    // The list is built on first use and kept; the item owns it, so callers must not delete the
    // returned pointer.
    if (!ChildList) {
        ViewOffset dir = IsPE() ? PESubDirectory() : NEType;
        ChildList = std::make_unique<tResourceList>(this, OwnerImage(), dir);
    }
    return ChildList.get();
}

std::string tResourceItem::GetName() {
    ByteView v = OwnerImage().View();
    if (IsPE()) {
        std::uint32_t id = U32At<eExeError>(v, PEEntry, "a resource directory entry");
        // In PE a set high bit means a name, stored as a 16-bit count of UTF-16 units followed by
        // the text, hence two bytes per unit.
        if (id & 0x80000000u) {
            ViewOffset at = OwnerImage().ResourceDirectory + (id & 0x7FFFFFFFu);
            std::uint16_t len = U16At<eExeError>(v, at, "a resource name");
            return Utf16LeToUtf8(SliceOrThrow<eExeError>(v, at + 2, 2ull * len, "a resource name"));
        }
        if (IsTypeLevel() && id <= 16) return ResourceTypeName(id);
        return std::to_string(id);
    }
    if (IsNE()) {
        std::uint16_t id = U16At<eExeError>(v, IsTypeLevel() ? NEType : NEName + 6, "a resource record");
        // NE uses the bit the other way round: set means a number, clear means the offset of a
        // name with a one-byte length. At type level 0x8003 therefore becomes the name of type 3.
        if (id & 0x8000) {
            std::uint16_t n = id & 0x7FFF;
            if (IsTypeLevel() && n <= 16) return ResourceTypeName(n);
            return std::to_string(n);
        }
        ViewOffset at = OwnerImage().ResourceDirectory + id;
        std::uint8_t len = U8At<eExeError>(v, at, "a resource name");
        ByteView name = SliceOrThrow<eExeError>(v, at + 1, len, "a resource name");
        return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(name.Data()), name.Size()));
    }
    return "";
}

std::uint32_t tResourceItem::ResourceId() {
    ByteView v = OwnerImage().View();
    // The PE field is returned raw, so a set high bit still tells callers that the entry is named.
    if (IsPE()) return U32At<eExeError>(v, PEEntry, "a resource directory entry");
    if (IsNE()) {
        std::uint16_t id = U16At<eExeError>(v, IsTypeLevel() ? NEType : NEName + 6, "a resource record");
        return id & 0x7FFF;
    }
    return 0;
}

std::string tResourceItem::ResourceLookupName() {
    if (IsPE()) {
        std::uint32_t id = ResourceId();
        // Plain numbers get a "#" prefix, such as "#101", which keeps them apart from a resource
        // whose name consists of digits. Standard types keep their type name.
        if (!(id & 0x80000000u) && !(IsTypeLevel() && id <= 16)) return "#" + std::to_string(id);
    }
    return GetName();
}

std::int64_t tResourceItem::GetOffset() {
    ByteView v = OwnerImage().View();
    if (IsPE()) {
        // Groups are lists of their images but have data of their own: the
        // position and size follow the directory's structure.
        if (PEHasSubDirectories()) {
            ViewOffset sub = PESubDirectory();
            return static_cast<std::int64_t>(sub - OwnerImage().ResourceDirectory);
        }
        // This is the address stored in the data entry, not a file position; GetData does that
        // conversion.
        return U32At<eExeError>(v, PEDataEntry(), "a resource data entry");
    }
    if (IsNE()) return static_cast<std::int64_t>(IsTypeLevel() ? NEType : NEName);
    return 0;
}

std::int64_t tResourceItem::GetSize() {
    ByteView v = OwnerImage().View();
    if (IsPE()) {
        if (PEHasSubDirectories()) return -1;
        return U32At<eExeError>(v, PEDataEntry() + 4, "a resource data entry");
    }
    if (IsNE()) {
        // A type record is an 8-byte header followed by 12 bytes per resource, so three resources
        // give 44.
        if (IsTypeLevel()) return 8 + 12ll * U16At<eExeError>(v, NEType + 2, "a resource type record");
        // The stored length is in shift units: length 5 with shift 4 gives 80 bytes. Widening to
        // 64 bits comes before the shift so that no high bits are lost.
        return static_cast<std::int64_t>(std::uint64_t(U16At<eExeError>(v, NEName + 2, "a resource record"))
                                         << NEShift());
    }
    return -1;
}

ViewOffset tResourceItem::GetData() {
    ByteView v = OwnerImage().View();
    if (IsPE()) {
        std::uint32_t rva = U32At<eExeError>(v, PEDataEntry(), "a resource data entry");
        // The data's place in the file: its address relative to the section
        // that holds the directory. An address below the section lies
        // outside it (kNil: nothing there to read).
        std::uint32_t base = OwnerImage().ResourceSectionAddress;
        // The test must come before the unsigned subtraction, which would wrap round. With base
        // 0x5000, an address of 0x5120 lands at ResourceDirectory + 0x120.
        if (rva < base) return kNil;
        return OwnerImage().ResourceDirectory + (rva - base);
    }
    if (IsNE()) {
        if (IsTypeLevel()) return NEType;
        return std::uint64_t(U16At<eExeError>(v, NEName, "a resource record")) << NEShift();
    }
    return Data;
}

ByteView tResourceItem::Bytes() {
    std::int64_t size = GetSize();
    // Size is checked before GetData because a PE directory node reports -1 and has no data entry
    // to follow.
    if (size < 0) throw eExeError("ResourceItem is not a data entry");
    ViewOffset at = GetData();
    std::string what = "the data of resource \"" + GetName() + "\"";
    if (at == kNil) throw eExeError(what + " lies outside the resource section");
    return SliceOrThrow<eExeError>(OwnerImage().View(), at, static_cast<std::uint64_t>(size), what);
}

void tResourceItem::SaveToStream(std::vector<std::uint8_t>& stream) {
    // Lists (-1) and empty resources (0) write nothing, and leaving here keeps Bytes from throwing
    // for a list. Otherwise the data is appended after whatever the stream already holds.
    if (GetSize() <= 0) return;
    ByteView b = Bytes();
    stream.insert(stream.end(), b.begin(), b.end());
}

void tResourceItem::AssignTo(tBitmap& target) {
    // The view passed to the decoder points into this local vector, which must stay alive until
    // decoding ends.
    std::vector<std::uint8_t> image = FileImage();
    target.Image = DecodeBmpFile(ByteView(image.data(), image.size()));
}

void tResourceItem::AssignTo(tPicture& target) {
    std::vector<std::uint8_t> image = FileImage();
    target.Image = DecodeJpeg(ByteView(image.data(), image.size()));
    target.Kind = tGraphicKind::Jpeg;
    target.Width = target.Image.Width;
    target.Height = target.Image.Height;
}

void tResourceItem::AssignTo(tStrings&) {
    // The fallback for types without text; tStringResource and tMenuResource override it.
    throw eConvertError("Cannot assign a resource of type " + std::to_string(ResType()) + " to a string list");
}

}  // namespace trovex
