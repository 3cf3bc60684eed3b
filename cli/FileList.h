// The list of files that `grab --files-from` scans.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trovex::cli {

// The paths listed in `listFile` ("-" for standard input), one per line:
// line ends LF or CR LF, empty lines skipped, every other character kept (a
// name may hold blanks or any UTF-8). Relative paths are taken from the
// current folder. A listed path that is no regular file is reported on
// standard error and left out. Nothing when the list cannot be read.
std::optional<std::vector<std::string>> ReadFileList(const std::string& listFile);

}  // namespace trovex::cli
