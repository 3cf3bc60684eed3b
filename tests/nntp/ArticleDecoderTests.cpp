/*
 * Feeds article bodies line by line to ArticleDecoder and compares what arrives in an attachment
 * sink that keeps everything in memory. DecodeArticle does the usual round of Reset, one BodyLine
 * per line and Finish, whose result tells the encoding, the file name and the yEnc checks. Helpers
 * build the longer bodies from sample bytes, so the decoded bytes can be compared with the
 * original. The functions for single lines are called directly, without a decoder object.
 */
#include <gtest/gtest.h>

#include "nntp/ArticleDecoder.h"
#include "tests/support/ArticleText.h"

namespace trovex::test {
namespace {

// Keeps what the decoder produced: the attachments it opened and their bytes.
struct MemorySink : AttachmentSink {
    std::vector<AttachmentStart> opened;
    std::string bytes;
    // Makes Open fail. The attempt is recorded all the same, so a test can count how often the
    // decoder tried.
    bool refuse = false;
    bool Open(const AttachmentStart& start) override {
        opened.push_back(start);
        return !refuse;
    }
    // Bytes of different attachments would run together here, so data that wrongly reached the
    // sink spoils the comparison.
    void Write(std::string_view b) override { bytes += b; }
};

struct Decoded {
    MemorySink sink;
    ArticleResult result;
};

// The decoder keeps working on d.sink, so d has to exist before it. Finish comes after the last
// line, because only then is it known whether the article was whole.
Decoded DecodeArticle(const Lines& body) {
    Decoded d;
    ArticleDecoder decoder(d.sink);
    decoder.Reset();
    for (const std::string& line : body) decoder.BodyLine(line);
    d.result = decoder.Finish();
    return d;
}

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Mode 0 is uuencode, 1 and 2 are Base64, and the other numbers tried here decode to nothing.
struct LineCase {
    int mode;
    std::string line;
    std::string bytes;
};

TEST(DecodeLine, FollowsTheLineFormatsByteForByte) {
    // In "#86)C" the "#" declares 35 - 32 = 3 bytes. The other characters, less 32, are 24, 22, 9
    // and 35, four groups of 6 bits that join to 0x61 0x62 0x63, "abc". Cut to "#86", the 12 bits
    // left give 0x61 and the half byte 0110, filled up to 0x60.
    const LineCase cases[] = {
        // uuencode: the first character declares the count.
        {0, "#86)C", "abc"},
        {0, "", ""},
        {0, "`", ""},
        // A length character outside " ".."M" and "`" gives nothing.
        {0, "a86)C", ""},
        // The characters run out inside the second byte: that byte counts,
        // its missing low bits 0.
        {0, "#86", std::string("a\x60", 2)},
        // Base64: the bytes follow from the Base64 characters alone.
        {1, "QUI=", "AB"},
        {1, "QQ==", "A"},
        {2, "QUJD", "ABC"},
        {1, "Q Q==", "A"},
        {1, "QU I=", "AB"},
        {1, "QQ== ", "A"},
        {1, "Q-U.J\tD", "ABC"},
        {1, "", ""},
        // Unknown modes give nothing.
        {3, "QUJD", ""},
        {-1, "#86)C", ""},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(ArticleDecoder::DecodeLine(c.mode, c.line), c.bytes) << "mode " << c.mode << " line \"" << c.line << "\"";
}

TEST(DecodeLine, BlankInsideAPaddedBase64LineAddsNoZeroByte) {
    // The raw line length (5) would claim 3 bytes; the two characters hold one.
    EXPECT_EQ(ArticleDecoder::DecodeLine(1, "Q Q=="), "A");
    // Groups of four are counted over the Base64 characters alone, so the blank does not shift the
    // second group.
    EXPECT_EQ(ArticleDecoder::DecodeLine(1, "QUJD QUJD"), "ABCABC");
}

// Words are separated by one or more blanks and the name ends at the next blank, which leaves "my"
// of "my pic.jpg". A blank after the mode without a word behind it is not a name.
TEST(ParseBeginLine, SecondWordIsTheName) {
    struct {
        std::string line;
        bool found;
        std::string name;
    } cases[] = {
        {"begin 644 cat.jpg", true, "cat.jpg"},
        {"begin 644 my pic.jpg", true, "my"},
        {"begin   644   spaced.gif  ", true, "spaced.gif"},
        {"begin 644", false, ""},
        {"begin 644 ", false, ""},
        {"begin ", false, ""},
    };
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(ArticleDecoder::ParseBeginLine(c.line, name), c.found) << c.line;
        // For a line without a name only the return value counts; what the call leaves in the
        // string is not laid down.
        if (c.found) {
            EXPECT_EQ(name, c.name) << c.line;
        }
    }
}

TEST(ArticleDecoder, UuencodedArticleGivesExactlyTheFileAndDropsTheSignature) {
    std::string file = SampleBytes(1000);
    // "Kitty #1" starts with a valid length character: decoded, it would
    // add bytes to the file.
    Decoded d = DecodeArticle(Concat(Concat({"Here it is:", ""}, UuencodedBody(file, "cat.jpg")),
                                     {"-- ", "Kitty #1", "Mostly harmless"}));
    // The "K" of the signature would declare 75 - 32 = 43 bytes, so decoding has to stop at the
    // end line.
    ASSERT_EQ(d.sink.opened.size(), 1u);
    EXPECT_EQ(d.sink.opened[0].name, "cat.jpg");
    EXPECT_EQ(d.sink.bytes, file);
    EXPECT_EQ(d.result.encoding, Encoding::UU);
    EXPECT_EQ(d.result.fileName, "cat.jpg");
}

TEST(ArticleDecoder, SecondBeginInTheSameArticleOpensNothing) {
    std::string a = SampleBytes(90, 1), b = SampleBytes(90, 2);
    Decoded d = DecodeArticle(Concat(UuencodedBody(a, "one.gif"), UuencodedBody(b, "two.gif")));
    ASSERT_EQ(d.sink.opened.size(), 1u);
    // The data lines of the second file are dropped too, not added to the first.
    EXPECT_EQ(d.sink.bytes, a);
}

// Backslash, slash and the colon after a drive letter each end a folder part, whatever system the
// program runs on.
TEST(ArticleDecoder, NamesAreReducedToTheirLastComponent) {
    struct {
        std::string begin;
        std::string name;
    } cases[] = {
        {"begin 644 ..\\..\\x.exe", "x.exe"},
        {"begin 644 ../../etc/passwd", "passwd"},
        {"begin 644 C:pic.jpg", "pic.jpg"},
    };
    for (const auto& c : cases) {
        Decoded d = DecodeArticle({c.begin, "#86)C", "end"});
        ASSERT_EQ(d.sink.opened.size(), 1u) << c.begin;
        EXPECT_EQ(d.sink.opened[0].name, c.name);
        EXPECT_EQ(d.sink.bytes, "abc");
    }
}

// In "pics/" nothing follows the last slash, so the name is empty as well. The encoding is still
// reported, which tells such an article from one with no attachment at all.
TEST(ArticleDecoder, BeginLineWithoutNameOrWithOnlyAFolderOpensNoFile) {
    for (const char* begin : {"begin 644", "begin 644 pics/"}) {
        Decoded d = DecodeArticle({begin, "#86)C", "end"});
        EXPECT_TRUE(d.sink.opened.empty()) << begin;
        EXPECT_EQ(d.result.encoding, Encoding::UU);
        EXPECT_EQ(d.result.fileName, "");
    }
}

TEST(ArticleDecoder, Base64PartEndsAtItsBoundary) {
    std::string file = SampleBytes(700, 3);
    // The extra part goes in before the last three lines. Those must hold no picture data, since
    // everything from the inserted boundary on is dropped.
    Lines body = Base64Body(file, "photo.jpeg");
    // The next part's headers and text must not reach the file.
    body.insert(body.end() - 3, {"--=_trovex", "Content-Type: text/plain", "", "More text here"});
    Decoded d = DecodeArticle(body);
    ASSERT_EQ(d.sink.opened.size(), 1u);
    EXPECT_EQ(d.sink.opened[0].name, "photo.jpeg");
    EXPECT_EQ(d.sink.bytes, file);
    EXPECT_EQ(d.result.encoding, Encoding::Base64);
}

// The decoder looks for a file name only once it has seen the encoding header, so the name is
// missed here and the data line has nowhere to go.
TEST(ArticleDecoder, FileNameLineBeforeTheEncodingHeaderSavesNothing) {
    Decoded d = DecodeArticle({" filename=\"early.jpg\"", "Content-Transfer-Encoding: base64", "", "QUJD"});
    EXPECT_TRUE(d.sink.opened.empty());
    EXPECT_EQ(d.result.encoding, Encoding::Base64);
}

TEST(ArticleDecoder, HeaderComparisonsAreExact) {
    // Lower case, a folded TAB and an empty quoted name open nothing.
    for (const Lines& body : {Lines{"content-transfer-encoding: base64", " filename=\"a.jpg\"", "QUJD"},
                              Lines{"Content-Transfer-Encoding: base64", "\tfilename=\"a.jpg\"", "QUJD"},
                              Lines{"Content-Transfer-Encoding: base64", " filename=\"\"", "QUJD"},
                              Lines{"Begin 644 a.jpg", "#86)C"}}) {
        Decoded d = DecodeArticle(body);
        // The message prints the first two lines, so a body added to this list needs at least two.
        EXPECT_TRUE(d.sink.opened.empty()) << body[0] << " / " << body[1];
    }
}

TEST(ArticleDecoder, ArticleWithoutAttachmentReportsNoName) {
    Decoded d = DecodeArticle({"Just some text.", "", "-- ", "sig"});
    EXPECT_TRUE(d.sink.opened.empty());
    EXPECT_EQ(d.result.encoding, Encoding::None);
    EXPECT_EQ(d.result.fileName, "");
}

TEST(ArticleDecoder, SinkThatCannotOpenEndsTheArticle) {
    Decoded d;
    // Has to be set before the first line arrives, which is why DecodeArticle cannot be used here.
    d.sink.refuse = true;
    ArticleDecoder decoder(d.sink);
    for (const std::string& l : UuencodedBody("abc", "a.jpg")) decoder.BodyLine(l);
    // After a refusal the decoder does not try again: a second begin line leaves the count of Open
    // calls at 1.
    decoder.BodyLine("begin 644 b.jpg");
    EXPECT_EQ(d.sink.opened.size(), 1u);
    EXPECT_EQ(d.sink.bytes, "");
    EXPECT_EQ(decoder.Finish().fileName, "");
}

TEST(ArticleDecoder, YencSinglePartIsCheckedAgainstItsCrc) {
    std::string file = SampleBytes(5000, 4);
    Decoded d = DecodeArticle(Concat(YencBody(file, "my picture.jpg"), {"-- ", "sig"}));
    ASSERT_EQ(d.sink.opened.size(), 1u);
    // A yEnc name runs to the end of its line, so its blank survives, unlike the one in a uuencode
    // begin line.
    EXPECT_EQ(d.sink.opened[0].name, "my picture.jpg");
    EXPECT_FALSE(d.sink.opened[0].MultiPart());
    EXPECT_EQ(d.sink.bytes, file);
    EXPECT_TRUE(d.result.yencEndSeen);
    EXPECT_TRUE(d.result.yencIntact);
}

TEST(ArticleDecoder, YencWithWrongCrcOrMissingEndIsNotIntact) {
    std::string file = SampleBytes(300, 5);
    Lines wrongCrc = YencBody(file, "x.bin");
    std::string& end = wrongCrc.back();
    // The =yend line ends with the CRC as eight hex digits, and these are overwritten.
    end.replace(end.size() - 8, 8, "00000000");
    Lines cut = YencBody(file, "x.bin");
    // Drops the =yend line, and with it the size and CRC to check against.
    cut.pop_back();
    Lines wrongSize = YencBody(file, "x.bin");
    wrongSize.back().replace(wrongSize.back().find("size=300"), 8, "size=301");
    for (const Lines& body : {wrongCrc, cut, wrongSize}) {
        Decoded d = DecodeArticle(body);
        // The bytes reach the sink as they are decoded, before the check at the end, so the
        // receiver must look at yencIntact before it keeps them.
        EXPECT_EQ(d.sink.bytes, file);
        EXPECT_FALSE(d.result.yencIntact) << body.back();
    }
}

TEST(ArticleDecoder, YencPartCarriesItsRangeOfTheFile) {
    std::string file = SampleBytes(1000, 6);
    // Part 2 of 3 covers the offsets 400 up to, but not including, 800. yEnc counts from 1 and
    // includes the end, so the header says 401 to 800, which is 400 bytes.
    Decoded d = DecodeArticle(YencBody(file, "big.png", 2, 3, 400, 800));
    ASSERT_EQ(d.sink.opened.size(), 1u);
    const AttachmentStart& s = d.sink.opened[0];
    EXPECT_TRUE(s.MultiPart());
    EXPECT_EQ(s.part, 2u);
    EXPECT_EQ(s.total, 3u);
    EXPECT_EQ(s.begin, 401u);
    EXPECT_EQ(s.end, 800u);
    EXPECT_EQ(s.fileSize, 1000u);
    EXPECT_EQ(d.sink.bytes, file.substr(400, 400));
    EXPECT_TRUE(d.result.yencIntact);
}

// In order: a size beyond what is accepted, an empty name, a size that is no number, part 2 of 1,
// a part that ends at 11 in a file of 10 bytes, and a part that begins after its end.
TEST(ArticleDecoder, HostileYencHeadersOpenNothing) {
    for (const Lines& body : {Lines{"=ybegin line=128 size=99999999999999 name=huge.bin", "abc", "=yend size=3"},
                              Lines{"=ybegin line=128 size=10 name=", "abc"},
                              Lines{"=ybegin line=128 size=ten name=a.bin", "abc"},
                              Lines{"=ybegin part=2 total=1 size=10 name=a.bin", "=ypart begin=1 end=5", "abc"},
                              Lines{"=ybegin part=1 total=2 size=10 name=a.bin", "=ypart begin=5 end=11", "abc"},
                              Lines{"=ybegin part=1 total=2 size=10 name=a.bin", "=ypart begin=6 end=5", "abc"}}) {
        Decoded d = DecodeArticle(body);
        EXPECT_TRUE(d.sink.opened.empty()) << body[0] << " / " << body[1];
    }
}

// The expected strings are given their length because they may hold a zero byte, at which a plain
// C string would end.
TEST(DecodeYencLine, EscapesAndLineEndsFollowTheFormat) {
    // '*' is 0 after the offset of 42; "=}" is an escaped byte 0x13 ('}' - 64 - 42).
    EXPECT_EQ(ArticleDecoder::DecodeYencLine("*+,"), std::string("\x00\x01\x02", 3));
    EXPECT_EQ(ArticleDecoder::DecodeYencLine("=}"), std::string("\x13", 1));
    // CR and LF belong to the transport and are skipped; each "+" (43 - 42) gives a byte 1.
    EXPECT_EQ(ArticleDecoder::DecodeYencLine("+\r\n+"), std::string("\x01\x01", 2));
    // An escape cut off at the line end adds nothing.
    EXPECT_EQ(ArticleDecoder::DecodeYencLine("+="), std::string("\x01", 1));
}

}  // namespace
}  // namespace trovex::test
