// How the scan engine reaches the world outside it: the grab window in the
// desktop program, the terminal in trovex-cli, a recorder in the tests. The
// engine itself includes no window code.
#pragma once

#include <string>

#include "platform/Pixmap.h"

namespace trovex {

class tExeImage;
class tResourceItem;

enum class MessageKind { Error, Warning, Information };

class GrabHost {
public:
    virtual ~GrabHost() = default;

    // Lets the window handle its pending events (and the stop action).
    virtual void ProcessMessages() {}
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
    virtual void SetStatusHint(const std::string& text) {}
    // The scan log's list: a line was added (the oldest line was dropped
    // first when `droppedOldest`), or the list was emptied.
    virtual void LogAdded(const std::string& line, bool droppedOldest) {}
    virtual void LogCleared() {}
    // The scan actions are disabled and the stop action enabled while
    // `scanning`, and the other way round afterwards.
    virtual void SetScanning(bool scanning) {}
    // The preview shows `picture`, or nothing when it is null.
    virtual void ShowPreview(const Pixmap* picture) {}
    // The preview shows a file just written (a picture file).
    virtual void PreviewFile(const std::string& path) {}
    // Moves a file or folder to the user's trash; false when that failed.
    virtual bool MoveToTrash(const std::string& path) = 0;
    virtual void Beep() {}
    // Re-creates the dialog resource `dialog` of `image` and draws it, frame
    // included, into `picture`; `stripped` gets how many controls had to be
    // dropped from the end of its template. False when it cannot be
    // re-created (a host without windows never can).
    virtual bool RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) {
        return false;
    }
};

}  // namespace trovex
