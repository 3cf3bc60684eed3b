// One step of sorting that Ctrl+Z can take back: what was done to which
// files, and where the list stood before it.
#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "platform/Trash.h"

namespace trovex {

struct TriageStep {
    enum class Kind {
        Keep,   // went on to the next file
        Trash,  // files (or a folder) moved to the trash
        Move,   // files moved to another folder
        Copy,   // files copied to new names
    };
    Kind What = Kind::Keep;
    QString Folder;  // the list's folder before the step
    QString Name;    // the list's current file before the step
    std::vector<TrashedItem> Trashed;
    std::vector<std::pair<QString, QString>> Transfers;  // from, to
};

}  // namespace trovex
