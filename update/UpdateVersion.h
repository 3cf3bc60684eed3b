// The version comparison of the update check.
#pragma once

#include <string_view>

namespace trovex {

// True when the published version `theirs` is newer than the running
// version `mine`. At most three components count (major, minor, release;
// the build number never does). Each component is the text up to the next
// "." (the whole rest when there is none) read as a decimal integer, 0 when
// it is not one; a version that has run out reads 0. The first component in
// which the two differ decides; when all three are equal, or `mine` runs
// out first, there is nothing newer. So with 2.68.4.0 running, 2.70.0 and 3
// are newer, while 2.67.9 and 2.68.4.9 are not.
bool IsNewerVersion(std::string_view theirs, std::string_view mine);

}  // namespace trovex
