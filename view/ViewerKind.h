// What a viewer of the resource browser shows for one item of the object
// tree, the page it shows it on, and the kinds the saving rules tell apart.
#pragma once

#include <string_view>

namespace trovex {

enum class ViewerKind {
    None,         // nothing to show (an item of "EXE Objects" without a table)
    List,         // the children of a list node
    Bitmap,       // a bitmap picture
    Icon,         // an icon image on its own size
    Cursor,       // a cursor image on its own size
    Jpeg,         // a JPEG picture
    Avi,          // a video clip
    Form,         // a compiled form, shown as its text form
    Menu,         // a menu as indented text
    Dialog,       // a dialog, re-created live
    StringTable,  // the strings of a string table
    Version,      // the version table of the opened file
    Header,       // the field table of a header
    Sections,     // the section table
    Hex,          // the hex dump of the item's bytes
};

// The name trovex-cli prints ("Bitmap", "StringTable", "Hex" ...).
const char* ViewerKindName(ViewerKind kind);
// The kind of that name; None when there is none.
ViewerKind ViewerKindFromName(std::string_view name);

// The viewer pages of the browser, in the order of their tabs.
enum class ViewerPage { Browser, Strings, Information, Multimedia, HexView, FileInfo };

// The page a viewer of `kind` shows its item on: lists on Browser, pictures
// and clips on Multimedia, text on Strings, tables on File info, dialogs
// (whose messages, if any, are the page's text) on Information, the rest
// as a hex dump.
ViewerPage PageOfViewer(ViewerKind kind);

// What the content pages hold, as the saving rules read it.
enum class ShownKind { Bitmap, Icon, Cursor, Jpeg, Avi, Form, Menu, Dialog, StringTable, Version, Other };

// The ShownKind after showing a viewer of `kind`: a resource item sets it
// (a list of resources and the hex dump to Other); the nodes of "EXE
// Objects" leave it as it was, which `previous` gives.
ShownKind ShownKindOf(ViewerKind kind, bool resourceItem, ShownKind previous);

}  // namespace trovex
