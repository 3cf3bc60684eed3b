// The options that the file-scanning options dialog saves must come back at
// the next start; each falls back to its start value when its key is
// missing, not a number or out of range.
#include <cstdint>
#include <vector>

#include "SettingsFixture.h"
#include "platform/IniFile.h"
#include "settings/OutputKind.h"
#include "settings/SettingsFields.h"

namespace trovex {
namespace {

using Getter = std::int64_t (*)(const AppSettings&);

// One option with the texts to store for it and the numbers expected back. A key may have several
// rows when more than one valid value is worth a check.
struct Row {
    const char* key;
    Getter get;
    std::int64_t start;
    const char* stored;  // a value other than the start value
    std::int64_t expected;
    // Each of these must give the start value and is not pulled to the nearest limit: a JPGQuality
    // of 101 gives 60, not 100.
    std::vector<const char*> outOfRange;
};

// The lambda captures nothing and so converts to the plain function pointer in Row. Its return
// type widens flags and numbers alike, which lets one table hold fields of different types.
#define FIELD(name) [](const AppSettings& s) -> std::int64_t { return s.name; }

// A flag takes any number other than zero as true, which is why Recycle stored as 5 comes back as
// 1. Where a key has two rows, the later one wins when the rows are applied one after another.
const std::vector<Row> kRows = {
    {"SrchVersion", FIELD(SrchVersion), 1, "0", 0, {}},
    {"SplitIco", FIELD(SplitIco), 1, "0", 0, {}},
    {"SplitGlyph", FIELD(SplitGlyph), 0, "1", 1, {}},
    {"HideWarn", FIELD(HideWarn), 0, "1", 1, {}},
    {"DirMode", FIELD(DirMode), 0, "1", 1, {"3", "-1", "0x7FFFFFFF"}},
    {"DirMode", FIELD(DirMode), 0, "2", 2, {}},
    {"FilMode", FIELD(FilMode), 0, "1", 1, {"2", "-1"}},
    {"Cleanup", FIELD(Cleanup), 0, "1", 1, {}},
    {"Recycle", FIELD(Recycle), 0, "5", 1, {}},
    {"JPGQuality", FIELD(JPGQuality), 60, "0", 0, {"101", "-1", "1000"}},
    {"JPGQuality", FIELD(JPGQuality), 60, "100", 100, {}},
    {"IcoBmpBG", FIELD(IcoBmpBG), 0, "0x00C0C0C0", 0xC0C0C0, {}},
    {"Ico3D", FIELD(Ico3D), 0, "1", 1, {}},
    {"SaveStrID", FIELD(SaveStrID), 0, "1", 1, {}},
    {"SaveFrmText", FIELD(SaveFrmText), 0, "1", 1, {}},
    {"SaveFrmBmp", FIELD(SaveFrmBmp), 0, "1", 1, {}},
    {"SaveFrmJPG", FIELD(SaveFrmJPG), 0, "1", 1, {}},
    {"SaveMnuTxt", FIELD(SaveMnuTxt), 0, "1", 1, {}},
    {"SrchString", FIELD(SrchString), 0, "1", 1, {}},
    {"Ico2Bmp", FIELD(Ico2Bmp), 0, "1", 1, {}},
    {"SrchDisabled", FIELD(SrchDisabled), 0, "1", 1, {}},
    {"ResLang", FIELD(ResLang), 0, "-1", -1, {"-2", "65536", "0x10000"}},
    {"ResLang", FIELD(ResLang), 0, "1033", 1033, {}},
};

#undef FIELD

TEST_F(SettingsTest, DialogOptionsAreReadBackOrStartAtTheirStartValue) {
    // The folder of the fixture is still empty at this point, so each field shows its value for a
    // missing key.
    AppSettings none = Load();
    for (const Row& r : kRows) EXPECT_EQ(r.get(none), r.start) << r.key << " without a file";

    for (const Row& r : kRows) {
        // Only this key in the file: this field changes, every other one
        // keeps its start value.
        AppSettings s = LoadFrom(std::string("[Config]\n") + r.key + "=" + r.stored + "\n");
        EXPECT_EQ(r.get(s), r.expected) << r.key << "=" << r.stored;
        for (const Row& other : kRows) {
            // Rows with the same key read the field that was just changed, so they are left out.
            // The comparison goes through std::string because the keys are plain pointers.
            if (std::string(other.key) != r.key) {
                EXPECT_EQ(other.get(s), other.start) << other.key << " after " << r.key;
            }
        }

        // A word is not accepted even for a flag: "on" leaves SrchVersion at 1 and HideWarn at 0,
        // each at its own start value.
        s = LoadFrom(std::string("[Config]\n") + r.key + "=on\n");
        EXPECT_EQ(r.get(s), r.start) << r.key << " not a number";
        for (const char* bad : r.outOfRange) {
            s = LoadFrom(std::string("[Config]\n") + r.key + "=" + bad + "\n");
            EXPECT_EQ(r.get(s), r.start) << r.key << "=" << bad;
        }
    }
}

TEST_F(SettingsTest, WhatTheOptionsDialogSavesComesBackAtTheNextStart) {
    AppSettings saved = Load();
    // A fixed text, so that the check of the Version key below does not depend on the version of
    // the build.
    saved.ShortVersion = "2.68d";
    // The rows are applied in order, so a repeated key ends with its last value: DirMode 2,
    // JPGQuality 100 and ResLang 1033.
    for (const Row& r : kRows) ASSERT_TRUE(SetSettingFromText(saved, r.key, r.stored)) << r.key;
    // An option still at its start value would pass the final comparison even if it had never been
    // saved.
    for (const Row& r : kRows) ASSERT_NE(r.get(saved), r.start) << r.key;  // every option away from its start
    for (const OutputKindInfo& k : OutputKinds()) {
        saved.*k.Folder = std::string("/opt/out/") + k.Name;
        saved.*k.Flag = !(saved.*k.Flag);
    }
    // Both lists are given in the form that loading produces. Without the last semicolon the
    // search list would come back with one added and no longer equal the saved text.
    saved.SrchDir = "/srv;/data;";
    saved.ExtDefs = "*.DLL;*.X";
    saved.LogFile = true;
    saved.NoDupes = true;
    saved.MaxX = 300;
    // Zero is a value of its own here and must not be taken for a missing key, which would give
    // 32.
    saved.MaxY = 0;
    saved.ShowMsgs = false;
    saved.ScanDFM = true;
    saved.OrgTips = false;
    saved.AutoScroll = false;
    saved.LastDstDir = "/dst";
    saved.WebProxy = "proxy:3128";

    IniFile ini(file);
    WriteScanOptions(saved, ini);
    EXPECT_EQ(ini.ReadString("Config", "Version", ""), "2.68d");

    // Reads the file through a separate IniFile while the first is still open, so the options must
    // already have reached the disk.
    AppSettings loaded = Load();
    // Compares with the saved settings and not with the expected column, since the first of two
    // rows for a key was overwritten by the second.
    for (const Row& r : kRows) EXPECT_EQ(r.get(loaded), r.get(saved)) << r.key;
    for (const OutputKindInfo& k : OutputKinds()) {
        EXPECT_EQ(loaded.*k.Folder, saved.*k.Folder) << k.FolderKey;
        EXPECT_EQ(loaded.*k.Flag, saved.*k.Flag) << k.FlagKey;
    }
    EXPECT_EQ(loaded.SrchDir, saved.SrchDir);
    EXPECT_EQ(loaded.ExtDefs, saved.ExtDefs);
    EXPECT_EQ(loaded.LogFile, saved.LogFile);
    EXPECT_EQ(loaded.NoDupes, saved.NoDupes);
    EXPECT_EQ(loaded.MaxX, saved.MaxX);
    EXPECT_EQ(loaded.MaxY, saved.MaxY);
    EXPECT_EQ(loaded.ShowMsgs, saved.ShowMsgs);
    EXPECT_EQ(loaded.ScanDFM, saved.ScanDFM);
    EXPECT_EQ(loaded.OrgTips, saved.OrgTips);
    EXPECT_EQ(loaded.AutoScroll, saved.AutoScroll);
    EXPECT_EQ(loaded.LastDstDir, saved.LastDstDir);
    EXPECT_EQ(loaded.WebProxy, saved.WebProxy);
}

}  // namespace
}  // namespace trovex
