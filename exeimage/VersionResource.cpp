/*
 * Reads a version resource into a tree of blocks and copies parts of it into a flat tVersionInfo.
 * ParseBlock calls itself for each child; ParseVersionInfo then takes the fixed numbers from the
 * root's value, and the translations and strings from the blocks below it. ReadFixedFileVersion
 * runs this on the first version resource of a file on disk. The wide flag, true for PE files,
 * decides the header size and the text encoding throughout.
 */
#include "VersionResource.h"

#include "ExeImage.h"
#include "ResourceItem.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Version resources nest four levels deep (root, file info, table, string).
constexpr int kMaxVersionDepth = 6;
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;

// Value points into the parsed bytes, so a block must not outlive them; tVersionInfo holds copies
// instead.
struct Block {
    std::string Key;
    ByteView Value;
    std::vector<Block> Children;
};

std::size_t Align4(std::size_t v) { return (v + 3) & ~std::size_t(3); }

// One block: length, value length, (type in wide files), key, value,
// children, each part starting on a 4-byte boundary of the resource.
Block ParseBlock(ByteView all, std::size_t at, bool wide, int depth) {
    if (depth > kMaxVersionDepth) throw eExeError("The version resource is nested too deeply");
    const char* what = "the version resource";
    std::uint16_t length = U16At<eExeError>(all, at, what);
    std::uint16_t valueLength = U16At<eExeError>(all, at + 2, what);
    bool text = wide && U16At<eExeError>(all, at + 4, what) == 1;
    SliceOrThrow<eExeError>(all, at, length, what);
    std::size_t end = at + length;
    // The reader stops at the end of this block, yet positions still count from the start of the
    // resource, which the 4-byte alignment needs.
    Reader<eExeError> r(all.Clip(0, end));
    r.Seek(at + (wide ? 6 : 4), what);
    Block b;
    if (wide) {
        std::u16string key;
        for (std::uint16_t c; (c = r.U16(what)) != 0;) key += static_cast<char16_t>(c);
        b.Key = Utf16ToUtf8(key);
    } else {
        std::string key;
        for (std::uint8_t c; (c = r.U8(what)) != 0;) key += static_cast<char>(c);
        b.Key = Cp1252ToUtf8(key);
    }
    // A block may end right after its key without padding: with both at 22, Align4 gives 24 and
    // the clamp keeps 22, leaving an empty value.
    r.Seek(std::min(Align4(r.Position()), end), what);
    // Text values count characters in wide files; everything else bytes.
    std::size_t valueBytes = text ? 2u * valueLength : valueLength;
    // A value length that overstates the block is cut to what is left, not rejected.
    valueBytes = std::min<std::size_t>(valueBytes, r.Remaining());
    b.Value = r.Take(valueBytes, what);
    std::size_t child = Align4(r.Position());
    while (child + (wide ? 6 : 4) <= end) {
        std::uint16_t childLength = U16At<eExeError>(all, child, what);
        // Zero is taken as the end of the children, not as a block. Any other length moves child
        // on by at least 4, so the loop ends.
        if (childLength == 0) break;
        b.Children.push_back(ParseBlock(all, child, wide, depth + 1));
        child = Align4(child + childLength);
    }
    return b;
}

std::string ValueText(ByteView v, bool wide) {
    std::string out;
    if (wide) {
        std::u16string units;
        // An odd last byte is skipped, and the text ends at the first zero whether or not the
        // length counts it.
        for (std::size_t i = 0; i + 1 < v.Size(); i += 2) {
            std::uint16_t c = v.U16(i);
            if (c == 0) break;
            units += static_cast<char16_t>(c);
        }
        return Utf16ToUtf8(units);
    }
    for (std::uint8_t c : v) {
        if (c == 0) break;
        out += static_cast<char>(c);
    }
    return Cp1252ToUtf8(out);
}

}  // namespace

std::string tVersionInfo::Value(const std::string& key) const {
    for (const auto& e : Strings)
        if (e.Key == key) return e.Value;
    return {};
}

tVersionInfo ParseVersionInfo(ByteView data, bool wide) {
    Block root = ParseBlock(data, 0, wide, 0);
    tVersionInfo info;
    // The fixed part is 13 double words, 52 bytes. Without it HasFixed stays false and the numbers
    // stay 0, but the strings are still read.
    if (root.Value.Size() >= 52 && root.Value.U32(0) == kFixedSignature) {
        ByteView f = root.Value;
        info.HasFixed = true;
        info.StrucVersion = f.U32(4);
        info.FileVersionMS = f.U32(8);
        info.FileVersionLS = f.U32(12);
        info.ProductVersionMS = f.U32(16);
        info.ProductVersionLS = f.U32(20);
        info.FileFlagsMask = f.U32(24);
        info.FileFlags = f.U32(28);
        info.FileOS = f.U32(32);
        info.FileType = f.U32(36);
        info.FileSubtype = f.U32(40);
    }
    for (const Block& fileInfo : root.Children) {
        if (fileInfo.Key == "VarFileInfo") {
            // Pairs of 16-bit words: language, then code page.
            for (const Block& var : fileInfo.Children) {
                if (var.Key != "Translation") continue;
                // Bytes 09 04 B0 04 give 0x040904B0; an incomplete last pair is dropped.
                for (std::size_t i = 0; i + 4 <= var.Value.Size(); i += 4)
                    info.Translations.push_back((std::uint32_t(var.Value.U16(i)) << 16) | var.Value.U16(i + 2));
            }
        }
        if (fileInfo.Key != "StringFileInfo") continue;
        for (const Block& table : fileInfo.Children)
            for (const Block& s : table.Children) info.Strings.push_back({table.Key, s.Key, ValueText(s.Value, wide)});
    }
    return info;
}

bool ReadFixedFileVersion(const std::string& path, std::uint16_t parts[4]) {
    tExeImage image(path);
    if (image.Kind != ImageKind::PE && image.Kind != ImageKind::NE) return false;
    for (tExeObjItem* type : image.GetResources()->GetItems()) {
        auto* t = dynamic_cast<tResourceItem*>(type);
        if (!t || t->ResourceId() != 16 || t->GetName() != "Version" || !t->IsList() || t->GetList()->Count() == 0) continue;
        auto* res = static_cast<tResourceItem*>(t->GetList()->Item(0));
        tVersionInfo info = ParseVersionInfo(res->Bytes(), image.Kind == ImageKind::PE);
        // No other version resource is tried, and parts stays untouched when the result is false.
        if (!info.HasFixed) return false;
        // 0x00020005 and 0x00000103 give 2, 5, 0, 259.
        parts[0] = static_cast<std::uint16_t>(info.FileVersionMS >> 16);
        parts[1] = static_cast<std::uint16_t>(info.FileVersionMS);
        parts[2] = static_cast<std::uint16_t>(info.FileVersionLS >> 16);
        parts[3] = static_cast<std::uint16_t>(info.FileVersionLS);
        return true;
    }
    return false;
}

}  // namespace trovex
