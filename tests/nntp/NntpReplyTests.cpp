/*
 * Checks the two lowest steps of reading a news server: cutting the received bytes into lines,
 * whatever the sizes they arrive in, and taking status codes, numbers and message ids out of those
 * lines. The framer hands lines on with their leading dots untouched; removing a doubled dot is a
 * separate step of NntpReply.
 */
#include <gtest/gtest.h>

#include "nntp/NntpLineFramer.h"
#include "nntp/NntpReply.h"

namespace trovex::test {
namespace {

// What came out of the framer: the whole lines in order, and how often a line was reported as too
// long.
struct Framed {
    std::vector<QByteArray> lines;
    int tooLong = 0;
};

// Feeds `text` in chunks of `chunk` bytes.
Framed Frame(const QByteArray& text, int chunk, int max = 16) {
    Framed f;
    NntpLineFramer framer(max);
    for (qsizetype pos = 0; pos < text.size(); pos += chunk)
        framer.Feed(
            text.mid(pos, chunk),
            [&](const QByteArray& l) {
                // Returning true lets the framer carry on with the rest of the chunk.
                f.lines.push_back(l);
                return true;
            },
            [&] {
                ++f.tooLong;
                return true;
            });
    return f;
}

TEST(NntpLineFramer, LinesCrossingChunkBordersComeOutWhole) {
    // The 40 x exceed the limit of 16 bytes, and "partial" has no line end, so neither may show up
    // among the five lines.
    const QByteArray text = "200 hello\r\n\r\nbare lf\n..dot\r\n" + QByteArray(40, 'x') + "\r\nafter\r\npartial";
    // Chunks of one byte part every CR from its LF; 1000 takes the whole text in one go.
    for (int chunk : {1, 2, 3, 7, 1000}) {
        Framed f = Frame(text, chunk);
        ASSERT_EQ(f.lines.size(), 5u) << chunk;
        EXPECT_EQ(f.lines[0], "200 hello");
        EXPECT_EQ(f.lines[1], "");
        EXPECT_EQ(f.lines[2], "bare lf");
        EXPECT_EQ(f.lines[3], "..dot");
        // The long line is reported once and dropped; the next one is intact.
        EXPECT_EQ(f.lines[4], "after") << chunk;
        EXPECT_EQ(f.tooLong, 1) << chunk;
    }
}

// A status is three digits followed by a blank or the end of the line, so "205" passes while "20"
// and "2115 x" give -1.
TEST(NntpReply, StatusLinesAndTheirValues) {
    struct {
        QByteArray line;
        int status;
    } cases[] = {{"211 3 1 3 alt.test", 211}, {"205", 205}, {"20", -1}, {"2115 x", -1}, {"abc", -1}, {" 211", -1}};
    for (const auto& c : cases) EXPECT_EQ(NntpReply::StatusOf(c.line), c.status) << c.line.constData();

    qint64 count = -1, first = -1, last = -1;
    EXPECT_TRUE(NntpReply::ParseGroup("211 12 3 9000000000 alt.big", count, first, last));
    EXPECT_EQ(last, 9000000000LL);  // counters beyond 32 bits
    EXPECT_FALSE(NntpReply::ParseGroup("211 12 x 14 alt.big", count, first, last));
    // Still the value from the successful call: the "x" in its place has not overwritten it.
    EXPECT_EQ(first, 3);

    qint64 number = 0;
    QByteArray id;
    EXPECT_TRUE(NntpReply::ParseArticle("221 42 <abc@host> head follows", number, id));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(id, "abc@host");
    EXPECT_FALSE(NntpReply::ParseArticle("221", number, id));
    EXPECT_EQ(NntpReply::Unstuffed("..x"), ".x");
    EXPECT_EQ(NntpReply::Unstuffed("x."), "x.");
}

}  // namespace
}  // namespace trovex::test
