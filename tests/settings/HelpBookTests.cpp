// The help book tells a new user what a scan does before any option is
// touched: its statements of the defaults are checked against the defaults
// the program really starts with.
#include <regex>
#include <set>

#include "SettingsFixture.h"
#include "platform/Text.h"
#include "settings/OutputKind.h"
#include "settings/SettingsKeys.h"

namespace trovex {
namespace {

// The keys named in <code> inside the list of the given class.
std::set<std::string> KeysListed(const std::string& page, const std::string& listClass) {
    std::size_t start = page.find("<ul class=\"" + listClass + "\">");
    std::size_t end = page.find("</ul>", start);
    EXPECT_NE(start, std::string::npos) << listClass;
    std::set<std::string> keys;
    if (start == std::string::npos) return keys;
    std::string list = page.substr(start, end - start);
    std::regex code("<li><code>([A-Za-z0-9]+)</code>");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), code); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1]);
    return keys;
}

TEST_F(SettingsTest, TheHelpBookStatesTheRealDefaults) {
    std::string page = test::ReadFileText(std::string(TROVEX_SOURCE_DIR) + "/help/index.html");
    AppSettings s = Load();
    std::set<std::string> on = KeysListed(page, "kinds-on"), off = KeysListed(page, "kinds-off");
    // Every kind on the first page, in the list its default puts it in.
    std::set<std::string> expectedOn, expectedOff;
    for (const OutputKindInfo& k : OutputKinds()) (s.*k.Flag ? expectedOn : expectedOff).insert(k.FlagKey);
    (s.ScanDFM ? expectedOn : expectedOff).insert(key::ScanDFM);
    EXPECT_EQ(on, expectedOn);
    EXPECT_EQ(off, expectedOff);
    // The big-bitmap limit, wherever the book gives it.
    std::string limit = Format("%d by %d", s.MaxX, s.MaxY);
    EXPECT_NE(page.find("(default " + limit), std::string::npos) << limit;
    EXPECT_NE(page.find("larger than " + limit + " pixels"), std::string::npos) << limit;
    std::regex anyLimit("(\\d+) by (\\d+)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), anyLimit); it != std::sregex_iterator(); ++it)
        EXPECT_EQ((*it).str(), limit);
}

}  // namespace
}  // namespace trovex
