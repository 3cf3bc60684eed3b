/*
 * Parses the generated tform1.dfm into a tree of objects and checks the properties, texts and
 * pictures found in it. The fixture reads the file afresh for each test, takes the signature and
 * hands the rest to ReadObject, which reads its properties through ReadProperties and ReadValue
 * and then calls itself for the children. The stream gives no overall length for an object, so the
 * readers must consume exactly the bytes of each value, even of those they don't keep. One wrong
 * width would make everything after it misread.
 */
#include <gtest/gtest.h>

#include "SampleMedia.h"

namespace trovex::test {
namespace {

// A reader of compiled forms, just enough to see that the stream is well
// formed from "TPF0" to its last byte and what it says.
struct Value {
    // The tag byte as read from the stream. It decides which of the other fields is filled; the
    // rest stay at their defaults.
    int Type = 0;
    std::int64_t Integer = 0;
    std::string Text;                   // strings and identifiers
    std::vector<std::string> Elements;  // sets
    std::vector<std::uint8_t> Bytes;    // binary data
};

struct Object {
    std::string ClassName, Name;
    std::vector<std::pair<std::string, Value>> Properties;
    std::vector<Object> Children;

    // Returns the first property of that name, or null. The pointer leads into Properties and is
    // good only while that vector is left unchanged.
    const Value* Property(const std::string& name) const {
        for (const auto& [n, v] : Properties)
            if (n == name) return &v;
        return nullptr;
    }
    const Object* Child(const std::string& name) const {
        for (const Object& c : Children)
            if (c.Name == name) return &c;
        return nullptr;
    }
};

constexpr int kMaxDepth = 16;  // the sample nests two levels; more means the reader lost its way

// One length byte and then that many characters, so at most 255. A length of zero gives the empty
// string, which the callers take as the end of a property list or a set.
std::string ShortString(MediaReader& r) {
    ByteView s = r.Take(r.U8("string length"), "string");
    return std::string(s.begin(), s.end());
}

// Declared ahead because ReadValue needs it for collection items, while it needs ReadValue for
// each property.
void ReadProperties(MediaReader& r, std::vector<std::pair<std::string, Value>>& out, int depth);

// Reads one tag and its payload. Lists, collections, floating-point and wide-string values are
// only stepped over, so for them the result holds nothing but the tag.
Value ReadValue(MediaReader& r, int depth) {
    if (depth > kMaxDepth) throw MediaError("values nest too deep");
    Value v;
    v.Type = r.U8("value type");
    switch (v.Type) {
    // These four tags have no payload; the tag is the whole value.
    case 0:
    case 8:
    case 9:
    case 13:
        break;
    case 1:
        while (r.View().Contains(r.Position(), 1) && r.View().U8(r.Position()) != 0) ReadValue(r, depth + 1);
        r.Skip(1, "end of list");
        break;
    case 2:
        v.Integer = r.I8("int8");
        break;
    case 3:
        v.Integer = r.I16("int16");
        break;
    case 4:
        v.Integer = r.I32("int32");
        break;
    case 5:
        r.Skip(10, "extended");
        break;
    case 6:
    case 7:
        v.Text = ShortString(r);
        break;
    case 10: {
        ByteView b = r.Take(r.U32("binary size"), "binary");
        v.Bytes.assign(b.begin(), b.end());
        break;
    }
    case 11:
        // The names follow one another without a count, and an empty name ends the set. An empty
        // set is therefore a tag and a single zero byte.
        for (std::string e = ShortString(r); !e.empty(); e = ShortString(r)) v.Elements.push_back(e);
        break;
    case 12: {
        ByteView s = r.Take(r.U32("long string length"), "long string");
        v.Text.assign(s.begin(), s.end());
        break;
    }
    case 14:
        // A nonzero byte opens each item, whose properties end with an empty name; a zero byte in
        // its place ends the collection.
        while (r.U8("collection item") != 0) {
            std::vector<std::pair<std::string, Value>> item;
            ReadProperties(r, item, depth + 1);
        }
        break;
    case 15:
        r.Skip(4, "single");
        break;
    case 16:
    case 17:
    case 19:
        r.Skip(8, "8-byte value");
        break;
    case 18:
        // The length counts two-byte characters. It is widened before doubling, since a count of
        // 0x80000000 would wrap to 0 in 32 bits.
        r.Skip(std::uint64_t{r.U32("wide string length")} * 2, "wide string");
        break;
    default:
        throw MediaError("unknown value type " + std::to_string(v.Type));
    }
    return v;
}

// Reads name and value pairs up to the empty name, which it consumes too. Order and duplicates are
// kept.
void ReadProperties(MediaReader& r, std::vector<std::pair<std::string, Value>>& out, int depth) {
    for (std::string name = ShortString(r); !name.empty(); name = ShortString(r)) {
        Value v = ReadValue(r, depth);
        out.emplace_back(name, std::move(v));
    }
}

Object ReadObject(MediaReader& r, int depth) {
    if (depth > kMaxDepth) throw MediaError("objects nest too deep");
    Object o;
    // Only looks at the next byte, because without a prefix it is the length of the class name and
    // must still be there for ShortString. At the end of the data 0 stands in, and the reads below
    // meet the end themselves.
    std::uint8_t first = r.View().Contains(r.Position(), 1) ? r.View().U8(r.Position()) : 0;
    // A first byte of 0xF0 or more is a prefix with flags in its low bits, so a class name here
    // has fewer than 240 characters. Flag 2 announces an extra value before the name, which is
    // read and dropped: 0xF2 has it, 0xF1 doesn't.
    if ((first & 0xF0) == 0xF0) {
        r.Skip(1, "prefix");
        if (first & 2) ReadValue(r, depth);
    }
    o.ClassName = ShortString(r);
    o.Name = ShortString(r);
    ReadProperties(r, o.Properties, depth);
    // A child begins with a prefix or a name length, neither of which is zero, so a zero byte can
    // end the list.
    while (r.View().Contains(r.Position(), 1) && r.View().U8(r.Position()) != 0)
        o.Children.push_back(ReadObject(r, depth + 1));
    r.Skip(1, "end of children");
    return o;
}

class SampleForm : public ::testing::Test {
protected:
    void SetUp() override {
        bytes_ = ReadGenerated("tform1.dfm");
        MediaReader r(View(bytes_));
        ByteView signature = r.Take(4, "signature");
        // A fatal failure in SetUp keeps the test body from running, so the tests never look at a
        // form that was only partly read.
        ASSERT_EQ(std::string(signature.begin(), signature.end()), "TPF0");
        form_ = ReadObject(r, 0);
        // Leftover bytes would mean that some value was read with the wrong width or that the form
        // ended too early.
        ASSERT_TRUE(r.AtEnd()) << "bytes after the form: " << r.Remaining();
    }
    std::vector<std::uint8_t> bytes_;
    Object form_;
};

TEST_F(SampleForm, DescribesTheWindowOfTForm1) {
    EXPECT_EQ(form_.ClassName, "TForm1");
    EXPECT_EQ(form_.Name, "Form1");
    ASSERT_TRUE(form_.Property("Caption"));
    EXPECT_EQ(form_.Property("Caption")->Text, "Test program for Trovex");
    EXPECT_EQ(form_.Property("ClientWidth")->Integer, 441);
    EXPECT_EQ(form_.Property("ClientHeight")->Integer, 118);
    EXPECT_EQ(form_.Property("BorderStyle")->Text, "bsDialog");
    // The type is checked as well, since an empty Elements alone would also fit a value that isn't
    // a set.
    EXPECT_EQ(form_.Property("BorderIcons")->Type, 11);
    EXPECT_TRUE(form_.Property("BorderIcons")->Elements.empty());
    // The dotted name is stored as one flat property name; there is no nested Font object to look
    // up.
    EXPECT_EQ(form_.Property("Font.Name")->Text, "Arial");

    const Object* bevel = form_.Child("Bevel1");
    ASSERT_TRUE(bevel);
    EXPECT_EQ(bevel->ClassName, "TBevel");
    EXPECT_EQ(bevel->Property("Width")->Integer, 425);
    EXPECT_EQ(bevel->Property("Height")->Integer, 73);

    const Object* welcome = form_.Child("Label1");
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->Property("Caption")->Text, "Welcome!");
    EXPECT_EQ(welcome->Property("Font.Color")->Text, "clNavy");
    EXPECT_EQ(welcome->Property("Font.Style")->Elements, std::vector<std::string>{"fsBold"});

    const Object* text = form_.Child("Label2");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Property("Caption")->Text,
              "Try out browsing this unspectacular application with Trovex's Browser!\r\n"
              "It contains some \"hidden\" stuff just to demonstrate you what the Grabber does..");

    const Object* button = form_.Child("Button1");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->ClassName, "TButton");
    EXPECT_EQ(button->Property("Caption")->Text, "&OK");
    // A value with tag 9 has no payload, so the tag is all there is to compare.
    EXPECT_EQ(button->Property("Default")->Type, 9);
    EXPECT_EQ(button->Property("Cancel")->Type, 9);
}

// Picture data as image components store it: a class name, then for a
// bitmap its size and a .BMP file, for an icon an .ICO file.
TEST_F(SampleForm, CarriesABitmapAndAnIconPicture) {
    const Object* image1 = form_.Child("Image1");
    ASSERT_TRUE(image1 && image1->Property("Picture.Data"));
    const std::vector<std::uint8_t>& bitmap = image1->Property("Picture.Data")->Bytes;
    // The class name takes 1 + 7 bytes and the size 4, so the .BMP file begins at 12; 14 more
    // bytes are its file header.
    ASSERT_GT(bitmap.size(), 12u + 14);
    EXPECT_EQ(std::string(bitmap.begin(), bitmap.begin() + 8), "\x07TBitmap");
    ByteView bmp = View(bitmap).Clip(12, bitmap.size());
    EXPECT_EQ(View(bitmap).U32(8), bmp.Size());
    EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
    EXPECT_EQ(bmp.U32(2), bmp.Size());

    const Object* image2 = form_.Child("Image2");
    ASSERT_TRUE(image2 && image2->Property("Picture.Data"));
    const std::vector<std::uint8_t>& icon = image2->Property("Picture.Data")->Bytes;
    // The class name takes 1 + 5 bytes and no size follows it, so the .ICO file begins at 6. Its
    // directory header takes 6 bytes and its one entry 16.
    ASSERT_GT(icon.size(), 6u + 6 + 16);
    EXPECT_EQ(std::string(icon.begin(), icon.begin() + 6), "\x05TIcon");
    ByteView ico = View(icon).Clip(6, icon.size());
    EXPECT_EQ(ico.U16(0), 0u);
    EXPECT_EQ(ico.U16(2), 1u);
    ASSERT_EQ(ico.U16(4), 1u);
    // The entry begins at 6 and holds the image's size at 8 and its offset at 12. Their sum is
    // where the image ends.
    EXPECT_EQ(ico.U32(6 + 8) + ico.U32(6 + 12), ico.Size()) << "the icon file ends with its image";
}

}  // namespace
}  // namespace trovex::test
