// Reading the update page's META lines, its date and its version, without a
// server.
#include <gtest/gtest.h>

#include "update/UpdatePage.h"
#include "update/UpdateVersion.h"

namespace trovex {
namespace {

TEST(UpdatePage, ReadsTagsAsReceivedAndContentOnlyInUpperCase) {
    const char* const page =
        "<html><head>\r\n"
        "<META HTTP-EQUIV=\"res_version\" CONTENT=\"2.69.0\">\r\n"
        // A later line replaces the earlier value.
        "<meta http-equiv=\"res_version\" CONTENT=\"2.70.1\">\n"
        // The tag name is compared as received: letter case counts.
        "<META HTTP-EQUIV=\"RES_NAME\" CONTENT=\"Shouting\">\r"
        // Only upper-case CONTENT= carries a value.
        "<META HTTP-EQUIV=\"res_name\" content=\"Trovex\">\r\n"
        // Values are taken as they stand, entities and all.
        "<META HTTP-EQUIV=\"res_url\" CONTENT=\"http://x.invalid/get?a=1&amp;b=2\">\r\n"
        // No closing quote after the name: no tag at all.
        "<META HTTP-EQUIV=\"res_date\r\n"
        "<META HTTP-EQUIV=\"res_readme\" CONTENT=\"unclosed>\r\n"
        "<META HTTP-EQUIV=\"res_redir\" CONTENT=\"/next.htm\">";
    UpdatePage parsed = UpdatePage::Parse(page, TWfiTags());

    UpdatePage expected;
    expected.ProductVersion = "2.70.1";
    expected.ProductName = "";
    expected.DownloadURL = "http://x.invalid/get?a=1&amp;b=2";
    expected.RedirectURL = "/next.htm";
    EXPECT_EQ(parsed, expected);
}

TEST(UpdatePage, EmptyTagNamesAreNeverLookedFor) {
    TWfiTags tags;
    tags.VersionTag = "";
    tags.AuthorTag = "res_author";
    UpdatePage parsed = UpdatePage::Parse(
        "<META HTTP-EQUIV=\"\" CONTENT=\"9.9\">\n<META HTTP-EQUIV=\"res_author\" CONTENT=\"Ann\">\n", tags);
    EXPECT_EQ(parsed.ProductVersion, "");
    EXPECT_EQ(parsed.ProductAuthor, "Ann");
}

TEST(UpdatePage, DatesReadLikeMar07Comma2002) {
    struct Case {
        const char* text;
        QDate date;  // invalid: unreadable
    } cases[] = {
        {"Mar 07, 2002", QDate(2002, 3, 7)},
        {"dec 7, 1999", QDate(1999, 12, 7)},
        {"September 30, 2010", QDate(2010, 9, 30)},
        {"Feb 30, 2002", QDate()},   // no such day
        {"Foo 07, 2002", QDate()},   // no such month
        {"Mar 07 2002", QDate()},    // no comma
        {"Mar 07, 02", QDate()},     // the last four characters are no year
        {"Mar xx, 2002", QDate()},
        {"Ma", QDate()},
    };
    for (const Case& c : cases) {
        std::optional<QDate> date = ParseDFSDate(c.text);
        if (c.date.isValid()) {
            ASSERT_TRUE(date.has_value()) << c.text;
            EXPECT_EQ(*date, c.date) << c.text;
        } else {
            EXPECT_FALSE(date.has_value()) << c.text;
        }
    }
}

TEST(UpdateVersion, ComparesMajorMinorAndReleaseOnly) {
    struct Case {
        const char* theirs;
        const char* mine;
        bool newer;
    } cases[] = {
        {"2.70.0", "2.68.4.0", true},
        {"2.67.9", "2.68.4.0", false},  // the minor decides; the release is not looked at
        {"2.68.4.9", "2.68.4.0", false},  // the build number never counts
        {"3", "2.68.4.0", true},
        {"2.68.5", "2.68.4.0", true},
        {"2.68", "2.68.4.0", false},      // a missing release reads 0
        {"", "2.68.4.0", false},          // a page without a version
        {"2.x.9", "2.68.4.0", false},     // a part that is no number reads 0
        {"2.68.4", "2.68.4.0", false},
        {"2.68.1", "2.68", false},        // the running version ran out first
    };
    for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.theirs, c.mine), c.newer) << c.theirs << " vs " << c.mine;
}

}  // namespace
}  // namespace trovex
