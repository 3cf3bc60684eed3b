// One row of the browser's property tables (version, header fields): a
// caption and a value.
#pragma once

#include <string>

namespace trovex {

struct ViewRow {
    std::string Caption;
    std::string Value;

    bool operator==(const ViewRow&) const = default;
};

}  // namespace trovex
