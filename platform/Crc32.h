// CRC-32 as zip, PNG and yEnc compute it: the Ethernet polynomial,
// reflected, with initial and final value 0xFFFFFFFF.
#pragma once

#include <cstdint>
#include <string_view>

namespace trovex {

class Crc32 {
public:
    void Add(std::string_view bytes);
    std::uint32_t Value() const { return ~state_; }
    void Reset() { state_ = 0xFFFFFFFFu; }

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace trovex
