// The picture of a re-created dialog, saved beside the dialog's .DLG file
// when SaveFrmBmp is on.
#pragma once

#include <string>

namespace trovex {

class GrabEngine;
class tResourceItem;

// Called after the dialog template `item` was written to `dlgTarget`, only
// when SaveFrmBmp is on. Never throws. Without a dialog re-creation at hand
// the snapshot is skipped with the line "Can't re-create this dialog.".
void SnapshotDialog(GrabEngine& engine, tResourceItem& item, const std::string& dlgTarget);

}  // namespace trovex
