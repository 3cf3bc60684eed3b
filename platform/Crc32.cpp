/*
 * Computes the checksum byte by byte from a table built at compile time.
 */
#include "Crc32.h"

#include <array>

namespace trovex {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

void Crc32::Add(std::string_view bytes) {
    std::uint32_t c = state_;
    // One lookup replaces eight single-bit steps; state_ is kept uninverted, so data may arrive in
    // pieces.
    for (unsigned char b : bytes) c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    state_ = c;
}

}  // namespace trovex
