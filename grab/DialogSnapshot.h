// The picture of a dialog that a scan keeps beside its .DLG file.
#pragma once

#include <string>

namespace trovex {

class GrabEngine;
class tResourceItem;

// When SaveFrmBmp is on: opens the scanned file (CurrentFile) again as a
// module of data, re-creates the dialog `item` from it through the host and
// writes the picture under the name of `dlgTarget` with ".BMP", or with
// SaveFrmJPG as a progressive JPEG of quality JPGQuality with ".JPG". Logs
// "Unable to load access dialogs of " + dlgTarget when the file cannot be
// opened that way, and "Can't re-create this dialog." when the dialog cannot
// be re-created. Errors writing the picture are raised to the caller.
void SnapshotDialog(GrabEngine& engine, tResourceItem& item, const std::string& dlgTarget);

}  // namespace trovex
