// Device-independent bitmaps built field by field for tests: resources,
// .BMP files and icon images with exactly the header, masks, colour table
// and bits a case needs, including damaged ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace trovex::test {

struct DibParts {
    std::uint32_t headerSize = 40;  // 12 writes a core header; above 40 the masks go inside
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;  // written as given, whatever the table holds
    std::uint32_t sizeImage = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB; 3 bytes each in a core header, else 4
    std::vector<std::uint32_t> masks;    // after a 40-byte header, or at offset 40 of a larger one
    std::vector<std::uint8_t> bits;      // everything after the colour table
};

// Header, masks, colour table and bits.
std::vector<std::uint8_t> MakeDib(const DibParts& parts);

// A 14-byte "BM" header whose bits offset points past masks and colour
// table, followed by MakeDib(parts).
std::vector<std::uint8_t> MakeBmpFile(const DibParts& parts);

// Rows of pixel bytes, each padded with zeros to a multiple of 4 bytes,
// concatenated in the order given (the stored order).
std::vector<std::uint8_t> PaddedRows(std::initializer_list<std::vector<std::uint8_t>> rows);

}  // namespace trovex::test
