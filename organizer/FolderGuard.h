// Which folders "de&lete dir" refuses to send to the trash: a folder tree
// goes with everything below it, so a slip on the wrong node must not take
// the whole disk, the user's home, the program or the folders a scan reads
// and writes with it. The rule is the one the scan's Cleanup obeys.
#pragma once

#include <QString>

#include "grab/Cleanup.h"

namespace trovex {

// Why `folder` may not be deleted, or empty when it may: no folder at all,
// "/", the home folder or one that holds it, a program folder or one that
// holds it, a searched folder or one that holds it, or a folder that holds
// an output folder (links resolved).
QString DeleteDirRefusal(const QString& folder, const AppSettings& settings, const CleanupPlaces& places);

}  // namespace trovex
