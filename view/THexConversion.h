// The hex dump of the resource browser: one text line per 16 bytes, the
// position, the bytes in four groups and their printable characters. The
// hex view, the .HEX file of the save command and `trovex-cli hexdump`
// all make their lines here, so the three agree byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ByteView.h"

namespace trovex {

class THexConversion {
public:
    static constexpr std::size_t kBytesPerLine = 16;
    // Every line of a file ends so, as the dump has always been written.
    static constexpr std::string_view kLineEnd = "\r\n";

    // Lines in the dump of `size` bytes: nothing for no bytes.
    static std::uint64_t LineCount(std::uint64_t size);

    // Line `index` of the dump of `data`, without its line end:
    //   00010  48 65 6C 6C  6F 2C 20 77  6F 72 6C 64  21 00 01 FF     Hello, world!...
    // the position in at least five upper-case hex digits and two blanks,
    // each byte as two digits and a blank with one more blank after every
    // fourth, blanks up to column 62, then each byte from 32 to 126 as
    // itself and every other as ".". Empty past the last line.
    static std::string Line(ByteView data, std::uint64_t index);

    // The whole dump, each line followed by kLineEnd, handed to `sink` in
    // pieces of a few hundred lines, so a large file never becomes one
    // string.
    static void Write(ByteView data, const std::function<void(std::string_view)>& sink);
};

}  // namespace trovex
