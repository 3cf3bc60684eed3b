// The hex dump's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/THexConversion.h"

namespace trovex {
namespace {

// Checks the three ways into the hex dump against each other: Line gives one line without its
// ending, LineCount says how many there are, and Write hands out the whole dump in pieces. View
// and Dump adapt byte vectors and collect the pieces. The fixed layout is pinned with literal
// lines, and a longer dump is then compared with its lines put together one by one.
ByteView View(const std::vector<std::uint8_t>& b) { return ByteView(b.data(), b.size()); }

// The pieces are appended in the order they come, so the result does not depend on where Write
// cuts them.
std::string Dump(const std::vector<std::uint8_t>& b) {
    std::string out;
    THexConversion::Write(View(b), [&](std::string_view piece) { out += piece; });
    return out;
}

TEST(HexConversion, LinesAsTheViewShowsThem) {
    // Sixteen bytes at position 16, and three letters at position 0: the
    // position, the bytes in groups of four, blanks up to column 62, the
    // characters.
    std::vector<std::uint8_t> data(16, 0);
    for (std::uint8_t b : {0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x2C, 0x20, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0x21, 0x00, 0x01, 0xFF})
        data.push_back(b);
    EXPECT_EQ(THexConversion::Line(View(data), 1),
              "00010  48 65 6C 6C  6F 2C 20 77  6F 72 6C 64  21 00 01 FF     Hello, world!...");
    std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_EQ(THexConversion::Line(View(abc), 0), "00000  61 62 63 " + std::string(46, ' ') + "abc");
    // Three bytes make a single line; asking for the one after it gives an empty string.
    EXPECT_EQ(THexConversion::Line(View(abc), 1), "");
}

TEST(HexConversion, SixteenBytesAreOneEightyCharacterLine) {
    std::vector<std::uint8_t> data(16);
    // The values run from 0x7C to 0x8B. Only the first three are printable ASCII, so the other
    // thirteen show as dots.
    for (int i = 0; i < 16; ++i) data[i] = static_cast<std::uint8_t>(0x7C + i);
    std::string dump = Dump(data);
    // 62 columns before the characters, 16 characters and CR LF make 80.
    EXPECT_EQ(dump.size(), 80u);
    EXPECT_EQ(dump.substr(78), "\r\n");
    EXPECT_EQ(dump.substr(62, 16), "|}~.............");
    EXPECT_EQ(THexConversion::LineCount(16), 1u);
}

TEST(HexConversion, EmptyDataHasNoLines) {
    EXPECT_EQ(THexConversion::LineCount(0), 0u);
    EXPECT_EQ(Dump({}), "");
}

TEST(HexConversion, PositionsGrowBeyondFiveDigits) {
    std::vector<std::uint8_t> data((1u << 20) + 1, 0x41);
    std::uint64_t lines = THexConversion::LineCount(data.size());
    // 2^20 bytes fill 65536 lines and the extra byte starts one more. The last full line begins at
    // FFFF0, the next at 100000.
    EXPECT_EQ(lines, 65537u);
    EXPECT_EQ(THexConversion::Line(View(data), lines - 2).substr(0, 8), "FFFF0  4");
    // Six digits still leave the characters at column 62.
    std::string last = THexConversion::Line(View(data), lines - 1);
    EXPECT_EQ(last, "100000  41 " + std::string(51, ' ') + "A");
}

TEST(HexConversion, WrittenDumpIsTheLinesEachEndedByCrLf) {
    // Long enough to come in several pieces.
    std::vector<std::uint8_t> data(20000);
    // Multiplying by 7 makes neighbouring lines differ, so a lost or swapped line would show. The
    // 20000 bytes give 1250 lines, or 100000 characters.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    std::string expected;
    for (std::uint64_t i = 0; i < THexConversion::LineCount(data.size()); ++i)
        expected += THexConversion::Line(View(data), i) + "\r\n";
    EXPECT_EQ(Dump(data), expected);
}

}  // namespace
}  // namespace trovex
