// Which viewer the resource browser uses for an item of the object tree:
// the standard resource types have viewers of their own, every other
// resource is judged by its first bytes.
#pragma once

#include "ViewerKind.h"
#include "platform/ByteView.h"

namespace trovex {

class tExeObjItem;
class tResourceItem;

// The viewer for the raw bytes of a resource whose type has no viewer of
// its own; first match wins: a bitmap file ("BM", more than 2 bytes), a JPEG
// (FF D8 FF E0, or 00 10 4A 46), an AVI clip ("RIFF" ... "AVI ", more than
// 16 bytes), a compiled form ("TPF0"), else the hex dump.
ViewerKind ViewerByContent(ByteView bytes);

// Whether the resource's type is a number (as opposed to a name such as
// "AVI"). Only numbered types can be standard types.
bool HasNumberedType(tResourceItem& item);

// The viewer for `item`: lists show their children; resources of the
// numbered types 1 to 6 and 16 go to their own viewers, all other resources
// by content; headers show their fields and the object table its sections.
// May throw eExeError for an item whose bytes lie outside the file.
ViewerKind ChooseViewer(tExeObjItem& item);

}  // namespace trovex
