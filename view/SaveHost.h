// What saving an item needs of the world outside it: the browser asks the
// user with message boxes and shows a clip export's progress; trovex-cli
// answers from its flags and writes to standard error.
#pragma once

#include <string>

#include "grab/GrabHost.h"
#include "platform/Pixmap.h"

namespace trovex {

class SaveHost {
public:
    virtual ~SaveHost() = default;

    // A question with Yes and No (whether to replace files that exist);
    // true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
    // A clip export is about to write file `index` of `files`; `status`
    // says which ("Writing ... - please wait.."). False stops the export;
    // the files written so far stay.
    virtual bool FrameProgress(int index, int files, const std::string& status) { return true; }
    // The picture written for a decoded frame: the frame itself, or the
    // frame as a display of another size shows it.
    virtual Pixmap FramePicture(const Pixmap& frame) { return frame; }
};

}  // namespace trovex
