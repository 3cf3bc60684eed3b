/*
 * Answers what the browser needs to know about a viewer kind: its name as text, the page it goes
 * on, and what the saving rules should then take the pages to hold. The two text conversions scan
 * one shared table in opposite directions; the others are plain switches. No state is kept here,
 * so the caller holds the last ShownKind and passes it back in.
 */
#include "ViewerKind.h"

namespace trovex {

namespace {

struct KindName {
    ViewerKind Kind;
    const char* Name;
};

// Needs a row for each ViewerKind: a kind without one would print as "None", and its name could
// not be read back.
constexpr KindName kNames[] = {
    {ViewerKind::None, "None"},       {ViewerKind::List, "List"},
    {ViewerKind::Bitmap, "Bitmap"},   {ViewerKind::Icon, "Icon"},
    {ViewerKind::Cursor, "Cursor"},   {ViewerKind::Jpeg, "Jpeg"},
    {ViewerKind::Avi, "Avi"},         {ViewerKind::Form, "Form"},
    {ViewerKind::Menu, "Menu"},       {ViewerKind::Dialog, "Dialog"},
    {ViewerKind::StringTable, "StringTable"}, {ViewerKind::Version, "Version"},
    {ViewerKind::Header, "Header"},   {ViewerKind::Sections, "Sections"},
    {ViewerKind::Hex, "Hex"},
};

}  // namespace

const char* ViewerKindName(ViewerKind kind) {
    for (const KindName& k : kNames)
        if (k.Kind == kind) return k.Name;
    return "None";
}

ViewerKind ViewerKindFromName(std::string_view name) {
    // The match is exact, case included: "Hex" gives Hex, but "hex" falls through to None, the
    // same answer as for "None" itself.
    for (const KindName& k : kNames)
        if (name == k.Name) return k.Kind;
    return ViewerKind::None;
}

ViewerPage PageOfViewer(ViewerKind kind) {
    // Without a default a compiler can warn when a new kind has no page; the return after the
    // switch serves values outside the enumeration.
    switch (kind) {
        case ViewerKind::List: return ViewerPage::Browser;
        case ViewerKind::Bitmap:
        case ViewerKind::Icon:
        case ViewerKind::Cursor:
        case ViewerKind::Jpeg:
        case ViewerKind::Avi: return ViewerPage::Multimedia;
        case ViewerKind::Form:
        case ViewerKind::Menu:
        case ViewerKind::StringTable: return ViewerPage::Strings;
        case ViewerKind::Dialog: return ViewerPage::Information;
        case ViewerKind::Hex: return ViewerPage::HexView;
        case ViewerKind::None:
        case ViewerKind::Version:
        case ViewerKind::Header:
        case ViewerKind::Sections: return ViewerPage::FileInfo;
    }
    return ViewerPage::HexView;
}

ShownKind ShownKindOf(ViewerKind kind, bool resourceItem, ShownKind previous) {
    if (!resourceItem) return previous;
    switch (kind) {
        case ViewerKind::Bitmap: return ShownKind::Bitmap;
        case ViewerKind::Icon: return ShownKind::Icon;
        case ViewerKind::Cursor: return ShownKind::Cursor;
        case ViewerKind::Jpeg: return ShownKind::Jpeg;
        case ViewerKind::Avi: return ShownKind::Avi;
        case ViewerKind::Form: return ShownKind::Form;
        case ViewerKind::Menu: return ShownKind::Menu;
        case ViewerKind::Dialog: return ShownKind::Dialog;
        case ViewerKind::StringTable: return ShownKind::StringTable;
        case ViewerKind::Version: return ShownKind::Version;
        // None, List, Header, Sections and Hex end here.
        default: return ShownKind::Other;
    }
}

}  // namespace trovex
