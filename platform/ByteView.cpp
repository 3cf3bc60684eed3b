/*
 * Builds the message text for the exceptions that the checked reads throw.
 */
#include "ByteView.h"

#include <cstdio>

namespace trovex {

std::string RangeErrorText(std::string_view what, std::uint64_t offset, std::uint64_t length,
                           std::uint64_t available) {
    // Holds the fixed words and three numbers of up to 20 digits; `what` is joined outside it.
    char buf[160];
    std::snprintf(buf, sizeof buf, " lies outside the data (offset %llu, %llu bytes wanted, %llu available)",
                  static_cast<unsigned long long>(offset), static_cast<unsigned long long>(length),
                  static_cast<unsigned long long>(available));
    return std::string(what) + buf;
}

}  // namespace trovex
