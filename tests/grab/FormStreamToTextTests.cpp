/*
 * Assembles binary form streams byte by byte with FormStreamBuilder and compares the complete
 * converted text, so that indentation, line ends and quoting are all pinned. Streams that should
 * convert go through Convert, and damaged ones through RejectionOf, which turns the exception into
 * its message. The tables set a small piece of stream, such as an object header or one value, into
 * a fixed frame, and the label tells which row failed. An object takes two End calls, the first
 * for its properties and the second for its children; a list, a collection and a collection item
 * take one each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grab/FormStreamToText.h"
#include "tests/support/FormStreamBuilder.h"

namespace trovex {
namespace {

using test::FormStreamBuilder;

// Joins lines the way the text form ends them: CR LF after every line.
std::string Lines(std::initializer_list<std::string> lines) {
    // An empty string still yields its CR LF, which CaptionText uses to match the end of a
    // property line.
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

// A rejection is not caught here, so a stream that unexpectedly fails to convert fails the test
// with the exception.
std::string Convert(const FormStreamBuilder& b) { return FormStreamToText(b.View()); }

// The message of the rejection, or "" when the stream converts.
std::string RejectionOf(ByteView stream) {
    // Only eFormStreamError counts as a rejection; an exception of another type leaves this
    // function and fails the test.
    try {
        FormStreamToText(stream);
    } catch (const eFormStreamError& e) {
        return e.what();
    }
    return "";
}

// Bytes 0, 1, 2 ... count - 1.
std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> v(count);
    // The cast wraps after 255, so a count above 256 would repeat the sequence from 0.
    for (std::size_t i = 0; i < count; ++i) v[i] = static_cast<std::uint8_t>(i);
    return v;
}

TEST(FormStreamToText, EmptyFormIsTwoCrLfLines) {
    FormStreamBuilder b;
    // The first End closes the property list, the second the list of children; both are present in
    // the stream even when empty.
    b.Signature().Object("TForm1", "Form1").End().End();
    EXPECT_EQ(Convert(b), "object Form1: TForm1\r\nend\r\n");
}

TEST(FormStreamToText, PropertiesAndChildrenNest) {
    FormStreamBuilder b;
    b.Signature().Object("TForm1", "Form1");
    // This End closes only the properties of Form1, so the objects that follow become its
    // children.
    b.Name("Left").Int16(192).Name("Caption").String("Form1").End();
    b.Object("TPanel", "Panel1").Name("Align").Ident("alTop").End();
    // Button1 has no children and closes both of its lists here, which leaves the child list of
    // Panel1 open for the next End.
    b.Object("TButton", "Button1").Name("Caption").String("OK").End().End();
    b.End();  // children of Panel1
    b.Object("TLabel", "Label1").End().End();
    b.End();  // children of Form1
    EXPECT_EQ(Convert(b), Lines({
                              "object Form1: TForm1",
                              "  Left = 192",
                              "  Caption = 'Form1'",
                              "  object Panel1: TPanel",
                              "    Align = alTop",
                              "    object Button1: TButton",
                              "      Caption = 'OK'",
                              "    end",
                              "  end",
                              "  object Label1: TLabel",
                              "  end",
                              "end",
                          }));
}

TEST(FormStreamToText, ObjectLineTable) {
    // The rows show how the prefix byte is read: 0xF0 plus flags, where 1 means inherited, 2 means
    // that a position value follows and 4 means inline. 0xF6 is therefore inline with a position,
    // and 5 has both words set, of which inherited is written. The position is an ordinary integer
    // value with its own type byte, so it may be 8, 16 or 64 bits wide and negative. Rows that
    // write the prefix with Byte call Object without flags, which adds no prefix of its own.
    struct Case { const char* label; std::function<void(FormStreamBuilder&)> header; std::string line; } cases[] = {
        {"plain", [](FormStreamBuilder& b) { b.Object("TButton", "Button1"); }, "object Button1: TButton"},
        {"no name", [](FormStreamBuilder& b) { b.Object("TButton", ""); }, "object TButton"},
        {"inherited", [](FormStreamBuilder& b) { b.Object("TButton", "Button1", 1); }, "inherited Button1: TButton"},
        {"inline", [](FormStreamBuilder& b) { b.Object("TFrame1", "Frame1", 4); }, "inline Frame1: TFrame1"},
        {"inherited wins over inline", [](FormStreamBuilder& b) { b.Object("TFrame1", "Frame1", 5); },
         "inherited Frame1: TFrame1"},
        {"child position", [](FormStreamBuilder& b) { b.Object("TButton", "Button1", 2, 3); },
         "object Button1: TButton [3]"},
        {"inherited with position", [](FormStreamBuilder& b) { b.Object("TButton", "Button1", 3, 0); },
         "inherited Button1: TButton [0]"},
        {"8-bit position", [](FormStreamBuilder& b) { b.Byte(0xF2).Int8(-2).Object("TEdit", "Edit1"); },
         "object Edit1: TEdit [-2]"},
        {"16-bit position", [](FormStreamBuilder& b) { b.Byte(0xF6).Int16(300).Object("TEdit", "Edit1"); },
         "inline Edit1: TEdit [300]"},
        {"64-bit position", [](FormStreamBuilder& b) { b.Byte(0xF2).Int64(-5000000000).Object("TEdit", "Edit1"); },
         "object Edit1: TEdit [-5000000000]"},
        {"unknown flag ignored", [](FormStreamBuilder& b) { b.Byte(0xF8).Object("TEdit", "Edit1"); },
         "object Edit1: TEdit"},
    };
    for (const auto& c : cases) {
        // The object as a child, so the line is indented too.
        FormStreamBuilder b;
        // Only the properties of Form1 are closed, so the header under test starts its first
        // child.
        b.Signature().Object("TForm1", "Form1").End();
        c.header(b);
        // Closes the properties and the children of the tested object, then the children of Form1.
        b.End().End().End();
        EXPECT_EQ(Convert(b), Lines({"object Form1: TForm1", "  " + c.line, "  end", "end"})) << c.label;
    }
}

TEST(FormStreamToText, ScalarValueTable) {
    // Floating-point rows give raw bits. The extended 1E20 has exponent 0x4041 - 0x3FFF = 66 and a
    // mantissa of 1.25E19 / 2^63, so the value is 1.25E19 x 8. The single nearest to 0.1 shows its
    // error because 15 significant digits are written. Currency is an integer in ten-thousandths:
    // 123456 gives 12.3456. The suffixes s, c and d keep single, currency and date apart from
    // extended, which has none. INT_MIN is written as a subtraction because 2147483648 does not
    // fit an int. The string with a leading zero byte needs its explicit length, or it would end
    // there.
    struct Case { const char* label; std::function<void(FormStreamBuilder&)> value; std::string text; } cases[] = {
        {"null", [](FormStreamBuilder& b) { b.Null(); }, "Null"},
        {"int8", [](FormStreamBuilder& b) { b.Int8(-1); }, "-1"},
        {"int16", [](FormStreamBuilder& b) { b.Int16(-300); }, "-300"},
        {"int32", [](FormStreamBuilder& b) { b.Int32(-2147483647 - 1); }, "-2147483648"},
        {"int64", [](FormStreamBuilder& b) { b.Int64(9000000000000000000); }, "9000000000000000000"},
        {"extended", [](FormStreamBuilder& b) { b.Extended(0xC000000000000000ull, 0x3FFF); }, "1.5"},
        {"extended 1E20", [](FormStreamBuilder& b) { b.Extended(0xAD78EBC5AC620000ull, 0x4041); }, "1E20"},
        {"single", [](FormStreamBuilder& b) { b.Single(0x3FC00000); }, "1.5s"},
        {"single 0.1", [](FormStreamBuilder& b) { b.Single(0x3DCCCCCD); }, "0.100000001490116s"},
        {"currency", [](FormStreamBuilder& b) { b.Currency(123456); }, "12.3456c"},
        {"date", [](FormStreamBuilder& b) { b.Date(0x40E1D5D000000000ull); }, "36526.5d"},
        {"identifier", [](FormStreamBuilder& b) { b.Ident("clBtnFace"); }, "clBtnFace"},
        {"false", [](FormStreamBuilder& b) { b.False(); }, "False"},
        {"true", [](FormStreamBuilder& b) { b.True(); }, "True"},
        {"nil", [](FormStreamBuilder& b) { b.Nil(); }, "nil"},
        {"empty set", [](FormStreamBuilder& b) { b.Set({}); }, "[]"},
        {"set", [](FormStreamBuilder& b) { b.Set({"akLeft", "akTop"}); }, "[akLeft, akTop]"},
        {"string", [](FormStreamBuilder& b) { b.String("Hello"); }, "'Hello'"},
        {"empty string", [](FormStreamBuilder& b) { b.String(""); }, "''"},
        {"empty long string", [](FormStreamBuilder& b) { b.LString(""); }, "''"},
        {"empty wide string", [](FormStreamBuilder& b) { b.WString(u""); }, "''"},
        {"apostrophe", [](FormStreamBuilder& b) { b.String("It's"); }, "'It'#39's'"},
        {"line break", [](FormStreamBuilder& b) { b.LString("a\r\nb"); }, "'a'#13#10'b'"},
        {"only codes", [](FormStreamBuilder& b) { b.String(std::string("\0\t'", 3)); }, "#0#9#39"},
        // 8-bit characters are written as the bytes they are.
        {"8-bit bytes", [](FormStreamBuilder& b) { b.String("Gr\xFC\xDF \xC3\xA9"); }, "'Gr\xFC\xDF \xC3\xA9'"},
        // Wide characters below 256 become that byte; the others, surrogates
        // included, their code.
        {"wide", [](FormStreamBuilder& b) { b.WString(u"\u00C4\u20ACx'y"); }, "'\xC4'#8364'x'#39'y'"},
        {"wide surrogates", [](FormStreamBuilder& b) { b.WString(u"a\U0001F600"); }, "'a'#55357#56832"},
        {"wide control", [](FormStreamBuilder& b) { b.WString(u"\t"); }, "#9"},
        {"short binary", [](FormStreamBuilder& b) { b.Binary({0x00, 0xAB, 0x7F}); }, "{00AB7F}"},
        {"empty binary", [](FormStreamBuilder& b) { b.Binary({}); }, "{}"},
        {"empty list", [](FormStreamBuilder& b) { b.List().End(); }, "()"},
        {"empty collection", [](FormStreamBuilder& b) { b.Collection().End(); }, "<>"},
    };
    for (const auto& c : cases) {
        FormStreamBuilder b;
        b.Signature().Object("TForm1", "Form1").Name("Value");
        c.value(b);
        // Closes the properties and children of Form1. Rows with a list or collection have closed
        // it themselves, so a missing End there would shift these two by one.
        b.End().End();
        EXPECT_EQ(Convert(b), Lines({"object Form1: TForm1", "  Value = " + c.text, "end"})) << c.label;
    }
}

TEST(FormStreamToText, SixteenByteBinaryStaysOnThePropertyLine) {
    FormStreamBuilder b;
    // Sixteen bytes make 32 digits and are still written inline; the next test has 32 bytes, which
    // already move to lines of their own.
    b.Signature().Object("TForm1", "Form1").Name("Data").Binary(Counting(16)).End().End();
    EXPECT_EQ(Convert(b), Lines({"object Form1: TForm1", "  Data = {000102030405060708090A0B0C0D0E0F}", "end"}));
}

TEST(FormStreamToText, LongBinaryIn32ByteLinesOneLevelDeeper) {
    // At the second level: the property line is indented by four blanks, the
    // hexadecimal lines by six, and "}" follows the last digit.
    FormStreamBuilder b;
    b.Signature().Object("TForm1", "Form1").End();
    // 100 bytes are 3 x 32 + 4, which gives a short last line of 0x60 to 0x63. The 32 bytes of
    // Mask fill one line exactly, and the brace must follow it directly instead of standing on an
    // empty line.
    b.Object("TImage", "Image1").Name("Picture.Data").Binary(Counting(100)).Name("Mask").Binary(Counting(32));
    // Closes the properties and children of Image1, then the children of Form1.
    b.End().End().End();
    EXPECT_EQ(Convert(b), Lines({
                              "object Form1: TForm1",
                              "  object Image1: TImage",
                              "    Picture.Data = {",
                              "      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
                              "      202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F",
                              "      404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F",
                              "      60616263}",
                              "    Mask = {",
                              "      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F}",
                              "  end",
                              "end",
                          }));
}

TEST(FormStreamToText, ListsOpenOneLevelDeeperAndCloseAfterTheLastValue) {
    FormStreamBuilder b;
    b.Signature().Object("TForm1", "Form1");
    b.Name("Lines.Strings").List().String("one").String("two").End();
    // The first End closes the inner list with 2 and x, the second the empty list, the third
    // Nested itself. The empty list is the last value, so its "()" is followed at once by the
    // closing parenthesis of Nested, which gives "())".
    b.Name("Nested").List().Int8(1).List().Int8(2).Ident("x").End().List().End().End();
    b.End().End();
    EXPECT_EQ(Convert(b), Lines({
                              "object Form1: TForm1",
                              "  Lines.Strings = (",
                              "    'one'",
                              "    'two')",
                              "  Nested = (",
                              "    1",
                              "    (",
                              "      2",
                              "      x)",
                              "    ())",
                              "end",
                          }));
}

TEST(FormStreamToText, CollectionsWithAndWithoutIndices) {
    FormStreamBuilder b;
    b.Signature().Object("TForm1", "Form1");
    b.Name("Columns").Collection();
    // The End belongs to the item, whose properties form a list of their own; the collection stays
    // open for the next item.
    b.Item().Name("Caption").String("A").Name("Width").Int16(80).End();
    b.Item().Name("Caption").String("B").End();
    b.End();
    b.Name("Panels").Collection();
    // The index is written as stored: this is the first item of Panels and still shows 3. Items
    // without an index get no brackets at all.
    b.IndexedItem(3).End();
    // The three Ends close the inner item, the collection Sub and the outer item, in that order.
    // Each collection puts its ">" behind the "end" of its last item, hence two lines that read
    // "end>" at different depths.
    b.Item().Name("Sub").Collection().IndexedItem(0).Name("X").Int8(1).End().End().End();
    b.End();
    b.End().End();
    EXPECT_EQ(Convert(b), Lines({
                              "object Form1: TForm1",
                              "  Columns = <",
                              "    item",
                              "      Caption = 'A'",
                              "      Width = 80",
                              "    end",
                              "    item",
                              "      Caption = 'B'",
                              "    end>",
                              "  Panels = <",
                              "    item [3]",
                              "    end",
                              "    item",
                              "      Sub = <",
                              "        item [0]",
                              "          X = 1",
                              "        end>",
                              "    end>",
                              "end",
                          }));
}

// A string property of the top object: "  Caption = " and the string form.
std::string CaptionText(const FormStreamBuilder& value) {
    // The argument holds just one encoded value, without signature or object, and its bytes are
    // pasted in behind the property name.
    FormStreamBuilder b;
    b.Signature().Object("TForm1", "Form1").Name("Caption");
    b.Bytes(std::string(value.Data().begin(), value.Data().end()));
    b.End().End();
    std::string text = Convert(b);
    std::string head = Lines({"object Form1: TForm1"}) + "  Caption = ";
    // Begins with the CR LF that ends the value, so the returned text has no line end of its own
    // after the last piece.
    std::string tail = Lines({"", "end"});
    // These are EXPECT checks because the ASSERT macros return without a value and cannot be used
    // in a function that returns a string.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // What remains between head and tail is the value alone. A value that wraps therefore starts
    // with the CR LF that follows "Caption = ".
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

std::string LongString(const std::string& s) {
    FormStreamBuilder b;
    b.LString(s);
    return CaptionText(b);
}

TEST(FormStreamToText, LongStringsWrapAfter64Characters) {
    // Sixty-four characters are the longest string that stays on one line; one fewer leaves room
    // for exactly one more character before the cut.
    const std::string a64(64, 'a'), a63(63, 'a');
    std::string codes64;
    // Each "#1" is one character of the string but two of the text, so this line is 128 text
    // characters long and still within the limit.
    for (int i = 0; i < 64; ++i) codes64 += "#1";
    // A string over the limit starts below its property, one level deeper at four blanks, and
    // every piece but the last ends in " +". The limit counts characters, not bytes: 63 letters, a
    // three-byte sequence and "c" are 67 bytes but 65 characters, so the sequence is the 64th and
    // stays whole on the first line. The byte 0xE9 followed by "b" forms no UTF-8 sequence and
    // counts as one. The literal before "c" is split because c is a hexadecimal digit and would
    // otherwise extend the escape.
    struct Case { const char* label; std::string in; std::string text; } cases[] = {
        {"64 characters stay on the property line", a64, "'" + a64 + "'"},
        {"65 start on a new line and are cut", a64 + "b", "\r\n    '" + a64 + "' +\r\n    'b'"},
        {"100 printable", std::string(100, 'x'),
         "\r\n    '" + std::string(64, 'x') + "' +\r\n    '" + std::string(36, 'x') + "'"},
        {"three lines", std::string(130, 'y'),
         "\r\n    '" + std::string(64, 'y') + "' +\r\n    '" + std::string(64, 'y') + "' +\r\n    'yy'"},
        {"cut before a coded character", a64 + "\r\nb", "\r\n    '" + a64 + "' +\r\n    #13#10'b'"},
        {"codes count one character each", std::string(70, '\1'),
         "\r\n    " + codes64 + " +\r\n    #1#1#1#1#1#1"},
        // A UTF-8 character is never parted; a lone high byte is one character.
        {"UTF-8 sequence at the cut", a63 + "\xC3\xA9" + std::string(10, 'b'),
         "\r\n    '" + a63 + "\xC3\xA9' +\r\n    '" + std::string(10, 'b') + "'"},
        {"8-bit byte at the cut", a63 + "\xE9" + std::string(11, 'b'),
         "\r\n    '" + a63 + "\xE9' +\r\n    '" + std::string(11, 'b') + "'"},
        {"three-byte sequence straddling the cut", a63 + "\xE2\x82\xAC" "c",
         "\r\n    '" + a63 + "\xE2\x82\xAC' +\r\n    'c'"},
    };
    for (const auto& c : cases) EXPECT_EQ(LongString(c.in), c.text) << c.label;
}

TEST(FormStreamToText, LongWideStringWrapsByCharacter) {
    FormStreamBuilder b;
    // Seventy characters, of which the last ten lie above 255 and are written as codes: U+0436 is
    // 1078.
    b.WString(std::u16string(60, u'a') + std::u16string(10, u'\u0436'));
    std::string tail;
    for (int i = 0; i < 4; ++i) tail += "#1078";
    // The cut after 64 characters falls within the codes: 60 letters and 4 codes on the first
    // line, the other 6 codes on the second. Counting the text of the codes instead would cut
    // earlier.
    EXPECT_EQ(CaptionText(b), "\r\n    '" + std::string(60, 'a') + "'" + tail + " +\r\n    " + tail + "#1078#1078");
}

TEST(FormStreamToText, BytesAfterTheObjectAreIgnored) {
    FormStreamBuilder b;
    b.Signature().Object("TForm1", "Form1").End().End().Bytes("\x00\xFF junk");
    EXPECT_EQ(Convert(b), Lines({"object Form1: TForm1", "end"}));
}

TEST(FormStreamToText, RejectedStreamsSayWhichAndWhere) {
    // Offsets: "TPF0" 0-3, class name 4-10 ("\6TForm1"), object name 11-16
    // ("\5Form1"), first property name 17-20 ("\3Tag"), its value at 21.
    auto form = [] {
        // Stops right after the property name, so whatever a case appends begins with the value
        // type at offset 21. Each call gives a fresh builder, and no case sees the bytes of
        // another.
        FormStreamBuilder b;
        b.Signature().Object("TForm1", "Form1").Name("Tag");
        return b;
    };
    // In the messages "available" is the size of the whole stream, not what is left: the cut class
    // name starts at offset 5, wants 6 bytes and finds a stream of 8. A value's own data starts
    // one byte after its type, so the cut integer is reported at 22. The wide string claims
    // 0x7FFFFFFF units of two bytes, 4294967294 bytes, a product that a signed 32-bit size could
    // not hold. In the list case the list is at 21 and the small integer takes 22 and 23, which
    // puts the bad type at 24.
    struct Case { const char* label; FormStreamBuilder stream; std::string message; } cases[] = {
        {"empty", FormStreamBuilder(), "Not a form stream: the bytes at offset 0 are not the signature \"TPF0\""},
        {"short signature", FormStreamBuilder().Bytes("TP"),
         "Not a form stream: the bytes at offset 0 are not the signature \"TPF0\""},
        {"wrong signature", FormStreamBuilder().Bytes("TPF1").Object("TForm1", "Form1").End().End(),
         "Not a form stream: the bytes at offset 0 are not the signature \"TPF0\""},
        {"signature only", FormStreamBuilder().Signature(),
         "The form stream ends early: object lies outside the data (offset 4, 1 bytes wanted, 4 available)"},
        {"class name cut", FormStreamBuilder().Signature().Bytes("\6TFo"),
         "The form stream ends early: class name lies outside the data (offset 5, 6 bytes wanted, 8 available)"},
        {"unknown value type", form().Byte(20).End().End(), "Unknown value type 20 at offset 21"},
        {"value type 255", form().Byte(255), "Unknown value type 255 at offset 21"},
        {"unknown type inside a list", form().List().Int8(1).Byte(99).End().End().End(),
         "Unknown value type 99 at offset 24"},
        {"value missing", form(),
         "The form stream ends early: value type lies outside the data (offset 21, 1 bytes wanted, 21 available)"},
        {"integer cut", form().Byte(4).Bytes("\1\2"),
         "The form stream ends early: 32-bit integer lies outside the data (offset 22, 4 bytes wanted, 24 available)"},
        {"extended cut", form().Byte(5).Bytes("12345678"),
         "The form stream ends early: extended value lies outside the data (offset 22, 10 bytes wanted, 30 available)"},
        {"properties never end", form().Int8(1),
         "The form stream ends early: property name lies outside the data (offset 23, 1 bytes wanted, 23 available)"},
        {"children never end", form().Int8(1).End(),
         "The form stream ends early: child object lies outside the data (offset 24, 1 bytes wanted, 24 available)"},
        {"negative long string length", form().Byte(12).Bytes("\xFB\xFF\xFF\xFF"),
         "Negative long string length -5 at offset 22"},
        {"wide string cut", form().Byte(18).Bytes("\xFF\xFF\xFF\x7F" "ab"),
         "The form stream ends early: wide string lies outside the data (offset 26, 4294967294 bytes wanted, 28 "
         "available)"},
        {"position not an integer", FormStreamBuilder().Signature().Byte(0xF2).String("x"),
         "The child position at offset 5 is not an integer (value type 6)"},
        {"collection item without its list", form().Collection().Int8(0).Int8(1),
         "The collection item at offset 24 does not start with a property list (value type 2)"},
    };
    // A stream that is wrongly accepted gives "" here and fails the comparison, since no expected
    // message is empty.
    for (const auto& c : cases) EXPECT_EQ(RejectionOf(c.stream.View()), c.message) << c.label;
}

TEST(FormStreamToText, BinaryCountBeyondTheStreamIsRejected) {
    FormStreamBuilder b;
    // The name takes offsets 17 to 21, the type 22 and the count 23 to 26, so the data would start
    // at 27. The count needs the explicit length of 4 because it contains zero bytes.
    b.Signature().Object("TForm1", "Form1").Name("Data").Byte(10).Bytes(std::string("\x10\x00\x00\x00", 4));
    // Two bytes where the count promises 16 bring the stream to 29 bytes, the size quoted in the
    // message.
    b.Bytes("\xAB\xCD");
    EXPECT_EQ(RejectionOf(b.View()),
              "The form stream ends early: binary data lies outside the data (offset 27, 16 bytes wanted, 29 "
              "available)");
}

TEST(FormStreamToText, NestingIsBounded) {
    // Objects: MaxFormNesting levels convert, one more is refused where it starts.
    auto objects = [](int levels) {
        FormStreamBuilder b;
        b.Signature();
        // Closing the properties at once makes the next object a child of this one, so each round
        // goes one level deeper.
        for (int i = 0; i < levels; ++i) b.Object("T", "").End();
        // Closes the child lists from the inside out, one for each object opened above.
        for (int i = 0; i < levels; ++i) b.End();
        return b;
    };
    std::string text = Convert(objects(MaxFormNesting));
    // The outermost object has no indentation, so the deepest one stands at two blanks for each of
    // the other levels.
    EXPECT_NE(text.find(std::string(2 * (MaxFormNesting - 1), ' ') + "object T\r\n"), std::string::npos);
    // Each object takes 4 bytes before its child: "\1T", the empty name, the end of its properties.
    const std::string tooDeep = "The form stream nests deeper than " + std::to_string(MaxFormNesting) + " levels";
    // The offset is that of the first object beyond the limit: 4 bytes of signature, then 4 for
    // each object that was still accepted.
    EXPECT_EQ(RejectionOf(objects(MaxFormNesting + 1).View()),
              tooDeep + " at offset " + std::to_string(4 + 4 * MaxFormNesting));

    // A hostile stream of list openers is refused at the list that goes too
    // deep, without recursing through the rest.
    FormStreamBuilder lists;
    lists.Signature().Object("T", "").Name("P");
    // The offset of the first list opener, taken before the lists are added.
    std::size_t first = lists.Size();
    lists.Bytes(std::string(1000000, '\1'));
    // The object takes the first level, which leaves MaxFormNesting - 1 for lists. Openers are one
    // byte each, so the first one refused lies that many bytes behind the first.
    EXPECT_EQ(RejectionOf(lists.View()), tooDeep + " at offset " + std::to_string(first + MaxFormNesting - 1));

    // Collections count too.
    FormStreamBuilder collections;
    collections.Signature().Object("T", "");
    // Together with the object these collections exceed the limit by at least one level. None is
    // closed, so without the limit the message would be that the stream ends early.
    for (int i = 0; i < MaxFormNesting; ++i) collections.Name("C").Collection().Item();
    // Only the start of the message is compared, so the offset is left open here.
    EXPECT_EQ(RejectionOf(collections.View()).rfind(tooDeep, 0), 0u);
}

TEST(FormStreamToText, TextSizeIsBounded) {
    // 600,000 one-byte values at the deepest level ask for about 80 MB of
    // text: indentation of 128 blanks, "False" and the line end each.
    FormStreamBuilder b;
    b.Signature().Object("T", "").Name("P");
    // The object is the first level, so these lists reach the deepest one allowed without being
    // refused for nesting.
    b.Bytes(std::string(MaxFormNesting - 1, '\1'));
    // Each byte is a complete False value. A line takes 128 + 5 + 2 = 135 bytes, 81,000,000 in
    // total against a limit of 67,108,864, although the stream itself has only about 600 KB.
    b.Bytes(std::string(600000, '\x08'));
    std::string message = RejectionOf(b.View());
    // The offset is not compared, only the text before it; the limit is reached after roughly
    // 497,000 of the values.
    EXPECT_EQ(message.rfind("The text form grows beyond 64 MiB at offset ", 0), 0u) << message;
}

}  // namespace
}  // namespace trovex
