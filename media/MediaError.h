// The one error type of the media layer: a clip or sound that cannot be
// opened or decoded. The message says what was wrong, in words a user can
// act on.
#pragma once

#include <stdexcept>
#include <string>

namespace trovex {

class MediaError : public std::runtime_error {
public:
    explicit MediaError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace trovex
