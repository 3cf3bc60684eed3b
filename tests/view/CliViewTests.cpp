// trovex-cli view and hexdump: the exact text scripts rely on.
#include <gtest/gtest.h>

#include "Specimo.h"
#include "tests/support/Command.h"
#include "tests/support/DialogBuilder.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

// Runs trovex-cli as a script would and compares its standard output and exit status with literal
// text. The helper Cli drops standard error, so a failed command can be checked for printing
// nothing where a script would read. One test covers hexdump, one covers view on the sample
// executable with a case for each viewer, and one uses a built executable for a hex page, a dialog
// and the errors. Status 0 means shown, 1 that the input could not be used, and 2 that an argument
// is missing.
const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

std::string Quote(const std::string& s) { return test::ShellQuote(s); }

std::string Cli(const std::string& args, int* status) { return test::RunCommand(kCli + " " + args + " 2>/dev/null", status); }

TEST(CliHexDump, LinesWithCrLfNothingForAnEmptyFile) {
    test::TempDir dir;
    // The length 19 keeps the zero byte in the string: 13 characters of text, 3 further bytes and
    // "abc". The literal is split after \xFF because a, b and c are hex digits and would be read
    // as part of the escape.
    std::string file = dir.Write("hello.bin", std::string("Hello, world!\0\x01\xFF" "abc", 19));
    int status = -1;
    EXPECT_EQ(Cli("hexdump " + Quote(file), &status),
              "00000  48 65 6C 6C  6F 2C 20 77  6F 72 6C 64  21 00 01 FF     Hello, world!...\r\n"
              "00010  61 62 63 " + std::string(46, ' ') + "abc\r\n");
    EXPECT_EQ(status, 0);
    // An empty file is no error: nothing is printed and the status is 0. Only the missing file
    // below gives 1.
    EXPECT_EQ(Cli("hexdump " + Quote(dir.Write("empty.bin", "")), &status), "");
    EXPECT_EQ(status, 0);
    Cli("hexdump " + Quote(dir / "missing.bin"), &status);
    EXPECT_EQ(status, 1);
}

TEST(CliView, WhatTheBrowserShowsForTheSample) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    const std::pair<const char*, const char*> cases[] = {
        {"Icon/MAINICON/32 X 32 16 Colors", "viewer: Icon\nsize: 32 x 32\n"},
        {"Cursor/32762/32 X 32 1 Bit(s)", "viewer: Cursor\nsize: 32 x 32\n"},
        {"RCData/JPEG1", "viewer: Jpeg\nsize: 800 x 600\n"},
        {"Bitmap/BITMAP2", "viewer: Bitmap\nsize: 88 x 32\n"},
        {"AVI/VIDEO1", "viewer: Avi\n"},
        {"Bitmap", "viewer: List\nBITMAP1\t0010600 (67072)\t10254 (66132)\n"},
        {"String/4096", "viewer: StringTable\n65520,  \"Bitmaps\"\n"},
        {"RCData/TFORM1", "viewer: Form\nobject Form1: TForm1\n  Left = 250\n"},
        {"Version/1", "viewer: Version\nProduct Name\tTest application for resource browsing\n"},
        {"EXE Objects/Headers/DOS Header", "viewer: Header\nMagic number\t$5A4D\n"},
        {"EXE Objects/Sections/Object Table", "viewer: Sections\n.text\t00001E84\t00001000\t00002000\t00000400\t60000060\n"},
    };
    for (auto [item, start] : cases) {
        int status = -1;
        std::string out = Cli("view " + Quote(specimo) + " " + Quote(item), &status);
        EXPECT_EQ(status, 0) << item;
        // Only the start is compared, so each case needs just the first lines of a long output.
        // Output shorter than the expected start fails the comparison instead of throwing.
        EXPECT_EQ(out.substr(0, std::string(start).size()), start) << item;
    }
    int status = -1;
    std::string version = Cli("view " + Quote(specimo) + " Version/1", &status);
    // The line feeds on both sides make the search match a whole line, wherever it stands in the
    // table.
    EXPECT_NE(version.find("\n\t------ Fixed file info: ------\n"), std::string::npos);
    EXPECT_NE(version.find("\nFile version\t0001.0000.0002.0001\n"), std::string::npos);
    EXPECT_NE(version.find("\nLanguage Charset\tEnglish\n"), std::string::npos);
    EXPECT_EQ(Cli("view " + Quote(specimo) + " 'Icon/NOSUCH'", &status), "");
    EXPECT_EQ(status, 1);
}

TEST(CliView, HexDialogsEscapesAndErrors) {
    test::TempDir dir;
    test::PeBuilder pe;
    test::DlgTemplate dialog;
    dialog.Cx = 100;
    dialog.Cy = 50;
    test::DlgItem unknown;
    unknown.Class = std::string("NoSuchClass");
    test::DlgItem ok;
    ok.Text = std::string("OK");
    // One control of a known kind and one of an unknown class, so exactly one must be reported as
    // stripped.
    dialog.Items = {ok, unknown};
    // Type 5 is the standard number for dialogs, which is why the path below reads Dialog/7.
    pe.Add(10u, std::string("A/B"), test::Bytes{'a', 'b', 'c'}).Add(5u, 7u, test::BuildClassicDialog(dialog));
    std::string file = dir.Write("x.exe", pe.Build());
    int status = -1;
    // view ends the dump line with a line feed alone, whereas hexdump writes CR LF.
    EXPECT_EQ(Cli("view " + Quote(file) + " 'RCData/A\\/B'", &status),
              "viewer: Hex\n00000  61 62 63 " + std::string(46, ' ') + "abc\n");
    EXPECT_EQ(status, 0);
    std::string shown = Cli("view " + Quote(file) + " Dialog/7", &status);
    EXPECT_EQ(status, 0);
    // The 53 characters end at "size:", so the dialog's pixel size is left open.
    EXPECT_EQ(shown.substr(0, 53), "viewer: Dialog\n1 control(s) have been stripped.\nsize:");

    // Unescaped, the slash makes three levels, and RCData has no item A.
    Cli("view " + Quote(file) + " RCData/A/B", &status);
    EXPECT_EQ(status, 1);
    Cli("view " + Quote(dir / "missing.exe") + " Version/1", &status);
    EXPECT_EQ(status, 1);
    // A folder in place of the file is refused with 1, like a missing file.
    Cli("view " + Quote(dir.Path()) + " Version/1", &status);
    EXPECT_EQ(status, 1);
    Cli("view " + Quote(file), &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace trovex
