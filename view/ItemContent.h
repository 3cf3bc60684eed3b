// What a viewer of the resource browser shows for one item, without any
// widget: the picture, the text lines or the table rows. The browser draws
// it; `trovex-cli view` prints it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ItemTables.h"
#include "ViewRow.h"
#include "ViewerKind.h"
#include "platform/ByteView.h"
#include "platform/Pixmap.h"

namespace trovex {

class tExeObjItem;

struct ItemContent {
    ViewerKind Kind = ViewerKind::None;
    // Bitmap, Icon, Cursor, Jpeg: the decoded picture.
    Pixmap Picture;
    // Menu, StringTable, Form: the text, one entry per line (for a form its
    // text form, 8-bit strings shown as text).
    std::vector<std::string> Lines;
    // Version (empty when the file has no version information), Header.
    std::vector<ViewRow> Rows;
    // Sections: six cells per section.
    std::vector<std::array<std::string, 6>> Sections;
    // List: the children's rows.
    std::vector<ListRow> Children;
};

// Formats a file's last-write time (seconds since 1970, UTC) for the
// version table.
using TimestampFormat = std::function<std::string(std::int64_t)>;

// The content of `item` for the viewer `kind` (ChooseViewer's answer).
// Dialogs, clips and the hex dump have no content here: the browser shows
// them live and the dump comes from THexConversion. Throws what the model
// and the decoders throw for damaged data (eExeError, eConvertError,
// PictureError, eFormStreamError).
ItemContent ReadItemContent(tExeObjItem& item, ViewerKind kind, const TimestampFormat& timestamp);

// The item's file image (a bitmap with its file header, an icon or cursor
// image as a file of its own, any other item as its bytes). Where that is
// the item's bytes as they stand in the file, the answer is a view of the
// mapped file, so even a huge item is not copied; otherwise `storage`
// receives the image and the answer views it.
ByteView FileImageOf(tExeObjItem& item, std::vector<std::uint8_t>& storage);

// The last-write time of `path` in seconds since 1970; 0 when unknown.
std::int64_t FileTimestamp(const std::string& path);

}  // namespace trovex
