// Files the grabber replaces as a whole: written under a temporary name in
// the same folder and renamed over the old one, so a crash leaves the old
// file or the new one, never half of one.
#pragma once

#include <string>
#include <string_view>

namespace trovex {

// Creates a new file ".trovex-XXXXXX" in `folder` (ending in "/")
// exclusively (an existing file or link of that name is never written
// through), mode 0666 less the umask. Returns its descriptor and sets
// `path`; -1 with errno set on failure.
int CreateTempFile(const std::string& folder, std::string& path);

// The folder part of `path`, with its trailing "/" ("./" for a bare name).
std::string FolderOf(const std::string& path);

// Replaces `path` with `bytes`. False (errno set) when it could not; the old
// file then stays as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace trovex
