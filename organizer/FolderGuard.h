// Which folders "de&lete dir" refuses to send to the trash: a folder tree
// goes with everything below it, so a slip on the wrong node must not take
// the whole disk, the user's home or the program with it.
#pragma once

#include <QString>

namespace trovex {

// Why `folder` may not be deleted, or empty when it may. Refused: an empty
// path, "/", the home folder and every folder that holds it, the program
// folder and every folder that holds it. All three paths should be
// canonical (links resolved); they are compared after cleaning ("a/./b/",
// "a//b" and "a/b" are one folder).
QString DeleteDirRefusal(const QString& folder, const QString& home, const QString& programFolder);

}  // namespace trovex
