// The news server's password as the settings file keeps it. A value written
// by this program is sealed; a clear value from an older file reads
// unchanged.
#pragma once

#include <string>
#include <string_view>

namespace trovex {

// The password of the stored value `stored` of the settings file
// `settingsFile`.
std::string OpenPassword(std::string_view stored, const std::string& settingsFile);

}  // namespace trovex
