/*
 * Checks text conversion and the bounds-checked reading of bytes against literal results. The text
 * tests spell out UTF-8 as bytes, so they do not depend on the source file's encoding. The reader
 * test fills a ByteWriter, then reads the same bytes back in order, with failing reads in between
 * to show that the cursor stays put.
 */
#include <gtest/gtest.h>

#include "platform/ByteView.h"
#include "platform/ByteWriter.h"
#include "platform/Text.h"

namespace trovex {
namespace {

// A type of the test's own, so that catching it proves Reader and U32At throw the type they are
// given.
struct RangeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(CollapseRuns, Table) {
    struct Case { const char* in; char ch; const char* out; } cases[] = {
        {";;a;;;b;", ';', "a;b;"},
        {"a;b", ';', "a;b"},
        {";;;", ';', ""},
        {"", ';', ""},
        // Paths keep their root.
        {"//home//ann///x/", '/', "/home/ann/x/"},
        {"rel//dir", '/', "rel/dir"},
    };
    for (const auto& c : cases) EXPECT_EQ(CollapseRuns(c.in, c.ch), c.out) << c.in;
}

TEST(ReplaceChar, ReplacesEveryOccurrence) {
    EXPECT_EQ(ReplaceChar("a\\b\\c", '\\', '/'), "a/b/c");
    EXPECT_EQ(ReplaceChar("", 'x', 'y'), "");
}

TEST(TextEncodings, Utf16AndCp1252) {
    // "Ä€" + U+1F600 as a surrogate pair + an unpaired high surrogate.
    const std::uint8_t u16[] = {0xC4, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8};
    // The unpaired surrogate at the end becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(Utf16LeToUtf8(ByteView(u16, sizeof u16)), "\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD");
    EXPECT_EQ(Cp1252ToUtf8("\x80 \xE9 \x81"), "\xE2\x82\xAC \xC3\xA9 \xC2\x81");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80")), "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
    EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9"));
    EXPECT_FALSE(IsValidUtf8("caf\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
    EXPECT_EQ(DisplayText("caf\xE9"), "caf\xC3\xA9");
}

TEST(Reader, ReadsLittleEndianAndRefusesToLeaveTheView) {
    ByteWriter w;
    w.U16(0x1234).U32(0xA1B2C3D4).U8(7);
    Reader<RangeError> r(w.View());
    EXPECT_EQ(r.U16("a"), 0x1234);
    EXPECT_EQ(r.U32("b"), 0xA1B2C3D4u);
    // Seven bytes were written and six are read, so a word does not fit but the single byte below
    // still does.
    EXPECT_THROW(r.U16("the last word"), RangeError);
    EXPECT_EQ(r.Position(), 6u);  // a failed read does not move the cursor
    EXPECT_EQ(r.U8("c"), 7);
    try {
        r.U8("the flags");
        FAIL();
    } catch (const RangeError& e) {
        EXPECT_NE(std::string(e.what()).find("the flags"), std::string::npos);
    }
    // Offsets near the top of the 64-bit range cannot wrap around the check.
    EXPECT_FALSE(w.View().Contains(~0ull, 2));
    EXPECT_FALSE(w.View().Contains(2, ~0ull));
    EXPECT_THROW((U32At<RangeError>(w.View(), 0xFFFFFFFFull, "x")), RangeError);
}

}  // namespace
}  // namespace trovex
