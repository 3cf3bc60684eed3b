// Where extracted files go: the kind's folder, a sub-folder by DirMode, a
// base name by FilMode, the kind's extension, and the next free name when a
// file of that name exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace trovex {

struct AppSettings;

// A name from inside a scanned file made safe as one path component: "/",
// NUL and control characters become "_", and the names "." and ".." become
// "_" and "__", so nothing is ever written outside the output folders.
std::string SafeFileName(const std::string& name);

// The sub-folder prefix ("" or a relative path ending in "/"): DirMode 1 the
// first character of the name (or the running number's first digit with
// FilMode 1), DirMode 2 "Drv" + the scanned file's path.
std::string DestinationPrefix(const AppSettings& settings, const std::string& name, std::uint32_t number,
                              const std::string& currentFile);

// folder + "/" + prefix + base (the name, or the number with FilMode 1),
// with the extension replacing the base's own or appended.
std::string TargetPath(const AppSettings& settings, const std::string& folder, const std::string& prefix,
                       const std::string& name, std::uint32_t number, const std::string& extension);

// The name that follows `path` in its sequence: name, name~001 ... name~999,
// name~1000 ... name~9999, name~10000, name~10000~001 ...; a name whose
// last "~" is followed by no 3- or 4-digit number starts a "~001" of its own.
std::string NextName(const std::string& path);

// The first of path, name~001 ... name~999, name~1000 ... that names no
// existing file. `exists` answers for a candidate (the file system by
// default); `probe` runs between candidates. A scan asks OutputNames
// instead, which gives the same names without probing each one again.
std::string NextFreeName(const std::string& path, const std::function<bool(const std::string&)>& exists = {},
                         const std::function<void()>& probe = {});

bool FileExists(const std::string& path);

}  // namespace trovex
