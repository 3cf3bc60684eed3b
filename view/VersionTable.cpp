/*
 * Finds a file's version resource and lays its contents out as caption and value rows.
 * ReadFileVersionInfo locates and parses the block; VersionRows then takes the parsed result,
 * looks the strings up under the first translation and formats the fixed numbers through the small
 * text functions. Numbers without a known name add no text instead of failing.
 */
#include "VersionTable.h"

#include "LanguageNames.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLookup.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// In Windows resources type 16 is RT_VERSION, and the version block has the number 1.
constexpr std::uint32_t kTypeVersion = 16;
constexpr std::uint32_t kVersionInfoId = 1;

// The string rows: caption and key.
constexpr const char* kStringRows[][2] = {
    {"Product Name", "ProductName"},
    {"Internal Name", "InternalName"},
    {"File Description", "FileDescription"},
    {"Product Version", "ProductVersion"},
    {"File Version", "FileVersion"},
    {"Legal Copyright", "LegalCopyright"},
    {"Company Name", "CompanyName"},
    {"Original Filename", "OriginalFilename"},
    {"Comments", "Comments"},
};

// The flag rows: caption and flag bit.
constexpr std::pair<const char*, std::uint32_t> kFlagRows[] = {
    {"Debug Build", 0x01},     {"Pre-Release", 0x02},   {"Info inferred", 0x10},
    {"Patched version", 0x04}, {"Private Build", 0x08}, {"Special Build", 0x20},
};

// High and low parts can share one switch because the caller masks them apart: their values meet
// only at 0, which is "Unknown" for both.
const char* OsPartName(std::uint32_t value) {
    switch (value) {
        case 0x00000: return "Unknown";
        case 0x10000: return "DOS";
        case 0x20000: return "OS/2 16";
        case 0x30000: return "OS/2 32";
        case 0x40000: return "NT";
        case 0x1: return "Win16";
        case 0x2: return "PM 16";
        case 0x3: return "PM 32";
        case 0x4: return "Win32";
        default: return nullptr;
    }
}

// The subtype is the index into the list, so the order of the names matters: 2 is "keyboard" and
// 10, the last, is "comm".
const char* DriverName(std::uint32_t subtype) {
    static const char* const names[] = {"Unknown", "printer", "keyboard", "language",    "display", "mouse",
                                        "network", "system",  "installable", "sound",   "comm"};
    return subtype < std::size(names) ? names[subtype] : nullptr;
}

const char* FontName(std::uint32_t subtype) {
    switch (subtype) {
        case 1: return "raster";
        case 2: return "vector";
        case 3: return "true type";
        default: return nullptr;
    }
}

// The value of `key` in the string block `block`; blocks compare without
// regard to case, as the system's lookup does ("040904e4" and "040904E4").
std::string StringValue(const tVersionInfo& info, const std::string& block, const char* key) {
    // The key must match exactly, unlike the block. The first match wins, and a missing string
    // gives an empty value.
    for (const auto& e : info.Strings)
        if (e.Key == key && EqualsNoCase(e.Block, block)) return e.Value;
    return {};
}

}  // namespace

std::optional<tVersionInfo> ReadFileVersionInfo(tExeImage& image) {
    if (image.Kind != ImageKind::PE && image.Kind != ImageKind::NE) return std::nullopt;
    tResourceItem* item = FindResourceById(image, kTypeVersion, kVersionInfoId);
    // The null test must stay first. A list node or an empty item has no block to parse and counts
    // as no version information.
    if (!item || item->IsList() || item->GetSize() <= 0) return std::nullopt;
    // The flag tells the parser whether the block comes from a PE or an NE file.
    return ParseVersionInfo(item->Bytes(), image.Kind == ImageKind::PE);
}

std::string HalvesText(std::uint32_t value) { return Format("%04X.%04X", value >> 16, value & 0xFFFF); }

std::string VersionText(std::uint32_t high, std::uint32_t low) { return HalvesText(high) + "." + HalvesText(low); }

std::string OsText(std::uint32_t fileOS) {
    std::string text;
    // Each part is looked up on its own and other bits are ignored: 0x4 reads "Unknown with
    // Win32", while 0x50004, whose high part has no name, reads " with Win32".
    if (const char* high = OsPartName(fileOS & 0xF0000)) text = high;
    if (const char* low = OsPartName(fileOS & 0xF)) text += std::string(" with ") + low;
    return text;
}

std::string FileTypeText(std::uint32_t type, std::uint32_t subtype) {
    std::string name;
    switch (type) {
        case 0: name = "Unknown"; break;
        case 1: name = "Application"; break;
        case 2: name = "Dynamic-link library"; break;
        case 3: name = "Device driver:"; break;
        case 4: name = "Font-"; break;
        case 5: name = "Virtual device"; break;
        case 7: name = "Static-link library"; break;
        default: return {};
    }
    // The last character of the name marks the types whose subtype is added: ":" asks for a driver
    // and "-" for a font. Type 3 with subtype 2 gives "Device driver: keyboard"; with subtype 99
    // it stays "Device driver:". The name is not empty here, as unknown types have already
    // returned.
    if (name.back() == ':') {
        if (const char* driver = DriverName(subtype)) name += std::string(" ") + driver;
    }
    if (name.back() == '-') {
        if (const char* font = FontName(subtype)) name += std::string(" ") + font;
    }
    return name;
}

std::vector<ViewRow> VersionRows(const tVersionInfo& info, const std::string& timestamp) {
    std::vector<ViewRow> rows;
    bool translated = !info.Translations.empty();
    // The translation holds the language in its high half and the character set in its low half.
    // 0x040904E4 names the block "040904E4", and its high half 0x0409 gives "English" further
    // down.
    std::string block = translated ? Format("%08X", info.Translations.front()) : std::string();
    // These nine rows appear even without a translation, with empty values; only the language row
    // is left out then.
    for (const auto& [caption, key] : kStringRows)
        rows.push_back({caption, translated ? StringValue(info, block, key) : std::string()});
    if (translated) rows.push_back({"Language Charset", LanguageName(static_cast<std::uint16_t>(info.Translations.front() >> 16))});
    // Without the fixed part the table ends here, so the timestamp row is missing too.
    if (!info.HasFixed) return rows;
    rows.push_back({"", "------ Fixed file info: ------"});
    // A flag counts only when the mask declares it valid: flags 0x03 with mask 0x01 show "Yes" for
    // the debug build and "-" for the pre-release.
    std::uint32_t flags = info.FileFlags & info.FileFlagsMask;
    for (const auto& [caption, bit] : kFlagRows) rows.push_back({caption, (flags & bit) ? "Yes" : "-"});
    rows.push_back({"Struct.version", HalvesText(info.StrucVersion)});
    rows.push_back({"File version", VersionText(info.FileVersionMS, info.FileVersionLS)});
    rows.push_back({"Product Version", VersionText(info.ProductVersionMS, info.ProductVersionLS)});
    rows.push_back({"OS flags", OsText(info.FileOS)});
    rows.push_back({"File type", FileTypeText(info.FileType, info.FileSubtype)});
    rows.push_back({"File timestamp", timestamp});
    return rows;
}

}  // namespace trovex
