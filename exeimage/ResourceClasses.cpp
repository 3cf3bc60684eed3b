// File images and conversions of the standard resource types: bitmaps,
// icon and cursor groups and images, string tables and menus.
#include <unordered_map>

#include "ResourceItem.h"
#include "platform/ByteWriter.h"
#include "platform/Pictures.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Groups with this many entries or more are taken as damaged: real icon
// groups hold a handful of images.
constexpr std::uint32_t kMaxGroupEntries = 256;
constexpr std::uint64_t kGroupEntrySize = 14;

// Offset of the pixel bits in a .BMP file made from a headerless DIB.
std::uint32_t BitmapFileBitsOffset(ByteView dib) {
    std::uint32_t headerSize = U32At<eExeError>(dib, 0, "the bitmap header");
    std::uint64_t colours = 0;
    if (headerSize == 12) {
        std::uint16_t bits = U16At<eExeError>(dib, 10, "the bitmap header");
        if (bits == 1 || bits == 4 || bits == 8) colours = 1u << bits;
        return static_cast<std::uint32_t>(14 + 12 + 3 * colours);
    }
    std::uint16_t bits = U16At<eExeError>(dib, 14, "the bitmap header");
    std::uint32_t used = U32At<eExeError>(dib, 32, "the bitmap header");
    colours = used != 0 ? used : ((bits == 1 || bits == 4 || bits == 8) ? (1u << bits) : 0);
    std::uint64_t masks = 0;
    if (headerSize == 40) {
        // Colour masks follow a 40-byte header when the compression says
        // bit fields; the pixels start after them.
        std::uint32_t compression = U32At<eExeError>(dib, 16, "the bitmap header");
        if (compression == 3) masks = 12;
        if (compression == 6) masks = 16;
    }
    // The field is 32 bits wide; absurd colour counts wrap as they would in
    // the file format itself.
    return static_cast<std::uint32_t>(14 + std::uint64_t(headerSize) + masks + 4 * colours);
}

}  // namespace

void tBitMapResource::SaveToStream(std::vector<std::uint8_t>& stream) {
    ByteView dib = Bytes();
    ByteWriter w(stream);
    w.Bytes("BM").U32(static_cast<std::uint32_t>(dib.Size() + 14)).U16(0).U16(0).U32(BitmapFileBitsOffset(dib));
    w.Bytes(dib);
}

// ---------------------------------------------------------------------------
// Icon and cursor images

std::string tIconResEntry::GetName() {
    if (GroupEntry == kNil) return tResourceItem::GetName();
    ByteView e = SliceOrThrow<eExeError>(OwnerImage().View(), GroupEntry, kGroupEntrySize, "an icon group entry");
    return Format("%d X %d %d Colors", e.U8(0), e.U8(1), e.U8(2));
}

void tIconResEntry::SaveToStream(std::vector<std::uint8_t>& stream) {
    if (GroupEntry == kNil) throw eExeError("The icon image \"" + GetName() + "\" belongs to no icon group");
    ByteView v = OwnerImage().View();
    ByteView e = SliceOrThrow<eExeError>(v, GroupEntry, kGroupEntrySize, "an icon group entry");
    std::uint32_t size = e.U32(8);
    ViewOffset at = GetData();
    if (at == kNil) throw eExeError("The icon image lies before the start of the file");
    ByteView bits = SliceOrThrow<eExeError>(v, at, size, "the icon image");
    ByteWriter w(stream);
    w.U16(0).U16(1).U16(1).Bytes(e.Clip(0, 12)).U32(22).Bytes(bits);
}

void tIconResEntry::AssignTo(tPicture& target) {
    ByteView bytes = Bytes();
    if (bytes.Size() < ImageSkip()) throw eExeError("The cursor image is cut short");
    ByteView image = bytes.Clip(ImageSkip(), bytes.Size() - ImageSkip());
    Pixmap pixels = DecodeIconImage(image);
    target.Kind = tGraphicKind::Icon;
    target.Width = pixels.Width;
    target.Height = pixels.Height;
    target.Image = std::move(pixels);
}

std::string tCursorResEntry::GetName() {
    if (CursorGroupEntry == kNil) return tResourceItem::GetName();
    ByteView e = SliceOrThrow<eExeError>(OwnerImage().View(), CursorGroupEntry, kGroupEntrySize, "a cursor group entry");
    return Format("%d X %d %d Bit(s)", e.U16(0), e.U16(0), e.U16(6));
}

namespace {

// The 16-byte directory entry of a cursor file, from the group's entry and
// the image's hot spot.
void WriteCursorEntry(ByteWriter& w, ByteView groupEntry, ByteView hotSpot, std::uint32_t size, std::uint32_t offset) {
    w.U8(groupEntry.U16(0) & 0xFF).U8((groupEntry.U16(2) / 2) & 0xFF).U8(0).U8(0);
    w.Bytes(hotSpot).U32(size).U32(offset);
}

}  // namespace

void tCursorResEntry::SaveToStream(std::vector<std::uint8_t>& stream) {
    if (CursorGroupEntry == kNil) throw eExeError("The cursor image \"" + GetName() + "\" belongs to no cursor group");
    ByteView v = OwnerImage().View();
    ByteView e = SliceOrThrow<eExeError>(v, CursorGroupEntry, kGroupEntrySize, "a cursor group entry");
    std::uint32_t size = e.U32(8);
    if (size < 4) throw eExeError("The cursor image is too small to hold its hot spot");
    ViewOffset at = GetData();
    if (at == kNil) throw eExeError("The cursor image lies before the start of the file");
    ByteView image = SliceOrThrow<eExeError>(v, at, size, "the cursor image");
    ByteWriter w(stream);
    w.U16(0).U16(2).U16(1);
    WriteCursorEntry(w, e, image.Clip(0, 4), size - 4, 22);
    w.Bytes(image.Clip(4, size - 4));
}

// ---------------------------------------------------------------------------
// Icon and cursor groups

tExeObjList* tIconResource::GetList() {
    if (!ChildList) {
        ViewOffset dir = GetData();
        if (IsCursorGroup())
            ChildList = std::make_unique<tCursorResourceList>(this, OwnerImage(), dir);
        else
            ChildList = std::make_unique<tIconResourceList>(this, OwnerImage(), dir, false);
    }
    return ChildList.get();
}

tIconResourceList::tIconResourceList(tExeObjItem* owner, tExeImage& image, ViewOffset directory, bool cursors)
    : tResourceList(owner, image, directory), cursors_(cursors) {}

std::vector<tExeObjItem*>& tIconResourceList::GetItems() {
    if (built_) return Items;
    built_ = true;
    ByteView v = Image.View();
    if (Data == kNil) throw eExeError("The group lies before the start of the file");
    std::uint16_t count = U16At<eExeError>(v, Data + 4, "a group directory");
    if (Image.DamagedGroups || count >= kMaxGroupEntries) {
        Image.DamagedGroups = true;
        return Items;
    }
    tResourceItem* type = cursors_ ? Image.CursorImagesType : Image.IconImagesType;
    if (!type) return Items;
    // Index the images by id once per image file: large libraries have
    // thousands of groups over the same list.
    auto& index = cursors_ ? Image.CursorIndex : Image.IconIndex;
    if (index.empty()) {
        for (tExeObjItem* n : type->GetList()->GetItems()) {
            auto* r = static_cast<tResourceItem*>(n);
            index[r->ResourceId()].push_back(r);
        }
    }
    SliceOrThrow<eExeError>(v, Data + 6, kGroupEntrySize * count, "a group directory");
    for (std::uint16_t i = 0; i < count; ++i) {
        ViewOffset entry = Data + 6 + kGroupEntrySize * i;
        auto it = index.find(v.U16(entry + 12));
        if (it == index.end()) continue;
        for (tResourceItem* r : it->second) {
            if (auto* c = dynamic_cast<tCursorResEntry*>(r)) {
                c->CursorGroupEntry = entry;
            } else if (auto* ic = dynamic_cast<tIconResEntry*>(r)) {
                ic->GroupEntry = entry;
            }
            Items.push_back(r);
        }
    }
    return Items;
}

void tIconResource::SaveToStream(std::vector<std::uint8_t>& stream) {
    ByteView v = OwnerImage().View();
    auto& members = GetList()->GetItems();
    ViewOffset dir = GetData();
    if (dir == kNil) throw eExeError("The group lies before the start of the file");
    ByteView head = SliceOrThrow<eExeError>(v, dir, 6, "a group directory");
    std::uint16_t count = head.U16(4);
    if (count > members.size())
        throw eExeError("The group \"" + GetName() + "\" refers to images that are missing");
    ByteView entries = SliceOrThrow<eExeError>(v, dir + 6, kGroupEntrySize * count, "a group directory");
    bool cursors = IsCursorGroup();
    // Gather every member's bytes first, so that a damaged member leaves no
    // half-written file image behind.
    std::vector<ByteView> bits(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        bits[i] = static_cast<tResourceItem*>(members[i])->Bytes();
        if (cursors && bits[i].Size() < 4) throw eExeError("A cursor image is too small to hold its hot spot");
    }
    ByteWriter w(stream);
    w.U16(head.U16(0)).U16(cursors ? 2 : head.U16(2)).U16(count);
    std::uint32_t offset = 6 + 16u * count;
    for (std::uint16_t i = 0; i < count; ++i) {
        ByteView e = entries.Clip(kGroupEntrySize * i, kGroupEntrySize);
        // The size in the entry is the size of the bytes that follow, so
        // the file stays consistent even when the group's figure is off.
        if (cursors) {
            std::uint32_t size = static_cast<std::uint32_t>(bits[i].Size() - 4);
            WriteCursorEntry(w, e, bits[i].Clip(0, 4), size, offset);
            offset += size;
        } else {
            std::uint32_t size = static_cast<std::uint32_t>(bits[i].Size());
            w.Bytes(e.Clip(0, 8)).U32(size).U32(offset);
            offset += size;
        }
    }
    for (std::uint16_t i = 0; i < count; ++i) w.Bytes(cursors ? bits[i].Clip(4, bits[i].Size() - 4) : bits[i]);
}

// ---------------------------------------------------------------------------
// String tables

void tStringResource::AssignTo(tStrings& target) {
    target.clear();
    ByteView data = Bytes();
    Reader<eExeError> r(data);
    bool pe = IsPE();
    std::int64_t base = (static_cast<std::int64_t>(ResourceId()) - 1) * 16;
    for (int slot = 0; slot < 16; ++slot) {
        // Some tools leave out trailing empty slots: the table simply ends.
        // A count that runs past the data ends it too: the strings before
        // the damage are still good.
        if (r.AtEnd()) break;
        std::string text;
        try {
            if (pe) {
                std::uint16_t n = r.U16("a string table");
                if (n == 0) continue;
                text = Utf16LeToUtf8(r.Take(2ull * n, "a string table"));
            } else {
                std::uint8_t n = r.U8("a string table");
                if (n == 0) continue;
                ByteView b = r.Take(n, "a string table");
                text = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(b.Data()), b.Size()));
            }
        } catch (const eExeError&) {
            if (target.empty()) throw;
            break;
        }
        // Texts may hold NUL characters; they are kept, not cut there.
        target.push_back(std::to_string(base + slot) + ",  \"" + text + "\"");
    }
}

// ---------------------------------------------------------------------------
// Menus

namespace {

std::string ReadMenuText(Reader<eExeError>& r, bool wide) {
    const char* what = "a menu item's text";
    if (wide) {
        std::u16string units;
        for (std::uint16_t c; (c = r.U16(what)) != 0;) units += static_cast<char16_t>(c);
        return Utf16ToUtf8(units);
    }
    std::string bytes;
    for (std::uint8_t c; (c = r.U8(what)) != 0;) bytes += static_cast<char>(c);
    return Cp1252ToUtf8(bytes);
}

}  // namespace

bool tMenuResource::AddItem(tStrings& target, std::vector<bool>& endFlags, bool popup, bool last, bool separator,
                            const std::string& text, std::uint32_t id) {
    std::string line;
    if (popup)
        line = text.empty() ? "POPUP MENUITEM SEPARATOR" : "POPUP \"" + text + "\"";
    else
        line = separator ? "MENUITEM SEPARATOR" : Format("MENUITEM \"%s\",  %u", text.c_str(), id);
    target.push_back(Indent + line);
    if (popup) {
        endFlags.push_back(last);
        ++Level;
        Indent += "  ";
        return true;
    }
    return !last || CloseLevels(target, endFlags);
}

bool tMenuResource::CloseLevels(tStrings& target, std::vector<bool>& endFlags) {
    // Close this level, and the levels of pop-ups that were themselves the
    // last item of theirs.
    for (;;) {
        --Level;
        if (Level < 0) return false;
        Indent.resize(2 * static_cast<std::size_t>(Level));
        target.push_back(Indent + "ENDPOPUP");
        bool last = endFlags.back();
        endFlags.pop_back();
        if (!last) return true;
    }
}

void tMenuResource::AssignTo(tStrings& target) {
    target.clear();
    Level = 0;
    Indent.clear();
    std::vector<bool> endFlags;
    ByteView data = Bytes();
    Reader<eExeError> r(data);
    std::uint16_t version = r.U16("the menu header");
    std::uint16_t headerSize = r.U16("the menu header");
    bool wide = IsPE();
    const char* what = "a menu item";
    if (version == 0) {
        while (!r.AtEnd()) {
            std::uint16_t flags = r.U16(what);
            bool popup = (flags & 0x10) != 0;
            std::uint16_t id = popup ? 0 : r.U16(what);
            std::string text = ReadMenuText(r, wide);
            if (!AddItem(target, endFlags, popup, (flags & 0x80) != 0, text.empty(), text, id)) return;
        }
    } else if (version == 1) {
        // The extended layout (MENUEX): the header's offset leads to the
        // first item; each item starts on a 4-byte boundary with its type,
        // state and id, then 16-bit resource flags and the text; a pop-up
        // carries a help id after its text.
        r.Seek(4ull + headerSize, "the menu header");
        while (!r.AtEnd()) {
            r.Align(4, what);
            if (r.AtEnd()) break;
            std::uint32_t type = r.U32(what);
            r.U32(what);  // state
            std::uint32_t id = r.U32(what);
            std::uint16_t flags = r.U16(what);
            std::string text = ReadMenuText(r, true);
            bool popup = (flags & 0x01) != 0;
            if (popup) {
                r.Align(4, what);
                r.U32(what);  // help id
            }
            constexpr std::uint32_t kSeparatorType = 0x800;
            bool separator = (type & kSeparatorType) != 0 || text.empty();
            if (!AddItem(target, endFlags, popup, (flags & 0x80) != 0, separator, text, id)) return;
        }
    } else {
        throw eExeError(Format("Unknown menu template version %u", unsigned(version)));
    }
}

}  // namespace trovex
