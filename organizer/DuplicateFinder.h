// Files of identical content below a folder: candidates share their size,
// and only files of a shared size are read and hashed (SHA-256), so a folder
// of thousands of pictures of different sizes costs one listing.
#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

namespace trovex {

struct DuplicateGroup {
    qint64 Size = 0;
    QStringList Paths;  // two or more: shallower paths first, then by name
};

// Called after each file hashed with the count done and the count to hash;
// returning false stops the search (the groups complete so far are kept).
using DuplicateProgress = std::function<bool(int done, int total)>;

// Every group of identical files in `folder` and its sub-folders, largest
// size first. Only regular files count: symbolic links are skipped (trashing
// the target of a kept link would break it), and so are hidden files and
// folders, folders reached through links, and the pseudo file systems. Two
// names of one file (hard links) count once.
std::vector<DuplicateGroup> FindDuplicates(const QString& folder, const DuplicateProgress& progress = {});

}  // namespace trovex
