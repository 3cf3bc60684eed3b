// The desktop's trash in the freedesktop.org layout that file managers share: a
// trashed item goes to Trash/files/NAME, and Trash/info/NAME.trashinfo
// records where it came from and when, so that file managers can list it and
// put it back.
//
// Items on the file system of the user's data folder go to the home trash,
// $XDG_DATA_HOME/Trash (~/.local/share/Trash when XDG_DATA_HOME is unset or
// not absolute). The folders are created first when missing: a trash must
// never depend on a folder the user happens to have. Items on another file
// system (a USB stick, a second disk) go to that file system's own trash,
// $topdir/.Trash/$uid when the administrator prepared one, else
// $topdir/.Trash-$uid; a move across file systems would copy a whole tree.
#pragma once

#include <stdexcept>
#include <string>

namespace trovex {

// A move into or out of the trash that failed; the message names the path
// and the system's reason.
class TrashError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a trashed item went, enough to put it back.
struct TrashedItem {
    std::string Original;  // the absolute path it had
    std::string InTrash;   // .../Trash/files/NAME
    std::string InfoFile;  // .../Trash/info/NAME.trashinfo
};

// The home trash folder (not created).
std::string HomeTrashFolder();

// Moves a file or a folder with everything in it to the trash. A symbolic
// link is trashed itself, never what it points to. Throws TrashError when
// `path` does not exist or cannot be moved; nothing is left behind then.
TrashedItem MoveToTrash(const std::string& path);

// Puts a trashed item back at its original path (re-creating missing parent
// folders) and removes its info file. Throws TrashError when that path is
// taken again or the move fails; the item then stays in the trash.
void RestoreFromTrash(const TrashedItem& item);

}  // namespace trovex
