/*
 * Sets single options from a key and a text, and checks that good values land in the right field
 * while bad ones are refused without a trace. Each case works on a copy of the same loaded
 * settings, so no case depends on another. At the end the file is loaded again to show that such
 * changes stay in memory.
 */
#include <functional>

#include "SettingsFixture.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsFile.h"

namespace trovex {
namespace {

TEST_F(SettingsTest, SetSettingFromTextTakesValuesAsTheFileHoldsThem) {
    const AppSettings loaded = Load();
    // Values follow the rules of the file: keys in any letter case, hexadecimal numbers such as
    // 0x0C07 for 3079, and lists brought into their usual form. The difference lies in bad values,
    // which the file replaces by the start value and which are refused here. KBfrom refuses 1.5
    // although its field can hold fractions.
    struct Case {
        const char* key;
        const char* value;
        std::function<bool(const AppSettings&)> changed;  // nullptr: refused
    } cases[] = {
        {"MaxX", "300", [](const AppSettings& s) { return s.MaxX == 300; }},
        {"maxx", "0x10", [](const AppSettings& s) { return s.MaxX == 16; }},
        {"JPGQuality", "100", [](const AppSettings& s) { return s.JPGQuality == 100; }},
        {"FilMode", "1", [](const AppSettings& s) { return s.FilMode == 1; }},
        {"SrchBMP", "0", [](const AppSettings& s) { return !s.SrchBMP; }},
        {"srchmenu", "TRUE", [](const AppSettings& s) { return s.SrchMenu; }},
        {"Ico2Bmp", "1", [](const AppSettings& s) { return s.Ico2Bmp; }},
        {"bigbmpdir", "/big", [](const AppSettings& s) { return s.BigBMPDir == "/big"; }},
        {"SrchDir", "/a,/b", [](const AppSettings& s) { return s.SrchDir == "/a;/b;"; }},
        {"ExtDefs", "", [](const AppSettings& s) { return s.ExtDefs == kDefaultExtDefs; }},
        {"WebProxy", "", [](const AppSettings& s) { return s.WebProxy.empty(); }},
        {"KBTo", "750", [](const AppSettings& s) { return s.KBTo == 750.0; }},
        {"IcoBmpBG", "0xFF", [](const AppSettings& s) { return s.IcoBmpBG == 255; }},
        {"Server", "news.local", [](const AppSettings& s) { return s.Server == "news.local"; }},
        {"ResLang", "-1", [](const AppSettings& s) { return s.ResLang == -1; }},
        {"reslang", "0x0C07", [](const AppSettings& s) { return s.ResLang == 3079; }},
        // Refused: wrong kind, out of range, no such key, run-time fields.
        {"MaxX", "12abc", nullptr},
        {"JPGQuality", "101", nullptr},
        {"DirMode", "3", nullptr},
        {"ImagerType", "-1", nullptr},
        {"ResLang", "-2", nullptr},
        {"ResLang", "65536", nullptr},
        {"HideWarn", "yes", nullptr},
        {"KBfrom", "1.5", nullptr},
        {"StopFlag", "1", nullptr},
        {"OpenFilter", "x", nullptr},
        {"LastAppVersion", "3.0.0.0", nullptr},
        {"Nonsense", "1", nullptr},
    };
    for (const auto& c : cases) {
        AppSettings s = loaded;
        bool ok = SetSettingFromText(s, c.key, c.value);
        // A case made with nullptr holds an empty function, so this comparison turns the table
        // entry into the expected return value.
        EXPECT_EQ(ok, c.changed != nullptr) << c.key << "=" << c.value;
        if (c.changed) {
            EXPECT_TRUE(c.changed(s)) << c.key << "=" << c.value;
        } else {
            // Compares the whole structure, so a refused value may not leave its own field or any
            // other one altered.
            EXPECT_TRUE(s == loaded) << c.key << "=" << c.value << " changed the settings";
        }
    }
    // Nothing of it reaches the file.
    EXPECT_EQ(Load().MaxX, loaded.MaxX);
}

}  // namespace
}  // namespace trovex
