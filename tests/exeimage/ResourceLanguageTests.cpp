// The language a resource is taken in when a file stores it in several, and
// the LANGID of the user's locale.
#include <gtest/gtest.h>

#include <set>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLanguage.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::Bytes;
using test::PeBuilder;
using test::ScopedEnv;
using test::TempDir;

// A bitmap and an icon stored in Arabic, German (Germany), English (US) and
// German (Austria), in that order (the directory sorts by LANGID); each
// language's data is one byte telling which it is.
Bytes FourLanguages() {
    PeBuilder b;
    for (std::uint16_t lang : {0x0401, 0x0407, 0x0409, 0x0C07})
        b.Add(2u, 100u, Bytes{static_cast<std::uint8_t>(lang >> 8), static_cast<std::uint8_t>(lang)}, lang)
            .Add(3u, 1u, Bytes{static_cast<std::uint8_t>(lang >> 8), static_cast<std::uint8_t>(lang), 0}, lang);
    return b.Build();
}

TEST(ResourceLanguage, TheModelTakesThePreferredLanguageThenItsPrimaryThenTheFirst) {
    TempDir dir;
    std::string file = dir.Write("multi.dll", FourLanguages());
    struct Case {
        std::uint16_t preferred;
        std::uint16_t taken;
    };
    const Case cases[] = {
        {0, 0x0401},       // no preference: the first stored, as before
        {0x0C07, 0x0C07},  // exact
        {0x0409, 0x0409},  // exact, in the middle
        {0x0807, 0x0407},  // German (Switzerland) is missing: the first German
        {0x0809, 0x0409},  // English (UK) is missing: the only English
        {0x040C, 0x0401},  // no French at all: the first stored
    };
    for (const Case& c : cases) {
        tExeImage image(file, c.preferred);
        tResourceItem* bmp = dynamic_cast<tResourceItem*>(image.GetResources()->Item(0)->Child(0));
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp->Language(), c.taken) << std::hex << c.preferred;
        ByteView data = bmp->Bytes();
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()),
                  (Bytes{static_cast<std::uint8_t>(c.taken >> 8), static_cast<std::uint8_t>(c.taken)}))
            << std::hex << c.preferred;
        // Position and size follow the same choice (the icon image's data is
        // one byte longer, so a wrong entry would show).
        EXPECT_EQ(bmp->GetSize(), 2);
        ASSERT_NE(image.IconImagesType, nullptr);
        tResourceItem* icon = dynamic_cast<tResourceItem*>(image.IconImagesType->GetList()->Item(0));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Language(), c.taken);
        EXPECT_EQ(icon->Bytes().U8(1), static_cast<std::uint8_t>(c.taken));
    }
}

TEST(ResourceLanguage, ChoosingAmongNoneOrOneStoredLanguage) {
    EXPECT_EQ(ChooseLanguage({}, 0x0409), 0u);
    EXPECT_EQ(ChooseLanguage({0x0411}, 0x0409), 0u);
    // A named entry (no language) never matches, whatever is preferred.
    EXPECT_EQ(ChooseLanguage({kNamedLanguageEntry, 0x07FF}, 0x03FF), 1u);
    EXPECT_EQ(ChooseLanguage({0x0411, kNamedLanguageEntry}, 0xFFFF), 0u);
}

TEST(ResourceLanguage, LangIdOfLocaleNames) {
    struct Case {
        const char* locale;
        std::uint16_t langId;
    };
    const Case cases[] = {
        {"de_AT.UTF-8", 3079}, {"de_AT", 0x0C07},       {"en_US.UTF-8", 1033},     {"en_GB", 0x0809},
        {"de", 0x0407},        {"de_XX", 0x0407},       {"pt", 0x0416},            {"pt_PT.UTF-8", 0x0816},
        {"zh_CN.GB18030", 0x0804}, {"zh_TW.Big5", 0x0404}, {"sr_RS.UTF-8", 0x281A}, {"sr_RS.UTF-8@latin", 0x241A},
        {"no_NO", 0x0414},     {"iw_IL", 0x040D},       {"ca_ES@valencia", 0x0403}, {"C", 0},
        {"C.UTF-8", 0},        {"POSIX", 0},            {"", 0},                   {"xx_YY", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LangIdFromLocale(c.locale), c.langId) << c.locale;
    // The table lists each LANGID once, so a list built from it has no twins.
    std::set<std::uint16_t> seen;
    for (const LocaleLanguage& l : KnownLocaleLanguages()) {
        EXPECT_TRUE(seen.insert(l.LangId).second) << l.Locale;
        EXPECT_EQ(LangIdFromLocale(l.Locale), l.LangId) << l.Locale;
    }
}

TEST(ResourceLanguage, TheSettingAsksForNoneTheDesktopsOrALangId) {
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", std::nullopt);
    ScopedEnv lang("LANG", std::string("de_AT.UTF-8"));
    EXPECT_EQ(PreferredLangId(0), 0);
    EXPECT_EQ(PreferredLangId(-1), 3079);
    EXPECT_EQ(PreferredLangId(1033), 1033);
    EXPECT_EQ(PreferredLangId(0x10000), 0);
    EXPECT_EQ(PreferredLangId(-2), 0);
    {
        ScopedEnv over("LC_MESSAGES", std::string("fr_CA.UTF-8"));
        EXPECT_EQ(PreferredLangId(-1), 0x0C0C);
        ScopedEnv overAll("LC_ALL", std::string("C"));
        EXPECT_EQ(PreferredLangId(-1), 0);
    }
    ScopedEnv none("LANG", std::nullopt);
    EXPECT_EQ(PreferredLangId(-1), 0);
}

}  // namespace
}  // namespace trovex
