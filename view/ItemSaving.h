// Saving one item of the object tree as the browser's save command does:
// the form that the page, the shown kind and the extension choose (see
// SaveRules.h), written to the path the user accepted. The browser and
// `trovex-cli save` both save through here.
#pragma once

#include <string>

#include "ItemContent.h"
#include "SaveRules.h"

namespace trovex {

class SaveHost;
class tExeObjItem;

struct SaveRequest {
    ViewerPage Page = ViewerPage::HexView;
    ShownKind Shown = ShownKind::Other;
    std::string Path;
    // The file timestamp row of the version table, as the table shows it.
    TimestampFormat Timestamp;
};

struct SaveResult {
    SaveForm Form = SaveForm::Nothing;
    int FilesWritten = 0;
    // A clip export: the frames of the clip; -1 for every other form.
    int Frames = -1;
    // The user would not replace files that exist, or stopped the export.
    bool Stopped = false;
};

// The request the browser makes for `item` when it shows the item on the
// page its viewer chooses and the "Hex view" tab is not active.
SaveRequest RequestForShownItem(tExeObjItem& item, const std::string& path, TimestampFormat timestamp);

// Writes `item` as the request chooses. A file that exists is replaced only
// after `host` confirms it (a clip export asks once for all its files,
// before it writes any). A clip's frames are decoded from its bytes by the
// media layer and given to `host` to draw before they are written.
// The box kNotOffered goes through `host` where the rules say. Throws what
// the model, the decoders and the media layer throw for damaged data, and
// OutputFileError when a file cannot be written (frames written before it
// stay).
SaveResult SaveItemAs(tExeObjItem& item, const SaveRequest& request, SaveHost& host);

// The file of frame `position` of a clip export: base + "_" + the position
// in at least three digits + "." + extension ("clip_007.JPG", "clip_1000.JPG").
std::string FrameFileName(const std::string& base, int position, const char* extension);

// The question asked before files that exist are replaced; `first` is the
// name of the first of them, `count` how many there are.
std::string ReplaceQuestion(const std::string& first, std::size_t count);

}  // namespace trovex
