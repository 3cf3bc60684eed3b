/*
 * Builds the nodes of an executable's resource tree, one list at a time, from the directories of
 * PE files or the type records of NE files. A list's constructor notes where its directory lies
 * and which resource type its entries have, and GetItems reads the directory on first use. That
 * type picks the class of the nodes. The lists of an image share its node count and its pointers
 * to the cursor and icon image types, which the top list sets.
 */
#include "ResourceItem.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Resource trees have three levels (type, name, language), of which the
// language level is folded into its resource; lists nested deeper than this
// come from a damaged or hostile directory.
constexpr int kMaxResourceDepth = 4;
// Sub-directories shared by many entries multiply the nodes a walk meets;
// no real file comes near this many.
constexpr std::uint64_t kMaxResourceNodes = 1u << 20;

const char* const kTypeNames[17] = {
    "Unknown0", "CursorEntry", "Bitmap", "IconEntry", "Menu", "Dialog", "String", "FontDir", "Font",
    "Accelerators", "RCData", "MessageTable", "Cursor", "Unknown13", "Icon", "Unknown15", "Version",
};

// Types 1 and 3 hold single cursor and icon images, while 12 and 14 hold the groups that list
// them. A type without a class of its own, such as 5 (dialogs), becomes a plain tResourceItem.
std::unique_ptr<tExeObjItem> ClassForType(std::uint32_t type, tExeObjList* owner, ViewOffset record) {
    switch (type) {
        case 1: return std::make_unique<tCursorResEntry>(owner, record);
        case 2: return std::make_unique<tBitMapResource>(owner, record);
        case 3: return std::make_unique<tIconResEntry>(owner, record);
        case 4: return std::make_unique<tMenuResource>(owner, record);
        case 6: return std::make_unique<tStringResource>(owner, record);
        case 12: return std::make_unique<tCursorResource>(owner, record);
        case 14: return std::make_unique<tIconResource>(owner, record);
        default: return std::make_unique<tResourceItem>(owner, record);
    }
}

}  // namespace

const char* ResourceTypeName(std::uint32_t id) { return id <= 16 ? kTypeNames[id] : nullptr; }

tResourceList::tResourceList(tExeObjItem* owner, tExeImage& image, ViewOffset directory)
    : tExeObjList(owner, image, directory, 0) {
    auto* typeNode = dynamic_cast<tResourceItem*>(owner);
    if (image.Kind == ImageKind::PE) {
        PEDirectory = directory;
        if (typeNode && typeNode->IsTypeLevel()) {
            // The raw entry value is kept. A type given by name has the high bit set and so
            // matches no case of ClassForType.
            ListResType = U32At<eExeError>(image.View(), typeNode->PEEntry, "a resource directory entry");
        } else if (owner) {
            // Deeper lists carry the type of the list above them.
            if (auto* above = dynamic_cast<tResourceList*>(owner->Owner)) ListResType = above->ListResType;
        }
        // A directory that is one of its own ancestors would make the tree
        // endless; so would a chain deeper than any real file has.
        int depth = 0;
        // Climbs from the owning item to the list that holds it, then to that list's own owner.
        // Four lists above this one are accepted; a fifth throws.
        for (tExeObjItem* n = owner; n; n = n->Owner ? n->Owner->OwnerItem : nullptr) {
            auto* l = dynamic_cast<tResourceList*>(n->Owner);
            if (!l) break;
            if (l->PEDirectory == directory)
                throw eExeError("The resource directory refers back to itself");
            if (++depth > kMaxResourceDepth) throw eExeError("The resource directory is nested too deeply");
        }
    } else if (image.Kind == ImageKind::NE) {
        // The top list starts after the table's leading 16-bit shift count; a deeper list starts
        // at the type record itself.
        NEEntries = owner ? directory : directory + 2;
        if (typeNode && typeNode->IsTypeLevel()) {
            std::uint16_t id = U16At<eExeError>(image.View(), directory, "a resource type record");
            ListResType = (id & 0x8000) ? (id & 0x7FFF) : id;
        }
    }
}

void tResourceList::AppendExeObjects() { Add(std::make_unique<tRootItem>(this, kNil, kNodeExeObjects)); }

std::vector<tExeObjItem*>& tResourceList::GetItems() {
    if (!built_) {
        // Set before building, so a build that throws is not repeated: the next call returns the
        // nodes added up to then instead of adding them twice.
        built_ = true;
        if (Image.Kind == ImageKind::PE && Data != kNil) BuildPE();
        if (Image.Kind == ImageKind::NE && Data != kNil) BuildNE();
    }
    return Items;
}

void tResourceList::BuildPE() {
    ByteView v = Image.View();
    const char* what = "a resource directory";
    ByteView table = SliceOrThrow<eExeError>(v, PEDirectory, 16, what);
    std::uint32_t n = std::uint32_t(table.U16(12)) + table.U16(14);
    // All entries must lie in the file before any node is made for them.
    SliceOrThrow<eExeError>(v, PEDirectory + 16, 8ull * n, what);
    bool top = OwnerItem == nullptr;
    Image.ResourceNodeCount += n;
    if (Image.ResourceNodeCount > kMaxResourceNodes) throw eExeError("The resource directory has too many entries");
    for (std::uint32_t i = 0; i < n; ++i) {
        ViewOffset entry = PEDirectory + 16 + 8ull * i;
        std::uint32_t id = v.U32(entry);
        auto node = ClassForType(ListResType, this, entry);
        // Only the top list holds types, so a resource numbered 1 or 3 further down goes to Add
        // like its neighbours.
        if (top && id == 1) {
            Image.CursorImagesType = static_cast<tResourceItem*>(Keep(std::move(node)));
        } else if (top && id == 3) {
            Image.IconImagesType = static_cast<tResourceItem*>(Keep(std::move(node)));
        } else {
            Add(std::move(node));
        }
    }
}

void tResourceList::BuildNE() {
    ByteView v = Image.View();
    if (OwnerItem == nullptr) {
        ViewOffset ne = Image.NEHeader;
        int resident = U16At<eExeError>(v, ne + 38, "the NE header");
        int resources = U16At<eExeError>(v, ne + 36, "the NE header");
        // The resident name table follows the resource table, so equal offsets mean that the file
        // has no resources.
        if (resident - resources <= 0) return;
        ViewOffset rec = NEEntries;
        // Ends at a type id of 0. Each record moves rec on by at least 8 bytes, so a table without
        // that end runs into the bounds checks.
        for (;;) {
            std::uint16_t id = U16At<eExeError>(v, rec, "a resource type record");
            if (id == 0) break;
            std::uint16_t count = U16At<eExeError>(v, rec + 2, "a resource type record");
            SliceOrThrow<eExeError>(v, rec, 8 + 12ull * count, "a resource type record");
            auto* node = static_cast<tResourceItem*>(Add(std::make_unique<tResourceItem>(this, rec)));
            if (id == 0x8003) Image.IconImagesType = node;
            if (id == 0x8001) Image.CursorImagesType = node;
            rec += 8 + 12ull * count;
        }
    } else {
        std::uint16_t count = U16At<eExeError>(v, NEEntries + 2, "a resource type record");
        SliceOrThrow<eExeError>(v, NEEntries, 8 + 12ull * count, "a resource type record");
        Image.ResourceNodeCount += count;
        if (Image.ResourceNodeCount > kMaxResourceNodes) throw eExeError("The resource directory has too many entries");
        // The third resource (i = 2) starts at 8 + 24 = 32.
        for (std::uint16_t i = 0; i < count; ++i) Add(ClassForType(ListResType, this, NEEntries + 8 + 12ull * i));
    }
}

}  // namespace trovex
