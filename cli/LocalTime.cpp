/*
 * Formats seconds since the Unix epoch as local date and time, with zero-padded fields, through
 * `localtime_r`.
 */
#include "LocalTime.h"

#include <ctime>

namespace trovex::cli {

std::string LocalTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

}  // namespace trovex::cli
