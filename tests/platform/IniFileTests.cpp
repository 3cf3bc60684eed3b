/*
 * Exercises settings files through real files on disk: each test writes text, edits it through
 * IniFile and compares the exact bytes. Lookups ignore letter case, and a missing file or key
 * yields the caller's default. A write outside a batch replaces the file at once, while a batch
 * collects edits that its own object can read until they are committed or abandoned. A refused
 * write throws IniWriteError and must leave both the file and later reads unchanged. The last test
 * covers how the program's folder is chosen from the environment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::ReadFileText;
using test::ScopedEnv;
using test::TempDir;
namespace fs = std::filesystem;

// Names in the folder other than `keep`: leftovers of a write.
std::vector<std::string> OtherFiles(const TempDir& dir, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename() != keep) names.push_back(e.path().filename().string());
    return names;
}

TEST(IniFile, ReadsNamesWithoutRegardToCaseAndValuesAsStored) {
    TempDir dir;
    // A file from Windows: byte order mark, CR LF, a comment, keys written
    // by one part of the program in another letter case than another reads.
    std::string path = dir.Write("Trovex.INI",
                                 "\xEF\xBB\xBF[config]\r\n"
                                 "; written by hand\r\n"
                                 "BigBmpDir=/out/big\r\n"
                                 "bigbmpdir=/second/one/is/ignored\r\n"
                                 "WebProxy= proxy:8080 \r\n"
                                 "Empty=\r\n"
                                 "[ NNTP ]\n"
                                 "  KBto = 750\n"
                                 "Group=a=b\n");
    // The byte order mark stands directly before the first section line; unless it is skipped,
    // that line does not start with a bracket and the section is lost.
    IniFile ini(path);
    // When a key occurs twice, the first line wins.
    EXPECT_EQ(ini.ReadString("Config", "BigBMPDir", "d"), "/out/big");
    EXPECT_EQ(ini.ReadString("CONFIG", "webproxy", "d"), " proxy:8080 ");  // a path may end in a blank
    // A key with nothing after the equals sign is present, so the result is the empty text and not
    // the default.
    EXPECT_EQ(ini.ReadString("Config", "Empty", "d"), "");
    // Blanks around section and key names are dropped, but those in the value stay. Reading the
    // same value as an integer tolerates the blank.
    EXPECT_EQ(ini.ReadString("nntp", "KBTo", "d"), " 750");
    EXPECT_EQ(ini.ReadInteger("nntp", "KBTo", 0), 750);
    // The line is split at its first equals sign, so later ones belong to the value.
    EXPECT_EQ(ini.ReadString("NNTP", "Group", "d"), "a=b");
    EXPECT_EQ(ini.ReadString("Config", "; written by hand", "d"), "d");
    EXPECT_EQ(ini.ReadString("NNTP", "BigBmpDir", "d"), "d");
    EXPECT_EQ(ini.ReadString("Other", "BigBmpDir", "d"), "d");
    // Names are listed in the file's own spelling, and a repeated key appears once.
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"config", "NNTP"}));
    EXPECT_EQ(ini.ReadSection("Config"), (std::vector<std::string>{"BigBmpDir", "WebProxy", "Empty"}));

    // Reading treats a missing file as an empty one and must not create it.
    IniFile missing(dir / "none.INI");
    EXPECT_EQ(missing.ReadString("Config", "BmpDir", "/default"), "/default");
    EXPECT_EQ(missing.ReadInteger("Config", "MaxX", 64), 64);
    EXPECT_TRUE(missing.SectionNames().empty());
    EXPECT_FALSE(fs::exists(dir / "none.INI"));
}

TEST(IniFile, IntegersDecimalOrHexElseTheDefault) {
    // Hexadecimal values are taken as 32-bit patterns, so 0xFFFFFFFF reads as -1, while one digit
    // more no longer fits. Decimal values must lie in the signed range. Text that is not wholly a
    // number falls back to 99, a value none of the valid cases yields.
    struct Case { const char* text; std::int32_t expected; } cases[] = {
        {"64", 64}, {"-5", -5}, {"+7", 7}, {" 12 ", 12}, {"0", 0},
        {"0x1F", 31}, {"0XfF", 255}, {"0x00008000", 32768}, {"0xFFFFFFFF", -1},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        // Not numbers: the default.
        {"2147483648", 99}, {"-2147483649", 99}, {"0x100000000", 99}, {"12abc", 99}, {"", 99},
        {"0x", 99}, {"-0x10", 99}, {"1.5", 99}, {"true", 99}, {"-", 99},
    };
    TempDir dir;
    IniFile ini(dir / "t.ini");
    for (const auto& c : cases) {
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.expected) << '"' << c.text << '"';
    }
    ini.WriteString("S", "K", "2");
    // A boolean is read as an integer: any other number than 0, such as 2, is true. Text like
    // "yes" is not a number, so the default decides, as the two calls with opposite defaults show.
    EXPECT_TRUE(ini.ReadBool("S", "K", false));
    ini.WriteString("S", "K", "0");
    EXPECT_FALSE(ini.ReadBool("S", "K", true));
    ini.WriteString("S", "K", "yes");
    EXPECT_TRUE(ini.ReadBool("S", "K", true));
    EXPECT_FALSE(ini.ReadBool("S", "K", false));
}

TEST(IniFile, LongValuesAreCutAt2047Characters) {
    TempDir dir;
    IniFile ini(dir / "t.ini");
    ini.WriteString("S", "Long", std::string(3000, 'a'));
    // The limit applies when reading. Writing keeps the full text, so a rewrite of the file does
    // not shorten long values.
    EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'a'));
    // The whole value stays in the file.
    EXPECT_NE(ReadFileText(ini.Path()).find(std::string(3000, 'a')), std::string::npos);

    // Characters, not bytes: the 2047th character here is two bytes long and
    // is kept whole.
    std::string utf8 = std::string(2046, 'b') + "\xC3\xA9" + "ccc";
    ini.WriteString("S", "Utf8", utf8);
    // 2046 letters and the accented one make 2047 characters in 2048 bytes. A cut at 2047 bytes
    // would leave half of the two-byte character behind.
    EXPECT_EQ(ini.ReadString("S", "Utf8", ""), std::string(2046, 'b') + "\xC3\xA9");
    // This key does not exist, so the text comes from the default, which at exactly 2047
    // characters is returned whole.
    EXPECT_EQ(ini.ReadString("S", "Exact", std::string(2047, 'd')), std::string(2047, 'd'));
}

TEST(IniFile, WritesKeepEveryOtherLineAndTheFilesLineEnds) {
    TempDir dir;
    std::string crlf = dir.Write("crlf.ini",
                                 "; Trovex settings\r\n"
                                 "\r\n"
                                 "[Config]\r\n"
                                 "BmpDir=/a\r\n"
                                 "; keep me\r\n"
                                 "MaxX=1\r\n"
                                 "\r\n"
                                 "; about the news server\r\n"
                                 "[NNTP]\r\n"
                                 "Server=x\r\n");
    IniFile a(crlf);
    // An existing key is changed in place, and the section and key keep the spelling found in the
    // file.
    a.WriteString("config", "bmpdir", "/b");
    // A new key goes directly after the section's last key line. Placed at the very end of the
    // section, it would land behind the comment that introduces [NNTP].
    a.WriteString("Config", "MaxY", "5");
    // An unknown section is added at the end of the file. The key written next still goes into
    // [NNTP], ahead of it.
    a.WriteInteger("Counters", "0_Curr", -3);
    a.WriteBool("NNTP", "Verbose", true);
    EXPECT_EQ(ReadFileText(crlf),
              "; Trovex settings\r\n"
              "\r\n"
              "[Config]\r\n"
              "BmpDir=/b\r\n"
              "; keep me\r\n"
              "MaxX=1\r\n"
              "MaxY=5\r\n"
              "\r\n"
              "; about the news server\r\n"
              "[NNTP]\r\n"
              "Server=x\r\n"
              "Verbose=1\r\n"
              "[Counters]\r\n"
              "0_Curr=-3\r\n");

    // LF stays LF; a last line without a line end gets one when a line
    // follows it.
    std::string lf = dir.Write("lf.ini", "[A]\nx=1");
    IniFile b(lf);
    b.WriteString("A", "y", "2");
    EXPECT_EQ(ReadFileText(lf), "[A]\nx=1\ny=2\n");

    // A file that does not exist yet is created with LF line ends.
    IniFile c(dir / "new.ini");
    c.WriteString("S", "K", "v");
    EXPECT_EQ(ReadFileText(c.Path()), "[S]\nK=v\n");
}

TEST(IniFile, AWriteReplacesTheWholeFileAtOnce) {
    TempDir dir;
    std::string path = dir.Write("Trovex.INI", "[Config]\nMaxX=1\n[Other]\nK=v\n");
    ::chmod(path.c_str(), 0640);
    // A reader that opened the file before the write keeps seeing the old
    // file whole: the new one was written beside it and renamed over it,
    // never written into it.
    std::ifstream before(path, std::ios::binary);
    IniFile ini(path);
    ini.WriteInteger("Config", "MaxX", 2);
    // The old stream is read only now, after the write. The extra parentheses around the first
    // iterator keep the line from being parsed as a function declaration.
    std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, "[Config]\nMaxX=1\n[Other]\nK=v\n");
    EXPECT_EQ(ReadFileText(path), "[Config]\nMaxX=2\n[Other]\nK=v\n");
    // The replacement is a new file, so the mode 0640 has to be carried over to it; otherwise a
    // write could change who may read the settings.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(OtherFiles(dir, "Trovex.INI").empty());
}

TEST(IniFile, ARefusedWriteThrowsAndLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string text = "[Config]\r\nMaxX=1\r\n[Form]\r\nLeft=3\r\n";
    std::string path = dir.Write("Trovex.INI", text);
    ::chmod(path.c_str(), 0444);
    // Renaming over a file needs write permission on the folder, not on the file, so the read-only
    // mode does not stop a replacement by itself and has to be respected explicitly.
    IniFile ini(path);
    // The plus sign converts each lambda to a plain function pointer. Without it the four lambdas
    // would have four different types and could not share one list.
    for (auto write : {+[](IniFile& f) { f.WriteString("Config", "MaxX", "2"); },
                       +[](IniFile& f) { f.WriteString("New", "K", "v"); },
                       +[](IniFile& f) { f.EraseSection("Form"); },
                       +[](IniFile& f) { f.DeleteKey("Config", "MaxX"); }}) {
        try {
            write(ini);
            ADD_FAILURE() << "a read-only file was written";
        } catch (const IniWriteError& e) {
            EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
        }
        EXPECT_EQ(ReadFileText(path), text);
        EXPECT_TRUE(OtherFiles(dir, "Trovex.INI").empty());
        // The failed edit must not linger in the object: reads show the 1 from the file, not the 2
        // that was refused.
        EXPECT_EQ(ini.ReadInteger("Config", "MaxX", 0), 1);
    }

    // A folder that does not exist is not created.
    std::string nowhere = dir / "gone/Trovex.INI";
    IniFile lost(nowhere);
    try {
        lost.WriteBool("Config", "LastSuccess", false);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const IniWriteError& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + nowhere).c_str());
    }
    EXPECT_FALSE(fs::exists(dir / "gone"));

    // Something that is not a file is not replaced.
    fs::create_directory(dir / "folder.ini");
    IniFile folder(dir / "folder.ini");
    // The folder has a valid name for a settings file, but a write must fail and leave it a
    // folder.
    EXPECT_THROW(folder.WriteString("S", "K", "v"), IniWriteError);
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
}

TEST(IniFile, ABatchOfWritesReachesTheFileAsOneReplacement) {
    TempDir dir;
    const std::string text = "[Config]\r\nMaxX=1\r\n; kept\r\n[ExcludeFiles]\r\nCount=2\r\nFile2=/b\r\n";
    std::string path = dir.Write("Trovex.INI", text);
    IniFile ini(path);
    ini.BeginBatch();
    ini.WriteInteger("Config", "MaxX", 2);
    ini.WriteString("Config", "New", "v");
    ini.WriteString("ExcludeFiles", "File1", "/a");
    ini.WriteInteger("ExcludeFiles", "Count", 1);
    // Reads see the batch, the disk does not yet.
    EXPECT_EQ(ini.ReadInteger("Config", "MaxX", 0), 2);
    EXPECT_EQ(ReadFileText(path), text);
    // A second object on the same path reads just what is on disk, so it still sees the old value.
    EXPECT_EQ(IniFile(path).ReadInteger("Config", "MaxX", 0), 1);
    // The batch lands in one step, with the usual placement: New follows the last key of its
    // section, before the comment, and File1 comes after File2 because new keys are appended, not
    // sorted.
    ini.CommitBatch();
    EXPECT_EQ(ReadFileText(path),
              "[Config]\r\nMaxX=2\r\nNew=v\r\n; kept\r\n[ExcludeFiles]\r\nCount=1\r\nFile2=/b\r\nFile1=/a\r\n");
    EXPECT_TRUE(OtherFiles(dir, "Trovex.INI").empty());
    // After the batch every write goes to the disk at once again.
    ini.WriteInteger("Config", "MaxX", 3);
    EXPECT_EQ(IniFile(path).ReadInteger("Config", "MaxX", 0), 3);

    // A refused batch leaves the file whole and ends the batch.
    const std::string before = ReadFileText(path);
    ::chmod(path.c_str(), 0444);
    ini.BeginBatch();
    ini.WriteInteger("Config", "MaxX", 4);
    ini.EraseSection("ExcludeFiles");
    EXPECT_THROW(ini.CommitBatch(), IniWriteError);
    EXPECT_EQ(ReadFileText(path), before);
    EXPECT_TRUE(OtherFiles(dir, "Trovex.INI").empty());
    // The pending 4 is dropped along with the failed commit, so the value on disk, 3, is read
    // again.
    EXPECT_EQ(ini.ReadInteger("Config", "MaxX", 0), 3);
    // This throws at once, which shows that the batch has ended: inside a batch the write would be
    // held back and the error would come from CommitBatch.
    EXPECT_THROW(ini.WriteInteger("Config", "MaxX", 5), IniWriteError);

    // An abandoned batch writes nothing; a batch may create the file.
    ::chmod(path.c_str(), 0644);
    ini.BeginBatch();
    ini.WriteInteger("Config", "MaxX", 6);
    // The file is writable again here, so it stays unchanged because of the abandoned batch and
    // not because of its mode.
    ini.AbandonBatch();
    EXPECT_EQ(ReadFileText(path), before);
    IniFile fresh(dir / "new.ini");
    fresh.BeginBatch();
    fresh.WriteBool("A", "B", true);
    fresh.CommitBatch();
    EXPECT_EQ(ReadFileText(dir / "new.ini"), "[A]\nB=1\n");
}

TEST(IniFile, EraseSectionAndDeleteKey) {
    TempDir dir;
    std::string path = dir.Write("t.ini",
                                 "[Form]\nLeft=1\n; form comment\n"
                                 "[Keep]\nA=1\nB=2\na=3\n"
                                 "[FORM]\nTop=2\n");
    IniFile ini(path);
    // Both sections whose name matches without regard to case are removed, together with the
    // comment inside the first.
    ini.EraseSection("form");
    EXPECT_EQ(ReadFileText(path), "[Keep]\nA=1\nB=2\na=3\n");
    ini.DeleteKey("keep", "A");  // every line of that key goes
    EXPECT_EQ(ReadFileText(path), "[Keep]\nB=2\n");
    // Key matching ignores case too, so A=1 and a=3 are both gone and B is the one pair left.
    EXPECT_EQ(ini.ReadSectionValues("Keep"), (std::vector<std::pair<std::string, std::string>>{{"B", "2"}}));

    // Nothing to erase or delete: no write, no file.
    IniFile none(dir / "none.ini");
    // The file would have to be created to be written, so its absence afterwards proves that no
    // write took place.
    none.EraseSection("Form");
    none.DeleteKey("Keep", "B");
    EXPECT_FALSE(fs::exists(dir / "none.ini"));
}

TEST(IniFile, AValueCannotAddLinesToTheFile) {
    TempDir dir;
    IniFile ini(dir / "t.ini");
    // A folder name on Linux may hold a line break.
    ini.WriteString("Config", "LastDirScanned", "/tmp/x\r\n[Config]\nSrchDir=/");
    // The explicit length keeps the zero byte and what follows it in the string; without it the
    // value would already end at "a".
    ini.WriteString("Config", "Other", std::string("a\0b", 3));
    // A value is cut at the first line break or zero byte, so the text after it cannot become a
    // section or key of its own.
    EXPECT_EQ(ini.ReadString("Config", "LastDirScanned", "d"), "/tmp/x");
    EXPECT_EQ(ini.ReadString("Config", "Other", "d"), "a");
    EXPECT_EQ(ini.ReadString("Config", "SrchDir", "d"), "d");
    EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"Config"});
    // Names are refused instead of cut. An equals sign in a key would move the point where the
    // line is split, a closing bracket would end the section name early, and an empty key could
    // not be looked up.
    EXPECT_THROW(ini.WriteString("Config", "A=B", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("Con]fig", "A", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("Config", "", "v"), std::invalid_argument);
}

TEST(IniFile, ReadsSeeWhatOtherWritersChanged) {
    TempDir dir;
    // Two objects share one path, and the reader must notice changes made after its first read
    // instead of answering from what it remembers.
    IniFile reader(dir / "t.ini");
    IniFile writer(dir / "t.ini");
    EXPECT_EQ(reader.ReadString("S", "K", "none"), "none");
    writer.WriteString("S", "K", "1");
    EXPECT_EQ(reader.ReadString("S", "K", "none"), "1");
    // The file keeps its length when 1 becomes 2, so a check of the size alone would miss this
    // change.
    writer.WriteString("S", "K", "2");
    EXPECT_EQ(reader.ReadString("S", "K", "none"), "2");
    dir.Write("t.ini", "[S]\nK=edited by hand\n");
    EXPECT_EQ(reader.ReadString("S", "K", "none"), "edited by hand");
    fs::remove(dir / "t.ini");
    // Once the file is removed, the remembered value must go as well and the default returns.
    EXPECT_EQ(reader.ReadString("S", "K", "none"), "none");
}

TEST(ProgramFolder, FromTrovexHomeTheExecutableOrTheUsersDataFolder) {
    TempDir dir;
    {
        ScopedEnv home("TROVEX_HOME", dir.Path());
        EXPECT_EQ(ProgramFolder(), dir.Path() + "/");
        // The folder is returned with exactly one trailing slash, whether or not the variable
        // already has one.
        ScopedEnv slash("TROVEX_HOME", dir.Path() + "/");
        EXPECT_EQ(ProgramFolder(), dir.Path() + "/");
    }
    // TROVEX_HOME is consulted first, so it has to be unset before the other choices can be
    // tested.
    ScopedEnv noHome("TROVEX_HOME", std::nullopt);
    ScopedEnv userHome("HOME", dir / "home");
    ScopedEnv data("XDG_DATA_HOME", dir / "data");

    // A build tree or portable copy: beside the executable.
    fs::create_directory(dir / "bin");
    // An existing folder that can be written is used as it is, and the data folder does not come
    // into play.
    EXPECT_EQ(ProgramFolderFor(dir / "bin/"), dir / "bin/");
    EXPECT_EQ(ProgramFolder(), ExecutableFolder());  // the test's own build folder is writable

    // An executable folder that cannot be written: the user's data folder,
    // created on the way.
    EXPECT_EQ(ProgramFolderFor(dir / "missing/"), dir / "data/Trovex/");
    EXPECT_TRUE(fs::is_directory(dir / "data/Trovex"));
    ScopedEnv relative("XDG_DATA_HOME", "relative/data");
    // A relative XDG_DATA_HOME is ignored, since it would depend on the current directory. The
    // choice falls back to .local/share below HOME, and that folder is created too.
    EXPECT_EQ(ProgramFolderFor(dir / "missing/"), dir / "home/.local/share/Trovex/");
    EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/Trovex"));
}

}  // namespace
}  // namespace trovex
