#include "ExeImage.h"

#include "ResourceItem.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Offset of the section table from the PE signature when the optional header
// has the size of a 32-bit file's (4 + 20 + 224).
constexpr std::uint64_t kPE32SectionTable = 248;
constexpr std::uint16_t kPE32PlusMagic = 0x20B;
constexpr std::uint64_t kSectionEntrySize = 40;

}  // namespace

const char* ImageKindName(ImageKind kind) {
    switch (kind) {
        case ImageKind::None: return "None";
        case ImageKind::DOS: return "DOS";
        case ImageKind::NE: return "NE";
        case ImageKind::PE: return "PE";
        case ImageKind::LX: return "LX";
        case ImageKind::LE: return "LE";
    }
    return "None";
}

tExeImage::tExeImage(const std::string& fileName, std::uint16_t preferredLanguage)
    : FileName(fileName), PreferredLanguage(preferredLanguage) {
    DamagedGroups = false;
    Kind = ImageKind::None;
    switch (file_.Open(fileName)) {
        case FileView::OpenResult::Missing:
        case FileView::OpenResult::Empty:
            Status = StatusNoFile;
            return;
        case FileView::OpenResult::MapFailed:
            throw eExeError("MapViewOfFile failed");
        case FileView::OpenResult::Ok:
            break;
    }
    ByteView v = View();
    DosHeader = 0;
    if (v.Size() < 2 || v.U8(0) != 'M' || v.U8(1) != 'Z') {
        Status = StatusNotMZ;
        return;
    }
    // A file too short to hold the new-header offset has no new header.
    if (!v.Contains(0, 64)) {
        Kind = ImageKind::DOS;
        return;
    }
    std::uint32_t newHeader = v.U32(60);
    std::uint64_t relocEnd = std::uint64_t(v.U16(24)) + 4ull * v.U16(6);
    if (v.Size() <= newHeader || relocEnd > newHeader) {
        Kind = ImageKind::DOS;
        return;
    }
    ByteView sig = v.Clip(newHeader, 4);
    auto is = [&](const char* s, std::size_t n) {
        if (sig.Size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (sig.U8(i) != static_cast<std::uint8_t>(s[i])) return false;
        return true;
    };
    if (is("NE", 2)) Kind = ImageKind::NE;
    else if (is("LE", 2)) Kind = ImageKind::LE;
    else if (is("LX", 2)) Kind = ImageKind::LX;
    else if (is("PE\0\0", 4)) Kind = ImageKind::PE;
    else {
        Kind = ImageKind::DOS;
        Status = StatusUnknownHeader;
        return;
    }
    if (Kind == ImageKind::PE) PEHeader = newHeader;
    if (Kind == ImageKind::NE) NEHeader = newHeader;
    Status = StatusOk;
}

tExeImage::~tExeImage() {
    // The tree refers to the view: release it before the mapping goes.
    ResourceList.reset();
    file_.Close();
}

bool tExeImage::IsPE32Plus() const {
    if (Kind != ImageKind::PE) return false;
    return U16At<eExeError>(View(), PEHeader + 24, "the optional header") == kPE32PlusMagic;
}

ViewOffset tExeImage::SectionTable() const {
    // 64-bit files have a longer optional header: their section table is
    // found through the header's own size field. 32-bit files keep the
    // classic fixed position.
    if (IsPE32Plus()) return PEHeader + 24 + U16At<eExeError>(View(), PEHeader + 20, "the PE file header");
    return PEHeader + kPE32SectionTable;
}

int tExeImage::SectionCount() const {
    return U16At<eExeError>(View(), PEHeader + 6, "the PE file header");
}

bool tExeImage::FindSection(const std::string& name, ViewOffset& header) {
    header = kNil;
    if (Kind != ImageKind::PE) return false;
    ViewOffset table = SectionTable();
    int count = SectionCount();
    std::string wanted = name.substr(0, 8);
    for (int i = 0; i < count; ++i) {
        ViewOffset entry = table + kSectionEntrySize * i;
        ByteView field = SliceOrThrow<eExeError>(View(), entry, kSectionEntrySize, "the section table");
        std::string sname;
        for (int k = 0; k < 8 && field.U8(k) != 0; ++k) sname += static_cast<char>(field.U8(k));
        if (EqualsNoCase(sname, wanted)) {
            header = entry;
            return true;
        }
    }
    return false;
}

tResourceList* tExeImage::GetResources() {
    if (ResourceList) return ResourceList.get();
    ResourceDirectory = kNil;
    ResourceSectionAddress = 0;
    try {
        if (Kind == ImageKind::PE) {
            ViewOffset section;
            if (FindSection(".rsrc", section)) {
                ResourceDirectory = U32At<eExeError>(View(), section + 20, "the section table");
                ResourceSectionAddress = U32At<eExeError>(View(), section + 12, "the section table");
            }
        } else if (Kind == ImageKind::NE) {
            ResourceDirectory = NEHeader + U16At<eExeError>(View(), NEHeader + 36, "the NE header");
        }
    } catch (const eExeError&) {
        // The headers stay reachable even when the way to the resources is
        // damaged.
        ResourceDirectory = kNil;
        ResourceList = std::make_unique<tResourceList>(nullptr, *this, kNil);
        ResourceList->AppendExeObjects();
        throw;
    }
    ResourceList = std::make_unique<tResourceList>(nullptr, *this, ResourceDirectory);
    try {
        ResourceList->GetItems();
    } catch (const eExeError&) {
        // Keep what was read before the damage; the caller still learns that
        // the directory is damaged.
        ResourceList->AppendExeObjects();
        throw;
    }
    ResourceList->AppendExeObjects();
    return ResourceList.get();
}

}  // namespace trovex
