// The version table: rows of the sample, of a real library, and the texts of
// the fixed part.
#include <gtest/gtest.h>

#include <map>

#include "Specimo.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "tests/support/ExeBuilder.h"
#include "view/LanguageNames.h"
#include "view/VersionTable.h"

namespace trovex {
namespace {

// Maps captions to values for lookups where order does not matter. emplace keeps the first row of
// a caption: "Product Version" occurs in the string part and again in the fixed part, and only the
// former survives here. "File Version" and "File version" differ in case and are both kept.
std::map<std::string, std::string> RowsOf(const std::string& path) {
    tExeImage image(path);
    auto info = ReadFileVersionInfo(image);
    EXPECT_TRUE(info.has_value()) << path;
    std::map<std::string, std::string> rows;
    // EXPECT_TRUE records a failure but does not stop, so an absent version must not be
    // dereferenced; the caller then gets an empty map.
    if (info)
        for (const ViewRow& r : VersionRows(*info, "stamp")) rows.emplace(r.Caption, r.Value);
    return rows;
}

TEST(VersionTable, SampleProgram) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    tExeImage image(specimo);
    auto info = ReadFileVersionInfo(image);
    ASSERT_TRUE(info.has_value());
    std::vector<ViewRow> rows = VersionRows(*info, "stamp");
    const std::vector<ViewRow> expected = {
        {"Product Name", "Test application for resource browsing"},
        {"Internal Name", "Trovex"},
        {"File Description", "Trovex Test program"},
        {"Product Version", "1.0.0.0"},
        {"File Version", "1.0.2.1"},
        {"Legal Copyright", "Copyright (C) The Trovex authors"},
        {"Company Name", "The Trovex authors"},
        {"Original Filename", "Specimo.EXE"},
        {"Comments", "Browse this EXE file with Trovex!"},
        {"Language Charset", "English"},
        {"", "------ Fixed file info: ------"},
        {"Debug Build", "-"},
        {"Pre-Release", "-"},
        {"Info inferred", "-"},
        {"Patched version", "-"},
        {"Private Build", "-"},
        {"Special Build", "-"},
        {"Struct.version", "0001.0000"},
        {"File version", "0001.0000.0002.0001"},
        {"Product Version", "0001.0000.0002.0001"},
        {"OS flags", "Unknown with Win32"},
        {"File type", "Application"},
        {"File timestamp", "stamp"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(VersionTable, RealLibrary) {
    std::string dll = test::RealExecutable("/usr/i686-w64-mingw32/lib/libwinpthread-1.dll");
    if (dll.empty()) GTEST_SKIP() << "mingw-w64's libwinpthread is not installed";
    auto rows = RowsOf(dll);
    EXPECT_EQ(rows["File Description"], "POSIX WinThreads for Windows");
    EXPECT_EQ(rows["Language Charset"], "English");
    EXPECT_EQ(rows["File type"], "Dynamic-link library");
    // The small v selects the row of the fixed part, not the "File Version" string.
    EXPECT_EQ(rows["File version"], "0001.0000.0000.0000");
}

// A file without a version resource gives no value at all, rather than an empty tVersionInfo.
TEST(VersionTable, FileWithoutVersionShowsNothing) {
    std::string font = test::RealExecutable("/usr/share/wine/fonts/coure.fon");
    if (font.empty()) GTEST_SKIP() << "Wine's fonts are not installed";
    tExeImage image(font);
    EXPECT_FALSE(ReadFileVersionInfo(image).has_value());
}

TEST(VersionTable, StringsComeFromTheFirstTranslationsBlock) {
    tVersionInfo info;
    // Austrian German with the Latin-1 code page; the block is spelled in
    // lower case, as some resource compilers write it.
    info.Translations = {0x0C0704E4, 0x040904B0};
    // The English block stands first here, yet the German one must win: the first translation
    // decides, not the order of the strings. 0x0C0704E4 becomes the block name 0C0704E4, language
    // in the high half and code page in the low one, and has to match "0c0704e4" regardless of
    // case.
    info.Strings = {{"040904b0", "ProductName", "English name"}, {"0c0704e4", "ProductName", "Deutscher Name"}};
    std::vector<ViewRow> rows = VersionRows(info, "");
    EXPECT_EQ(rows[0], (ViewRow{"Product Name", "Deutscher Name"}));
    EXPECT_EQ(rows[9], (ViewRow{"Language Charset", "German"}));
    // Without a fixed part the table ends there.
    EXPECT_EQ(rows.size(), 10u);

    // With no translation no block is picked, even though two exist. The nine string rows stay
    // with empty values, and the language row is left out.
    tVersionInfo untranslated;
    untranslated.Strings = info.Strings;
    rows = VersionRows(untranslated, "");
    ASSERT_EQ(rows.size(), 9u);
    for (const ViewRow& r : rows) EXPECT_EQ(r.Value, "") << r.Caption;
}

TEST(VersionTable, FixedPartTexts) {
    EXPECT_EQ(VersionText(0x00010002, 0x00030004), "0001.0002.0003.0004");
    EXPECT_EQ(HalvesText(0xABCD0012), "ABCD.0012");
    // The high half names the system, the low half the window layer. The two treat unknown values
    // differently: 0x50004 has an unknown system, which leaves an empty text before " with Win32",
    // while the unknown layer of 0x40009 drops the " with" part too. Zero is a known value and
    // reads "Unknown" in both halves.
    const std::pair<std::uint32_t, const char*> os[] = {
        {0x40004, "NT with Win32"}, {0, "Unknown with Unknown"}, {0x10001, "DOS with Win16"},
        {0x30003, "OS/2 32 with PM 32"}, {0x50004, " with Win32"}, {0x40009, "NT"},
    };
    for (auto [v, text] : os) EXPECT_EQ(OsText(v), text) << std::hex << v;
    // Subtypes matter for drivers (3) and fonts (4) only. One without a name leaves the bare
    // prefix, as 3/99 gives "Device driver:". Type 0 reads "Unknown", but the unassigned type 6
    // gives an empty text.
    const struct {
        std::uint32_t Type, Subtype;
        const char* Text;
    } types[] = {
        {1, 0, "Application"},       {2, 0, "Dynamic-link library"}, {3, 2, "Device driver: keyboard"},
        {3, 99, "Device driver:"},   {4, 3, "Font- true type"},      {4, 0, "Font-"},
        {5, 0, "Virtual device"},    {7, 0, "Static-link library"},  {6, 0, ""},
        {0, 0, "Unknown"},
    };
    for (const auto& t : types) EXPECT_EQ(FileTypeText(t.Type, t.Subtype), t.Text) << t.Type << "/" << t.Subtype;

    tVersionInfo info;
    info.HasFixed = true;
    info.FileFlagsMask = 0x3F & ~0x02;
    // The mask is 0x3D and the flags are 0x23, so 0x21 counts: debug (0x01) and special build
    // (0x20).
    info.FileFlags = 0x01 | 0x02 | 0x20;  // pre-release is masked out
    std::map<std::string, std::string> rows;
    for (const ViewRow& r : VersionRows(info, "")) rows.emplace(r.Caption, r.Value);
    EXPECT_EQ(rows["Debug Build"], "Yes");
    EXPECT_EQ(rows["Pre-Release"], "-");
    EXPECT_EQ(rows["Special Build"], "Yes");
    EXPECT_EQ(rows["Private Build"], "-");
}

// The low ten bits of an id hold the language and the bits above them the country, so 0x0409 and
// 0x0809 are both English. Some languages share those low bits and need the upper ones as well:
// 0x041A, 0x081A and 0x141A are Croatian, Serbian and Bosnian, and the two Sorbian ids differ in
// the same way.
TEST(LanguageNames, LanguageWithoutCountry) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0x0409, "English"},  {0x0809, "English"},          {0x0407, "German"},           {0x0C07, "German"},
        {0x040C, "French"},   {0x0411, "Japanese"},         {0x0804, "Chinese"},          {0x041A, "Croatian"},
        {0x081A, "Serbian"},  {0x141A, "Bosnian"},          {0x042E, "Upper Sorbian"},    {0x082E, "Lower Sorbian"},
        {0x0000, "Language Neutral"}, {0x007F, "Language Neutral"}, {0x03FE, "Unknown language"},
    };
    for (auto [id, name] : cases) EXPECT_EQ(LanguageName(id), name) << std::hex << id;
}

}  // namespace
}  // namespace trovex
