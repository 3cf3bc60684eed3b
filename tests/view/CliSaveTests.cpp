// trovex-cli save: items of the sample written as the browser's save
// command writes them, checked by reading the files back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Specimo.h"
#include "exeimage/ExeImage.h"
#include "grab/IconToBitmap.h"
#include "platform/Pictures.h"
#include "tests/support/Command.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"
#include "view/ItemContent.h"
#include "view/ItemPath.h"

namespace trovex {
namespace {

// Runs the trovex-cli binary as a child process, lets it write into a temporary folder, and
// compares the exit status, the message and the written bytes with what is expected. Save builds
// the command line; ViewLines turns the tool's own view output into expected rows, and
// ShownPicture reads the same item in-process for expected pixels. Tests on the sample executable
// are joined by tests on tiny ones put together with PeBuilder. Within a test the saves build on
// each other: a later step may read, or collide with, a file that an earlier one wrote.
const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

// Runs trovex-cli save; the answer is its standard error (it writes nothing
// else).
std::string Save(const std::string& file, const std::string& item, const std::string& out, int* status,
                 const std::string& flags = "") {
    // The flags go in unquoted and before the file, so an empty string only leaves an extra blank.
    // Folding standard error into standard output is what lets RunCommand capture the message.
    return test::RunCommand(kCli + " save " + flags + " " + test::ShellQuote(file) + " " + test::ShellQuote(item) + " " +
                                test::ShellQuote(out) + " 2>&1",
                            status);
}

// Gives the rows of an item without the line naming the viewer: "viewer: StringTable", then one
// string row, yields just that row. The output must end with a line feed, because the loop stops
// when start reaches the size.
std::vector<std::string> ViewLines(const std::string& file, const std::string& item) {
    std::string out = test::RunCommand(kCli + " view " + test::ShellQuote(file) + " " + test::ShellQuote(item));
    std::vector<std::string> lines;
    // Empty output yields no rows: find gives npos, npos + 1 wraps to 0, and 0 is not below a size
    // of 0.
    std::size_t start = out.find('\n') + 1;  // past "viewer: ..."
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The last line gets its CR LF too, and an empty list gives an empty text.
std::string CrLfJoined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The view only borrows the bytes. A temporary passed by the caller still lives until the full
// expression ends, so the decoder can read it.
Pixmap Decoded(const std::vector<std::uint8_t>& bytes, Pixmap (*decode)(ByteView)) {
    return decode(ByteView(bytes.data(), bytes.size()));
}

// The picture the browser shows for an item of `file`.
Pixmap ShownPicture(const std::string& file, const std::string& itemPath, ViewerKind kind) {
    tExeImage image(file);
    tExeObjItem* item = FindImageItem(image, itemPath);
    // A fatal gtest assertion needs a function returning void, so a wrong path is reported by
    // throwing.
    if (!item) throw std::runtime_error("no item " + itemPath);
    // The picture is returned by value because the image, and the item found in it, end with this
    // function.
    return ReadItemContent(*item, kind, {}).Picture;
}

// The mean difference of the colour channels of two pictures of one size.
double MeanDifference(const Pixmap& a, const Pixmap& b) {
    // Shifts 0, 8 and 16 pick the three low bytes of a pixel, so the top (alpha) byte is not
    // compared. Two pixels that differ by 6 in a single channel give 6 / (3 * 2) = 1.0. The loop
    // runs over the pixels of a, so b must have at least as many.
    double sum = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            sum += std::abs(int((a.Pixels[i] >> shift) & 0xFF) - int((b.Pixels[i] >> shift) & 0xFF));
    return sum / (3.0 * a.Pixels.size());
}

TEST(CliSave, StringTableAsTextBinaryAndHexDump) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    test::TempDir dir;
    int status = -1;
    Save(specimo, "String/4096", dir / "strings.txt", &status);
    EXPECT_EQ(status, 0);
    std::string text = test::ReadFileText(dir / "strings.txt");
    EXPECT_EQ(text, CrLfJoined(ViewLines(specimo, "String/4096")));
    // The row is also pinned literally, since the comparison with view alone would pass if both
    // commands were wrong in the same way. It is 17 characters and CR LF, hence 19.
    EXPECT_EQ(text.substr(0, 19), "65520,  \"Bitmaps\"\r\n");

    Save(specimo, "String/4096", dir / "strings.bin", &status);
    EXPECT_EQ(status, 0);
    // The block as stored: each string counted in UTF-16 units.
    std::vector<std::uint8_t> raw = test::ReadFileBytes(dir / "strings.bin");
    // The count 7 as a little-endian 16-bit number, then seven letters of two bytes each: 16 bytes
    // in all.
    const std::uint8_t bitmaps[] = {7, 0, 'B', 0, 'i', 0, 't', 0, 'm', 0, 'a', 0, 'p', 0, 's', 0};
    // std::equal reads as many bytes from raw as the expected array has, so a shorter file must
    // end the test here.
    ASSERT_GE(raw.size(), sizeof bitmaps);
    EXPECT_TRUE(std::equal(std::begin(bitmaps), std::end(bitmaps), raw.begin()));

    Save(specimo, "String/4096", dir / "strings.hex", &status);
    EXPECT_EQ(status, 0);
    // The expected dump is made from strings.bin, so the binary save has to come first.
    EXPECT_EQ(test::ReadFileText(dir / "strings.hex"),
              test::RunCommand(kCli + " hexdump " + test::ShellQuote(dir / "strings.bin")));
}

TEST(CliSave, SectionTableAsNameAndVirtualSize) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    test::TempDir dir;
    int status = -1;
    Save(specimo, "EXE Objects/Sections/Object Table", dir / "sections.txt", &status);
    EXPECT_EQ(status, 0);
    std::vector<std::string> expected;
    // The inner find gives the first tab and the outer one the second; the row is cut there.
    // ".text\t00001E84\t00001000..." becomes ".text\t00001E84".
    for (const std::string& row : ViewLines(specimo, "EXE Objects/Sections/Object Table"))
        expected.push_back(row.substr(0, row.find('\t', row.find('\t') + 1)));
    // Without this, a view command that printed nothing would match an empty file.
    ASSERT_FALSE(expected.empty());
    std::string text = test::ReadFileText(dir / "sections.txt");
    EXPECT_EQ(text, CrLfJoined(expected));
    EXPECT_EQ(text.substr(0, 16), ".text\t00001E84\r\n");
}

TEST(CliSave, CursorAsJpegOnAWhiteSheetAndAsCursorFile) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    const std::string item = "Cursor/32762/32 X 32 1 Bit(s)";
    Pixmap cursor = ShownPicture(specimo, item, ViewerKind::Cursor);
    ASSERT_EQ(cursor.Width, 32);
    test::TempDir dir;
    int status = -1;
    // The extension is in upper case here and in lower case for photo.jpg below; both must give a
    // JPEG.
    Save(specimo, item, dir / "drag.JPG", &status);
    EXPECT_EQ(status, 0);
    Pixmap jpeg = Decoded(test::ReadFileBytes(dir / "drag.JPG"), DecodeJpeg);
    ASSERT_EQ(jpeg.Width, 32);
    ASSERT_EQ(jpeg.Height, 32);
    // JPEG is lossy, so the pixels are held to a mean difference below 6 of 255 against the cursor
    // laid on white, not to equality.
    EXPECT_LT(MeanDifference(jpeg, IconToBitmap(cursor, 0xFFFFFF, false)), 6.0);
    // Transparent corners come out white, not black.
    EXPECT_EQ(cursor.At(31, 31) >> 24, 0u);
    // The limit of 230 rather than 255 leaves room for what JPEG loses near the edges of the
    // shape.
    EXPECT_GT(jpeg.At(31, 31) & 0xFF, 230u);

    Save(specimo, item, dir / "drag.CUR", &status);
    EXPECT_EQ(status, 0);
    std::vector<std::uint8_t> cur = test::ReadFileBytes(dir / "drag.CUR");
    ByteView v(cur.data(), cur.size());
    // A cursor file starts with a 6-byte header and one 16-byte directory entry per image, so 22
    // bytes must be there before the fields are read.
    ASSERT_TRUE(v.Contains(0, 22));
    EXPECT_EQ(v.U16(2), 2);  // a cursor file
    EXPECT_EQ(v.U16(4), 1);  // with one image
    // Bytes 14 and 18 of the file are the entry's image size and image offset. The range is
    // checked before it is cut out and decoded.
    ASSERT_TRUE(v.Contains(v.U32(18), v.U32(14)));
    Pixmap back = DecodeIconImage(v.Clip(v.U32(18), v.U32(14)));
    // Unlike the JPEG, the cursor file must give back each pixel exactly, alpha included.
    EXPECT_EQ(back.Pixels, cursor.Pixels);
    // An extra check by an outside program, made only where it is installed.
    if (test::HaveTool("icotool")) {
        std::string listed = test::RunCommand("icotool -l " + test::ShellQuote(dir / "drag.CUR"));
        EXPECT_NE(listed.find("--cursor --index=1 --width=32 --height=32"), std::string::npos) << listed;
    }
}

TEST(CliSave, PicturesAsStoredConvertedOrRefused) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    test::TempDir dir;
    int status = -1;
    // A JPEG resource saved as .JPG is its bytes; as .BMP the decoded picture.
    Save(specimo, "RCData/JPEG1", dir / "photo.jpg", &status);
    EXPECT_EQ(status, 0);
    std::vector<std::uint8_t> jpeg = test::ReadFileBytes(dir / "photo.jpg");
    Pixmap shown = ShownPicture(specimo, "RCData/JPEG1", ViewerKind::Jpeg);
    EXPECT_EQ(Decoded(jpeg, DecodeJpeg).Pixels, shown.Pixels);
    Save(specimo, "RCData/JPEG1", dir / "photo.bmp", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Decoded(test::ReadFileBytes(dir / "photo.bmp"), DecodeBmpFile).Pixels, shown.Pixels);

    // A bitmap saved under another extension is its BMP file, then the notice.
    std::string said = Save(specimo, "Bitmap/BITMAP2", dir / "b.bin", &status);
    // The notice goes to standard error, yet the save counts as done and the status stays 0.
    EXPECT_EQ(status, 0);
    EXPECT_NE(said.find("Some conversion types are just offered by the Trovex"), std::string::npos);
    EXPECT_EQ(Decoded(test::ReadFileBytes(dir / "b.bin"), DecodeBmpFile).Width, 88);
    Save(specimo, "Bitmap/BITMAP2", dir / "b.jpg", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Decoded(test::ReadFileBytes(dir / "b.jpg"), DecodeJpeg).Width, 88);

    // Bytes of no known kind are on the hex page: whatever the extension
    // but .BIN, their dump is written.
    test::PeBuilder pe;
    pe.Add(10u, std::string("BLOB"), test::Bytes{'a', 'b', 'c'});
    std::string file = dir.Write("x.exe", pe.Build());
    Save(file, "RCData/BLOB", dir / "blob.jpg", &status);
    EXPECT_EQ(status, 0);
    // The position, two blanks and three bytes take 5 + 2 + 9 = 16 columns; 46 blanks then bring
    // the characters to column 62.
    EXPECT_EQ(test::ReadFileText(dir / "blob.jpg"), "00000  61 62 63 " + std::string(46, ' ') + "abc\r\n");
    Save(file, "RCData/BLOB", dir / "blob.bin", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::ReadFileText(dir / "blob.bin"), "abc");
}

TEST(CliSave, ClipFramesAtTheClipsOwnSizeReplacedOnlyWithYes) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    test::TempDir dir;
    int status = -1;
    std::string said = Save(specimo, "AVI/VIDEO1", dir / "clip.jpg", &status);
    EXPECT_EQ(status, 0) << said;
    // The positions run from 0 to 50 inclusive, so 50 frames make 51 files.
    EXPECT_NE(said.find("50 Frames, 51 files written"), std::string::npos) << said;
    for (const char* name : {"clip_000.JPG", "clip_050.JPG"}) {
        Pixmap frame = Decoded(test::ReadFileBytes(dir / name), DecodeJpeg);
        EXPECT_EQ(frame.Width, 65);
        EXPECT_EQ(frame.Height, 64);
    }
    // The given name serves only as a pattern: the frames get a number and an upper-case
    // extension, and clip.jpg itself never appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "clip.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "clip_051.JPG"));
    said = Save(specimo, "AVI/VIDEO1", dir / "clip.jpg", &status);
    EXPECT_EQ(status, 1);
    // The frames of the first save are still there, so all 51 names collide: the first is named
    // and the other 50 are counted.
    EXPECT_NE(said.find("clip_000.JPG and 50 more"), std::string::npos) << said;
    Save(specimo, "AVI/VIDEO1", dir / "clip.jpg", &status, "--yes");
    EXPECT_EQ(status, 0);
    // As .AVI the clip is written as stored.
    Save(specimo, "AVI/VIDEO1", dir / "copy.avi", &status);
    EXPECT_EQ(status, 0);
    tExeImage image(specimo);
    EXPECT_EQ(test::ReadFileBytes(dir / "copy.avi"), FindImageItem(image, "AVI/VIDEO1")->FileImage());
}

TEST(CliSave, ADamagedClipSaysWhyAndWritesNoFrames) {
    test::TempDir dir;
    test::PeBuilder pe;
    // A RIFF AVI header over bytes that hold no stream.
    std::string riff = "RIFF";
    // The length 4 is given because the literal holds zero bytes; without it the string would end
    // after the first character.
    riff += std::string("\x40\x00\x00\x00", 4) + "AVI LIST" + std::string(48, '\xEE');
    pe.Add(10u, std::string("CLIP"), test::Bytes(riff.begin(), riff.end()));
    std::string file = dir.Write("x.exe", pe.Build());
    int status = -1;
    std::string said = Save(file, "RCData/CLIP", dir / "clip.bmp", &status);
    EXPECT_EQ(status, 1);
    // The prefix names the command and the file; the reason follows it and is shown if the test
    // fails.
    EXPECT_NE(said.find("save: " + file + ": "), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(dir / "clip_000.BMP"));
}

TEST(CliSave, ExistingFilesNeedYesMissingInputsFail) {
    test::TempDir dir;
    test::PeBuilder pe;
    // The slash is part of the resource's name, so a path must write it as \/ to keep it from
    // separating two levels.
    pe.Add(10u, std::string("A/B"), test::Bytes{'a', 'b', 'c'});
    std::string file = dir.Write("x.exe", pe.Build());
    std::string out = dir.Write("old.bin", "keep me");
    int status = -1;
    std::string said = Save(file, "RCData/A\\/B", out, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("old.bin already exists."), std::string::npos);
    EXPECT_EQ(test::ReadFileText(out), "keep me");
    Save(file, "RCData/A\\/B", out, &status, "--yes");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::ReadFileText(out), "abc");

    Save(file, "RCData/NOSUCH", dir / "n.bin", &status);
    EXPECT_EQ(status, 1);
    // RCData alone names a list, which cannot be saved as an item.
    Save(file, "RCData", dir / "n.bin", &status);
    EXPECT_EQ(status, 1);
    Save(dir / "missing.exe", "RCData/A\\/B", dir / "n.bin", &status);
    EXPECT_EQ(status, 1);
    Save(file, "RCData/A\\/B", dir / "no/such/folder/n.bin", &status);
    EXPECT_EQ(status, 1);
    // One check at the end covers the failed saves above, since those aimed at this folder share
    // the name n.bin.
    EXPECT_FALSE(std::filesystem::exists(dir / "n.bin"));
    // The output argument is left out: a wrong command line answers 2, while a save that fails
    // answers 1.
    test::RunCommand(kCli + " save " + test::ShellQuote(file) + " RCData 2>/dev/null", &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace trovex
