/*
 * Finds a resource in two steps: TypeList picks the list of the wanted type from the image's top
 * level, then FindIn returns the first item there that the given test accepts. The public
 * functions differ only in that test, except the one for template references, which chooses
 * between number and name and hands over to the others. Nothing found at either step gives
 * nullptr.
 */
#include "ResourceLookup.h"

#include "DialogTemplate.h"
#include "ResourceItem.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// The number of an item that is named by a number; false for a named item.
bool NumericId(tResourceItem& item, std::uint32_t& id) {
    // The high bit means opposite things: in PE files it marks a name, in NE files a number, so
    // 0x8005 there is item 5. The caller must check the result before using id, which may be
    // written even when the result is false.
    tExeImage& image = item.OwnerImage();
    if (image.Kind == ImageKind::PE) {
        std::uint32_t raw = U32At<eExeError>(image.View(), item.PEEntry, "a resource directory entry");
        id = raw;
        return (raw & 0x80000000u) == 0;
    }
    if (image.Kind == ImageKind::NE) {
        ViewOffset at = item.IsTypeLevel() ? item.NEType : item.NEName + 6;
        std::uint16_t raw = U16At<eExeError>(image.View(), at, "a resource record");
        id = raw & 0x7FFFu;
        return (raw & 0x8000u) != 0;
    }
    return false;
}

tExeObjList* TypeList(tExeImage& image, std::uint32_t type) {
    tResourceList* top = image.GetResources();
    if (!top) return nullptr;
    for (tExeObjItem* node : top->GetItems()) {
        auto* item = dynamic_cast<tResourceItem*>(node);
        std::uint32_t id = 0;
        if (item && item->IsList() && NumericId(*item, id) && id == type) return item->GetList();
    }
    return nullptr;
}

template <class Match>
tResourceItem* FindIn(tExeImage& image, std::uint32_t type, Match match) {
    tExeObjList* list = TypeList(image, type);
    if (!list) return nullptr;
    for (tExeObjItem* node : list->GetItems()) {
        auto* item = dynamic_cast<tResourceItem*>(node);
        if (item && match(*item)) return item;
    }
    return nullptr;
}

}  // namespace

tResourceItem* FindResource(tExeImage& image, std::uint32_t type, const std::string& lookupName) {
    return FindIn(image, type, [&](tResourceItem& item) { return EqualsNoCase(item.ResourceLookupName(), lookupName); });
}

tResourceItem* FindResourceById(tExeImage& image, std::uint32_t type, std::uint32_t id) {
    return FindIn(image, type, [&](tResourceItem& item) {
        std::uint32_t n = 0;
        return NumericId(item, n) && n == id;
    });
}

tResourceItem* FindResourceByName(tExeImage& image, std::uint32_t type, const std::string& name) {
    return FindIn(image, type, [&](tResourceItem& item) {
        std::uint32_t n = 0;
        // Numbered items are ruled out first, so digits given as a name cannot match an item's
        // number.
        return !NumericId(item, n) && EqualsNoCase(item.GetName(), name);
    });
}

tResourceItem* FindResource(tExeImage& image, std::uint32_t type, const DialogName& reference) {
    if (reference.IsOrdinal) return FindResourceById(image, type, reference.Ordinal);
    if (reference.Text.empty()) return nullptr;
    // A name of the form "#123" stands for the number, as it does for the
    // system's resource functions.
    if (reference.Text.size() > 1 && reference.Text[0] == '#') {
        std::uint32_t id = 0;
        bool digits = true;
        for (std::size_t i = 1; i < reference.Text.size() && digits; ++i) {
            char c = reference.Text[i];
            // The bound on id keeps the product from overflowing: "#700000" ends the loop at its
            // last digit.
            digits = c >= '0' && c <= '9' && id < 0x10000u;
            id = id * 10 + static_cast<std::uint32_t>(c - '0');
        }
        // "#70000" and "#12a" are no 16-bit numbers and are looked up as names, sign included.
        if (digits && id <= 0xFFFFu) return FindResourceById(image, type, id);
    }
    return FindResourceByName(image, type, reference.Text);
}

}  // namespace trovex
