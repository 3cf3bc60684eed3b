#pragma once

#include <cstdint>
#include <string>

namespace trovex::cli {

// A file time stamp in the machine's time zone, as the version table shows
// it.
std::string LocalTime(std::int64_t seconds);

}  // namespace trovex::cli
