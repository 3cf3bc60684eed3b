// The error of the form text conversion: the stream is not a compiled form,
// holds a value type the converter does not know, nests too deep or ends
// early. The message says which, and at which byte offset of the stream.
#pragma once

#include <stdexcept>
#include <string>

namespace trovex {

class eFormStreamError : public std::runtime_error {
public:
    explicit eFormStreamError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace trovex
