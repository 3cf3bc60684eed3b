#include "ViewerChoice.h"

#include <cstring>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"

namespace trovex {

namespace {

bool StartsWith(ByteView bytes, const char* prefix, std::size_t n) {
    return bytes.Size() >= n && std::memcmp(bytes.Data(), prefix, n) == 0;
}

// The standard types that have a viewer of their own.
ViewerKind ViewerOfType(std::uint32_t type) {
    switch (type) {
        case 1: return ViewerKind::Cursor;
        case 2: return ViewerKind::Bitmap;
        case 3: return ViewerKind::Icon;
        case 4: return ViewerKind::Menu;
        case 5: return ViewerKind::Dialog;
        case 6: return ViewerKind::StringTable;
        case 16: return ViewerKind::Version;
        default: return ViewerKind::None;
    }
}

}  // namespace

ViewerKind ViewerByContent(ByteView bytes) {
    if (bytes.Size() > 2 && StartsWith(bytes, "BM", 2)) return ViewerKind::Bitmap;
    if (StartsWith(bytes, "\xFF\xD8\xFF\xE0", 4) || StartsWith(bytes, "\x00\x10JF", 4)) return ViewerKind::Jpeg;
    if (bytes.Size() > 16 && StartsWith(bytes, "RIFF", 4) && std::memcmp(bytes.Data() + 8, "AVI ", 4) == 0)
        return ViewerKind::Avi;
    if (StartsWith(bytes, "TPF0", 4)) return ViewerKind::Form;
    return ViewerKind::Hex;
}

bool HasNumberedType(tResourceItem& item) {
    // The type is decided at the top level of the resource tree.
    tResourceItem* type = &item;
    while (!type->IsTypeLevel()) {
        auto* above = dynamic_cast<tResourceItem*>(type->Owner->OwnerItem);
        if (!above) return true;
        type = above;
    }
    ByteView v = type->OwnerImage().View();
    if (type->PEEntry != kNil) return (U32At<eExeError>(v, type->PEEntry, "a resource directory entry") & 0x80000000u) == 0;
    if (type->NEType != kNil) return (U16At<eExeError>(v, type->NEType, "a resource type record") & 0x8000u) != 0;
    return true;
}

ViewerKind ChooseViewer(tExeObjItem& item) {
    if (item.IsList()) return ViewerKind::List;
    auto* resource = dynamic_cast<tResourceItem*>(&item);
    if (!resource) {
        if (item.NodeKind == kNodeHeader) return ViewerKind::Header;
        if (item.NodeKind == kNodeSectionTable) return ViewerKind::Sections;
        return ViewerKind::None;
    }
    // A named type's number is the offset of its name: only numbered types
    // are standard types, whatever the low bits of an offset say.
    if (HasNumberedType(*resource)) {
        ViewerKind own = ViewerOfType(resource->ResType());
        if (own != ViewerKind::None) return own;
    }
    if (resource->GetSize() <= 0) return ViewerKind::Hex;
    return ViewerByContent(resource->Bytes());
}

}  // namespace trovex
