// Output names (prefix, target, next free name, hostile names) and the
// signature table of the embedded-data recognition.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "EngineFixture.h"
#include "grab/EmbeddedSignatures.h"
#include "grab/OutputNaming.h"
#include "settings/AppSettings.h"
#include "tests/support/ExeBuilder.h"

namespace trovex {
namespace {

// Checks output naming at two levels. The first three tests call the naming and signature
// functions directly with tables of inputs and expected results. The later ones build small
// executables, run a real scan over a temporary folder and compare the files, counters and log
// lines it leaves. The scan tests depend on order: settings and planted files must be in place
// before ScanDir runs, and a second scan in the same fixture meets the output of the first.
TEST(OutputNaming, NextFreeName) {
    struct Case {
        // Stands in for the disk: a path counts as taken exactly when it is in this set, so no
        // files are needed.
        std::set<std::string> existing;
        const char* path;
        // A free path comes back unchanged. A taken one counts on from a three or four digit
        // suffix, so ~999 gives ~1000 and ~9999 gives ~10000. Five digits no longer count as a
        // suffix, so ~10000 gets a fresh ~001 appended. A suffix that is not a number is kept and
        // extended, with four digits after ~ABCD and three after ~ABC. Doubled slashes are folded
        // in the new name.
        const char* next;
    } cases[] = {
        {{}, "/o/A.BMP", "/o/A.BMP"},
        {{"/o/A.BMP", "/o/A~001.BMP"}, "/o/A.BMP", "/o/A~002.BMP"},
        {{"/o/A~999.BMP"}, "/o/A~999.BMP", "/o/A~1000.BMP"},
        {{"/o/A~9999.BMP"}, "/o/A~9999.BMP", "/o/A~10000.BMP"},
        {{"/o/A~10000.BMP"}, "/o/A~10000.BMP", "/o/A~10000~001.BMP"},
        {{"/o/a~b.BMP"}, "/o/a~b.BMP", "/o/a~b~001.BMP"},
        {{"/o/X~ABC.BMP"}, "/o/X~ABC.BMP", "/o/X~ABC~001.BMP"},
        {{"/o/X~ABCD.BMP"}, "/o/X~ABCD.BMP", "/o/X~ABCD~0001.BMP"},
        {{"/o/noext"}, "/o/noext", "/o/noext~001"},
        {{"//o//d.x"}, "//o//d.x", "/o/d~001.x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextFreeName(c.path, [&](const std::string& p) { return c.existing.count(p) > 0; }), c.next)
            << c.path;
    }
    int probes = 0;
    std::set<std::string> many;
    // Takes n.x, n~001.x to n~999.x, then n~1000.x to n~1199.x. The i < 1000 test guards the
    // padding: with four digits, 3 - size() would wrap round, being unsigned, and ask for a huge
    // string.
    for (int i = 0; i < 1200; ++i) many.insert(i == 0 ? "/o/n.x" : "/o/n~" + std::string(i < 1000 ? 3 - std::to_string(i).size() : 0, '0') + std::to_string(i) + ".x");
    EXPECT_EQ(NextFreeName("/o/n.x", [&](const std::string& p) { return many.count(p) > 0; }, [&] { ++probes; }),
              "/o/n~1200.x");
    // The callback counts taken names: 1200 are in the way, and the free name that ends the search
    // adds nothing.
    EXPECT_EQ(probes, 1200);
}

TEST(OutputNaming, PrefixAndTarget) {
    AppSettings s;
    const std::string file = "/home/ann/app.exe";
    // With the default DirMode there is no subfolder, and the prefix is empty rather than "/".
    EXPECT_EQ(DestinationPrefix(s, "MAINBMP", 7, file), "");
    s.DirMode = 1;
    // DirMode 1 sorts by the first character, in upper case, so MAINBMP and mainbmp share a
    // folder. A leading dot becomes "_", which keeps "./" from being used as a folder, and a
    // two-byte UTF-8 letter is taken whole instead of being cut after its first byte.
    EXPECT_EQ(DestinationPrefix(s, "MAINBMP", 7, file), "M/");
    EXPECT_EQ(DestinationPrefix(s, "mainbmp", 7, file), "M/");
    EXPECT_EQ(DestinationPrefix(s, "32 X 32 16 Colors", 7, file), "3/");
    EXPECT_EQ(DestinationPrefix(s, ".hidden", 7, file), "_/");
    EXPECT_EQ(DestinationPrefix(s, "\xC3\x9C" "ber", 7, file), "\xC3\x9C/");
    s.FilMode = 1;
    // FilMode 1 names files by number, so the folder follows the number too: 12 goes to "1/", not
    // to "M/" for MAINBMP.
    EXPECT_EQ(DestinationPrefix(s, "MAINBMP", 12, file), "1/");
    EXPECT_EQ(TargetPath(s, "/out/JPG", "1/", "LOGO", 12, ".JPG"), "/out/JPG/1/12.JPG");
    s.DirMode = 2;
    // DirMode 2 repeats the full path of the source file below Drv, with the file name itself as
    // the last folder.
    EXPECT_EQ(DestinationPrefix(s, "x", 1, file), "Drv/home/ann/app.exe/");
    s.FilMode = 0;
    // An extension within the resource name is replaced, not added to, and a folder given with a
    // trailing slash does not produce a double one.
    EXPECT_EQ(TargetPath(s, "/out/BMP/", "", "LOGO.GIF", 1, ".BMP"), "/out/BMP/LOGO.BMP");
    EXPECT_EQ(TargetPath(s, "/out/BMP", "", "100", 1, ".BMP"), "/out/BMP/100.BMP");
    // Names from inside a file never leave their folder.
    EXPECT_EQ(TargetPath(s, "/out", "", "../../etc/passwd", 1, ".Rc"), "/out/.._..Rc");
    // Slashes turn into "_" before the extension is cut at the last dot: "../../etc/passwd"
    // becomes ".._.._etc_passwd", then ".._.", then ".._..Rc". A bare ".." has no slash to
    // replace, so its dots are replaced instead.
    EXPECT_EQ(TargetPath(s, "/out", "", "..", 1, ".Rc"), "/out/__.Rc");
    // The explicit length matters: built from the literal alone, the string would end at the NUL
    // and the test would see just "a".
    EXPECT_EQ(SafeFileName(std::string("a\0b\n", 4)), "a_b_");
}

TEST(EmbeddedSignatures, TableOrderAndSizes) {
// Takes the length from the array, less the closing NUL, so signatures with zero bytes inside them
// are not cut short.
#define S(lit) std::string(lit, sizeof(lit) - 1)
    // Pads with zeros up to size and never shortens. The rows use it to sit on either side of a
    // length limit: a WAVE header is recognised at 13 bytes but not at 12.
    auto bytes = [](std::string head, std::size_t size) {
        head.resize(std::max(head.size(), size), '\0');
        return head;
    };
    struct Case {
        std::string data;
        SignatureKind kind;
        const char* ext;
    } cases[] = {
        {bytes(S("\xFF\xD8\xFF\xE0"), 201), SignatureKind::Jpeg, ".JPG"},
        {bytes(S("\x00\x10JF"), 201), SignatureKind::Jpeg, ".JPG"},
        {bytes(S("\xFF\xD8\xFF\xE0"), 150), SignatureKind::Other, nullptr},
        {bytes(S("RIFF\0\0\0\0AVI "), 17), SignatureKind::Avi, ".AVI"},
        {bytes(S("RIFF\0\0\0\0WAVE"), 13), SignatureKind::Wave, ".WAV"},
        {bytes(S("RIFF\0\0\0\0WAVE"), 12), SignatureKind::Other, nullptr},
        {bytes(S("RIFF\0\0\0\0RMID"), 13), SignatureKind::RiffMidi, ".WAV"},
        {bytes(S("\xFF\xFB\x90\x44"), 301), SignatureKind::Mp3, ".MP3"},
        {bytes(S("\xFF\xF3\x40\xC4"), 301), SignatureKind::Mp3, ".MP3"},
        {bytes(S(".ra\xFD"), 301), SignatureKind::RealAudio, ".RA"},
        {bytes(S("\xD7\xCD\xC6\x9A"), 5), SignatureKind::Metafile, ".WMF"},
        {"TPF0", SignatureKind::Form, ".DFM"},
        {"{\\rtf1", SignatureKind::Rtf, ".RTF"},
        {bytes(S("\x89PNG"), 5), SignatureKind::Png, ".PNG"},
        {"GIF89a...", SignatureKind::Gif, ".GIF"},
        {"GIF87a...", SignatureKind::Other, nullptr},
        {"MSFT\1", SignatureKind::TypeLibrary, ".TLB"},
        {"SLTG\1", SignatureKind::TypeLibrary, ".TLB"},
        {"BM\1", SignatureKind::Bitmap, ".BMP"},
        {"BM", SignatureKind::Other, nullptr},
        {"MZ", SignatureKind::Executable, ".EXE"},
        {"rem hello", SignatureKind::Batch, ".BAT"},
        {"@ECHO OFF", SignatureKind::Batch, ".BAT"},
        {"HKCR\\x", SignatureKind::Registry, ".RegStruct"},
        {"<!DOCTYPE html>", SignatureKind::Html, ".HTM"},
        {"<html>", SignatureKind::Html, ".HTM"},
        {S("\0\0\0\x10moov\0"), SignatureKind::QuickTime, ".MOV"},
        {bytes(S("\x00\x00\x01\xBA\x21\x00\x01\x00"), 8), SignatureKind::Mpeg, ".MPG"},
        {"MSCF", SignatureKind::Cabinet, ".CAB"},
        {"", SignatureKind::Other, nullptr},
    };
    for (const auto& c : cases) {
        const SignatureRow& row = RecogniseEmbedded(ByteView(c.data));
        EXPECT_EQ(row.Kind, c.kind) << c.data.substr(0, 8);
        // Rows of kind Other carry no expected extension, and passing a null expectation here
        // would compare against null.
        if (c.ext) EXPECT_STREQ(row.Extension, c.ext);
    }
#undef S
}

TEST(EmbeddedExtraction, CountersSwitchesNamesAndErrors) {
    test::EngineFixture f;
    // 304 bytes, because the JPEG signature is not accepted on short data; the table above has 150
    // bytes failing and 201 passing.
    std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(300, 'j');
    test::PeBuilder b;
    // Type 10 is raw data, 16 version information and 9 an accelerator table. The type 10 entries
    // cover a name with its own extension, plain unknown bytes, a JPEG and a type library; the
    // entry with a type name tries to climb out of the folder through both type and name.
    b.Add(10u, std::string("INTRO.AVI"), test::Bytes{1, 2, 3})
        .Add(10u, 100u, test::Bytes{4, 5})
        .Add(10u, 101u, test::Bytes(jpeg.begin(), jpeg.end()))
        .Add(10u, 102u, test::Bytes{'M', 'S', 'F', 'T', 0})
        .Add(std::string("../BAD"), std::string("x/../../y"), test::Bytes{9})
        .Add(16u, 1u, test::Bytes{1, 2, 3, 4})
        .Add(9u, 1u, test::Bytes{1, 2, 3, 4});
    f.dir.Write("d/a.exe", b.Build());
    f.settings.SrchRCData = f.settings.SrchJPG = true;
    f.settings.SrchTLB = false;
    f.settings.SrchVersion = false;
    f.engine.ScanDir(f.dir / "d", false);
    // The bytes match no signature, so the extension in the resource name is kept; entry 100 has
    // none and falls back to .Rc.
    EXPECT_TRUE(std::filesystem::exists(f.Out("Other", "INTRO.AVI")));
    EXPECT_TRUE(std::filesystem::exists(f.Out("Other", "100.Rc")));
    EXPECT_TRUE(std::filesystem::exists(f.Out("JPGs", "101.JPG")));
    EXPECT_TRUE(std::filesystem::exists(f.Out("Other", "x_.._..Rc")));
    // Finding and saving are counted apart: with SrchTLB off the library is still found, but not
    // written.
    EXPECT_EQ(f.engine.Stats().LibrariesFound, 1u);
    EXPECT_EQ(f.engine.Stats().LibrariesSaved, 0u);
    EXPECT_EQ(f.engine.Stats().OthersFound, 3u);  // version and accelerators not counted
    EXPECT_EQ(f.engine.Stats().PicturesSaved, 1u);
    // Nothing was written outside the output folders.
    for (auto& e : std::filesystem::recursive_directory_iterator(f.dir.Path())) {
        std::string p = e.path().string();
        // rfind with position 0 is a prefix test. The slash at the end of "out/" keeps a sibling
        // such as "out2" from passing.
        if (e.is_regular_file())
            EXPECT_TRUE(p.rfind(f.dir / "out/", 0) == 0 || p.rfind(f.dir / "d/", 0) == 0 || p == f.ini) << p;
    }
    // Same names again: the next free names; an unwritable folder: the error line.
    f.settings.SrchVersion = true;
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_TRUE(std::filesystem::exists(f.Out("Other", "INTRO~001.AVI")));
    // The counters start afresh with each scan: the same three items again, plus the version and
    // accelerator entries that SrchVersion now lets in.
    EXPECT_EQ(f.engine.Stats().OthersFound, 5u);
    // A folder that cannot be made (a file is in the way): the item is
    // reported and the next one is written.
    f.dir.Write("blocker", std::string("x"));
    f.settings.JPGDir = f.dir / "blocker/jpg";
    f.dir.Write("d2/b.exe", test::PeBuilder()
                                .Add(10u, 7u, test::Bytes(jpeg.begin(), jpeg.end()))
                                .Add(10u, 8u, test::Bytes{1})
                                .Build());
    f.engine.ScanDir(f.dir / "d2", false);
    // Comparing the whole list also proves that the failure is reported once and that entry 8
    // causes no error of its own.
    EXPECT_EQ(f.LinesStarting("Error accessing"), std::vector<std::string>{"Error accessing \"7\" .."});
    EXPECT_TRUE(std::filesystem::exists(f.Out("Other", "8.Rc")));
}

TEST(NamingInAScan, EveryWriterOfNewNamesGoesAroundFilesFromElsewhere) {
    test::EngineFixture f;
    AppSettings& s = f.settings;
    s.SrchMenu = s.SrchDlg = s.SrchFont = s.SrchString = s.SrchRCData = s.SrchJPG = s.SrchBMP = true;
    s.NoDupes = true;
    s.MaxX = s.MaxY = 0;
    struct Kind {
        const char* folder;
        const char* base;
        const char* ext;
    } kinds[] = {{"Menus", "7", ".MNU"},   {"Dialogs", "100", ".DLG"}, {"Fonts", "1", ".TTF"},
                 {"Strings", "2", ".TXT"}, {"Other", "100", ".Rc"},    {"JPGs", "101", ".JPG"},
                 {"Bitmaps", "5", ".BMP"}};
    // Leaves a gap at ~002. The two executables scanned below must fill it first and then step
    // over ~003 to ~004.
    for (const auto& k : kinds)
        for (const char* suffix : {"", "~001", "~003"})
            f.dir.Write(std::string("out/") + k.folder + "/" + k.base + suffix + k.ext, std::string("elsewhere"));
    // The bitmaps are 8 x 8 and 16 x 8. With NoDupes on, equal sizes under one name would count as
    // a duplicate and the second would not be written; the other kinds repeat the same bytes and
    // are still expected twice.
    for (int i = 1; i <= 2; ++i) {
        std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(300, 'j');
        test::PeBuilder b;
        b.Add(4u, 7u, test::MakeMenu({{0x80, 1, "x"}}))
            .Add(5u, 100u, test::Bytes(64, 0x41))
            .Add(8u, 1u, test::Bytes(100, 0x42))
            .Add(6u, 2u, test::MakeStringTable({"", "", "a"}))
            .Add(10u, 100u, test::Bytes{1, 2, 3})
            .Add(10u, 101u, test::Bytes(jpeg.begin(), jpeg.end()))
            .Add(2u, 5u, test::MakeDib(8 * i, 8, 24));
        f.dir.Write("d/" + std::to_string(i) + ".exe", b.Build());
    }
    f.engine.ScanDir(f.dir / "d", false);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.folder);
        std::set<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(f.Out(k.folder))) names.insert(e.path().filename());
        std::set<std::string> expected;
        for (const char* suffix : {"", "~001", "~002", "~003", "~004"})
            expected.insert(std::string(k.base) + suffix + k.ext);
        // Sets make the listing order irrelevant, and comparing them whole catches a surplus file
        // as well as a missing one.
        EXPECT_EQ(names, expected);
        for (const char* suffix : {"", "~001", "~003"})
            EXPECT_EQ(test::ReadFileText(f.Out(k.folder, std::string(k.base) + suffix + k.ext)), "elsewhere");
    }
}

TEST(NamingInAScan, AFileCreatedBehindTheScansBackBetweenTwoWritesIsKept) {
    test::EngineFixture f;
    f.settings.SrchRCData = true;
    for (const char* exe : {"d/a.exe", "d/b.exe"})
        f.dir.Write(exe, test::PeBuilder().Add(10u, 100u, test::Bytes{1, 2, 3}).Build());
    const std::string first = f.Out("Other", "100.Rc"), taken = f.Out("Other", "100~001.Rc");
    // Once the first file is written, someone else takes the name the next
    // one would get.
    f.host.OnPump = [&] {
        if (std::filesystem::exists(first) && !std::filesystem::exists(taken)) f.dir.Write("out/Other/100~001.Rc", "theirs");
    };
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_EQ(test::ReadFileText(taken), "theirs");
    EXPECT_EQ(test::ReadFileBytes(f.Out("Other", "100~002.Rc")), (test::Bytes{1, 2, 3}));
    // The log must not mention 100~001.Rc: a name lost to someone else is not announced, and the
    // line carries the name finally used.
    EXPECT_EQ(f.LinesStarting("writing"),
              (std::vector<std::string>{"writing " + first + " ..", "writing " + f.Out("Other", "100~002.Rc") + " .."}));
}

}  // namespace
}  // namespace trovex
