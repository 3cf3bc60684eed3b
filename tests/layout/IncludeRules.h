// Which folders and which outside libraries each folder of the tree may
// include, and a check of every include of a tree against those rules.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace trovex::layout {

struct FolderRule {
    std::set<std::string> folders;    // project folders whose headers it may include
    std::set<std::string> libraries;  // outside libraries: "jpeg", "QtWidgets", "ffmpeg" ...
};

// The rules of the project's folders, from the bottom layer up.
const std::map<std::string, FolderRule>& ProjectRules();

// Every include of the tree under `root` that breaks `rules`, one line each
// ("path:line: text of the problem"). Qt headers are told apart by looking
// them up in `qtIncludeRoot` (the folder that holds QtCore, QtWidgets ...).
std::vector<std::string> CheckIncludes(const std::filesystem::path& root,
                                       const std::map<std::string, FolderRule>& rules,
                                       const std::filesystem::path& qtIncludeRoot);

}  // namespace trovex::layout
