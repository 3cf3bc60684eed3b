// Pictures of dialogs for the scan: re-creates a dialog template of a file
// and draws it, frame included, without a window ever appearing on the
// screen. Needs a QApplication (trovex-cli makes one on the offscreen
// platform).
#pragma once

#include "platform/Pixmap.h"

namespace trovex {

class tExeImage;
class tResourceItem;

class QtDialogRenderer {
public:
    // `dialog` is a dialog resource (type 5) of `image`, which also
    // supplies the icons, bitmaps and menu the template refers to. False
    // when the dialog cannot be re-created (nor its template read);
    // `stripped` gets the number of controls dropped from the end of the
    // template.
    bool RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture);
};

}  // namespace trovex
