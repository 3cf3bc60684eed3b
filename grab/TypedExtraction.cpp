// The extraction of resources of the standard rendered types: cursor and
// icon images, bitmaps, menus, dialogs, string tables and fonts.
#include "GrabEngine.h"
#include "ResourceItem.h"

namespace trovex {

void ExtractTyped(GrabEngine& engine, tResourceItem& item) {}

void ExtractPackedIcon(GrabEngine& engine, tResourceItem& group) {}

}  // namespace trovex
