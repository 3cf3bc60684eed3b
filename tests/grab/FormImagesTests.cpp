// The pictures inside a form's text: glyphs, icon pictures, numbering,
// overwriting and the conversion to JPEG.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "grab/FormImages.h"
#include "grab/GrabStats.h"
#include "platform/ByteWriter.h"
#include "platform/Pictures.h"
#include "platform/Text.h"
#include "tests/support/ExeBuilder.h"

namespace trovex {
namespace {

// Two upper-case digits per byte, so the text is twice as long as the data and a cut at an even
// position never splits a byte.
std::string Hex(const std::vector<std::uint8_t>& b) {
    std::string out;
    for (std::uint8_t c : b) out += Format("%02X", c);
    return out;
}

// A block of the text form: 32 bytes per line, "}" after the last digit.
std::vector<std::string> Block(const std::string& opener, const std::vector<std::uint8_t>& data) {
    std::vector<std::string> lines{"    " + opener};
    std::string hex = Hex(data);
    // 64 digits make 32 bytes: 40 bytes give one line of 64 digits and one of 16. With no data the
    // loop adds nothing and the closing brace lands on the opener's line.
    for (std::size_t i = 0; i < hex.size(); i += 64) lines.push_back("      " + hex.substr(i, 64));
    lines.back() += "}";
    return lines;
}

// Serves both as the content put into a form and as the file expected back from it, so the tests
// can compare whole files.
std::vector<std::uint8_t> BmpFile(int w, int h) {
    Pixmap p(w, h, 0xFF336699);
    return EncodeBmp(p);
}

// A glyph property holds a four-byte length and then a complete BMP file. The extracted file must
// equal BmpFile of the same size, so the length has to be dropped on the way out.
std::vector<std::uint8_t> Glyph(int w, int h) {
    auto bmp = BmpFile(w, h);
    ByteWriter b;
    b.U32(static_cast<std::uint32_t>(bmp.size())).Bytes(ByteView(bmp.data(), bmp.size()));
    return b.Take();
}

// The picture starts with its class name as a counted string (5, "TIcon"), followed directly by a
// complete .ICO file with no length in between. That file is a 6-byte header, one 16-byte
// directory entry and the image, which is why the image offset is 22.
std::vector<std::uint8_t> IconPicture() {
    auto image = test::MakeIconImage(16, 16, 4);
    ByteWriter b;
    b.U8(5).Bytes("TIcon").U16(0).U16(1).U16(1).U8(16).U8(16).U8(16).U8(0).U16(1).U16(4);
    b.U32(static_cast<std::uint32_t>(image.size())).U32(22).Bytes(ByteView(image.data(), image.size()));
    return b.Take();
}

// Two glyphs of different widths with an icon between them. The order matters to the numbering
// test, and the widths tell the glyphs apart once their files no longer carry the component names.
std::vector<std::string> Form() {
    std::vector<std::string> lines{"object Form1: TForm1", "  Caption = 'Glyphs'", "  object SpeedButton1: TSpeedButton"};
    for (auto& l : Block("Glyph.Data = {", Glyph(16, 16))) lines.push_back(l);
    lines.push_back("  end");
    lines.push_back("  object Image1: TImage");
    for (auto& l : Block("Picture.Data = {", IconPicture())) lines.push_back(l);
    lines.push_back("  end");
    lines.push_back("  object SpeedButton2: TSpeedButton");
    for (auto& l : Block("Glyph.Data = {", Glyph(32, 16))) lines.push_back(l);
    lines.push_back("  end");
    lines.push_back("end");
    return lines;
}

TEST(FormImages, GlyphsAndIconsByComponentName) {
    test::EngineFixture f;
    GrabStats stats;
    ASSERT_TRUE(ExtractFormImages(Form(), false, "", f.settings, stats, f.host));
    auto b1 = test::ReadFileBytes(f.settings.BmpDir + "/SpeedButton1.BMP");
    EXPECT_EQ(b1, BmpFile(16, 16));
    EXPECT_EQ(test::ReadFileBytes(f.settings.BmpDir + "/SpeedButton2.BMP"), BmpFile(32, 16));
    auto ico = test::ReadFileBytes(f.settings.IcoDir + "/Image1.ICO");
    // More than the header and its one directory entry, so image data follows. The next check
    // reads the type field, which is 1 for an icon; it only falls at offset 2 if the class name
    // was cut off.
    ASSERT_GT(ico.size(), 22u);
    EXPECT_EQ(ico[2], 1);
    EXPECT_EQ(stats.BitmapsFound, 2u);
    EXPECT_EQ(stats.BitmapsSaved, 2u);
    EXPECT_EQ(stats.IconsFound, 1u);
    EXPECT_EQ(stats.IconsSaved, 1u);
    // The same names again replace the files (no next free name here).
    ASSERT_TRUE(ExtractFormImages(Form(), false, "", f.settings, stats, f.host));
    // Still two files after the second run, so SpeedButton1 and SpeedButton2 were written over and
    // not given new names.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.settings.BmpDir), {}), 2);
}

TEST(FormImages, NumberedAndConvertedToJpeg) {
    test::EngineFixture f;
    f.settings.FilMode = 1;
    f.settings.DirMode = 1;
    GrabStats stats;
    // The glyphs carry on from here as 12 and 13, both in subfolder 1 after their first digit. The
    // icon has a count of its own that starts at zero, so it becomes 1/1.
    stats.BitmapsFound = 11;  // the scan's count so far
    ASSERT_TRUE(ExtractFormImages(Form(), true, "", f.settings, stats, f.host));
    EXPECT_TRUE(std::filesystem::exists(f.settings.BmpDir + "/1/12.JPG"));
    EXPECT_TRUE(std::filesystem::exists(f.settings.BmpDir + "/1/13.JPG"));
    EXPECT_TRUE(std::filesystem::exists(f.settings.IcoDir + "/1/1.JPG"));
    EXPECT_FALSE(std::filesystem::exists(f.settings.BmpDir + "/1/12.BMP"));
    EXPECT_FALSE(std::filesystem::exists(f.settings.IcoDir + "/1/1.ICO"));
    // Three JPEG files are written, but the picture counts are 2.
    EXPECT_EQ(stats.PicturesFound, 2u);
    EXPECT_EQ(stats.PicturesSaved, 2u);
    auto jpeg = test::ReadFileBytes(f.settings.BmpDir + "/1/13.JPG");
    Pixmap p = DecodeJpeg(ByteView(jpeg.data(), jpeg.size()));
    // A width of 32 identifies SpeedButton2's glyph, so the numbers follow the order in the form.
    EXPECT_EQ(p.Width, 32);
}

TEST(FormImages, DamagedBlocksAndUnwritableFolders) {
    test::EngineFixture f;
    GrabStats stats;
    // Malformed digits end the line's conversion; a block that never closes
    // is not counted as saved; hostile component names stay in the folder.
    std::vector<std::string> lines = {"object ../../evil: TImage", "Bitmap = {", "00000000424D0102ZZ0304",
                                      "0506}", "object Open: TImage", "Glyph.Data = {", "424D"};
    ASSERT_TRUE(ExtractFormImages(lines, false, "", f.settings, stats, f.host));
    EXPECT_EQ(test::ReadFileBytes(f.settings.BmpDir + "/.._.._evil.BMP"),
              (std::vector<std::uint8_t>{0x42, 0x4D, 0x01, 0x02, 0x05, 0x06}));
    EXPECT_EQ(stats.BitmapsFound, 2u);
    EXPECT_EQ(stats.BitmapsSaved, 1u);

    f.dir.Write("blocker", std::string("x"));
    f.settings.BmpDir = f.dir / "blocker/bmp";
    // With a file where the parent folder should be, the first glyph fails. The single message
    // names SpeedButton1 although SpeedButton2 could not be written either, so extraction stops at
    // the first failure.
    EXPECT_FALSE(ExtractFormImages(Form(), false, "", f.settings, stats, f.host));
    ASSERT_EQ(f.host.MessageTexts().size(), 1u);
    EXPECT_EQ(f.host.MessageTexts()[0],
              "Error saving " + f.settings.BmpDir + "/SpeedButton1.BMP.\nPlease check your Trovex configuration.");
}

}  // namespace
}  // namespace trovex

#include "tests/support/FormStreamBuilder.h"

namespace trovex {
namespace {

TEST(FormResources, ScanWritesTheFormItsTextAndItsPictures) {
    test::EngineFixture f;
    test::FormStreamBuilder form;
    form.Signature().Object("TForm1", "Form1").Name("Caption").String("Pictures");
    // An empty name ends a property list. The form's own list must be closed this way before its
    // first child object begins.
    form.Name("").Object("TSpeedButton", "SpeedButton1").Name("Glyph.Data").Binary(Glyph(16, 16)).Name("").End();
    form.Object("TSpeedButton", "SpeedButton2").Name("Glyph.Data").Binary(Glyph(24, 24)).Name("").End();
    form.Object("TImage", "Image1").Name("Picture.Data").Binary(IconPicture()).Name("").End();
    form.End().End();
    f.dir.Write("d/app.exe", test::PeBuilder().Add(10u, std::string("TFORM1"), form.Data()).Build());
    // All three switches work together here: the form is saved, turned into text, and its pictures
    // are taken out.
    f.settings.SrchDlg = f.settings.SaveFrmText = f.settings.ScanDFM = true;
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_EQ(test::ReadFileBytes(f.Out("Dialogs", "TFORM1.DFM")), form.Data());
    std::string text = test::ReadFileText(f.Out("Dialogs", "TFORM1.Txt"));
    // The search is pinned to position 0, so this checks how the text begins, including its CR LF
    // line ends.
    EXPECT_EQ(text.rfind("object Form1: TForm1\r\n  Caption = 'Pictures'\r\n", 0), 0u) << text;
    EXPECT_EQ(test::ReadFileBytes(f.settings.BmpDir + "/SpeedButton1.BMP"), BmpFile(16, 16));
    EXPECT_EQ(test::ReadFileBytes(f.settings.BmpDir + "/SpeedButton2.BMP"), BmpFile(24, 24));
    EXPECT_TRUE(std::filesystem::exists(f.settings.IcoDir + "/Image1.ICO"));
    EXPECT_EQ(f.engine.Stats().OthersSaved, 2u);  // the .DFM and its text
    EXPECT_EQ(f.engine.Stats().BitmapsSaved, 2u);
    EXPECT_EQ(f.engine.Stats().IconsSaved, 1u);

    // A stream the converter rejects: the .DFM stays, the item is reported.
    test::FormStreamBuilder bad;
    // 99 stands where the type of the property's value belongs and is no known type, so the
    // conversion to text fails in the middle of the form.
    bad.Signature().Object("TForm1", "Form1").Name("Caption").Byte(99);
    f.dir.Write("e/bad.exe", test::PeBuilder().Add(10u, std::string("TFORM2"), bad.Data()).Build());
    f.engine.ScanDir(f.dir / "e", false);
    EXPECT_TRUE(std::filesystem::exists(f.Out("Dialogs", "TFORM2.DFM")));
    EXPECT_EQ(f.LinesStarting("Error accessing"), std::vector<std::string>{"Error accessing \"TFORM2\" .."});
}

}  // namespace
}  // namespace trovex
