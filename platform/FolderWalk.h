// Folder listing and file masks with the conventions users of the Windows
// original expect: masks match without regard to case and "*.*" matches
// every file; walks never enter the kernel's pseudo file systems and never
// follow a symbolic link to a folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trovex {

// Windows-style mask: '*' any run of characters, '?' one character,
// compared without regard to ASCII case; "*.*" and "*" match every name.
bool MatchesMask(std::string_view name, std::string_view mask);

struct FolderEntries {
    std::vector<std::string> Folders;  // names of sub-folders (not symbolic links)
    std::vector<std::string> Files;    // names of regular files (links to files included)
    std::string Problem;               // why the folder could not be read; empty when it was
};

// The entries of `folder`, each list sorted by name without regard to case.
// An unreadable folder gives empty lists and the system's reason.
FolderEntries ListFolder(const std::string& folder);

// Folders a walk never enters: /proc, /sys, /dev and /run hold pseudo files
// that block or never end.
bool IsPseudoFileSystem(const std::string& folder);

// `folder` + "/" + `name` without doubling the separator.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace trovex
