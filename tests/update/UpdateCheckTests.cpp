// The update check against a real web server on 127.0.0.1: the versions it
// compares, the pages and answers it must survive, and what it tells the
// user each time.
#include <gtest/gtest.h>

#include <QSslConfiguration>
#include <QTimer>

#include "UpdateFixture.h"
#include "tests/support/PageServer.h"
#include "update/Check4Updates.h"
#include "update/TWebFileInfo.h"

namespace trovex {
namespace {

using test::PageServer;
using test::RecordingUpdateHost;
using test::UpdatePageHtml;
using test::UpdateSettings;

// The default date is the one the expected "since Mar 07, 2002" text in the first test spells out,
// so the two must change together.
std::string VersionPage(const std::string& version, const std::string& date = "Mar 07, 2002") {
    return UpdatePageHtml({"<META HTTP-EQUIV=\"res_version\" CONTENT=\"" + version + "\">",
                           "<META HTTP-EQUIV=\"res_date\" CONTENT=\"" + date + "\">",
                           "<META HTTP-EQUIV=\"res_name\" CONTENT=\"Trovex\">",
                           "<META HTTP-EQUIV=\"res_url\" CONTENT=\"https://trovex.invalid/trovex.tar.gz\">"});
}

// Adds the closing full stop, so callers pass the message without one, just as LastError holds it.
std::string Exception(const std::string& message) {
    return "Error retrieving update information.\nException: " + message + ".";
}

// The outcome of one check together with the host that recorded its messages and wait windows.
struct Check {
    UpdateOutcome outcome;
    RecordingUpdateHost host;
};

// Takes the caller's info, so a test can look at it afterwards or use it for a second check. The
// waiting count must be back at 0 however the check ended.
Check RunCheck(TWebFileInfo& info, const AppSettings& settings) {
    Check c;
    c.outcome = Check4Updates(info, c.host, settings, test::kRunningVersion);
    EXPECT_EQ(c.host.waiting, 0) << "the wait window stayed up";
    return c;
}

// For tests that need only the outcome and messages: a new info each time means no earlier answer
// is reused.
Check RunCheck(const AppSettings& settings) {
    TWebFileInfo info;
    return RunCheck(info, settings);
}

TEST(UpdateCheck, ComparesThePublishedVersionWithTheRunningOne) {
    PageServer server;
    // The %s is filled in below with the version read from the page.
    const std::string found =
        "Trovex has detected that since Mar 07, 2002,\nVersion %s is available!\n(you are running Version "
        "2.68d).\n\nFeel free to download it from my website whenever you like.";
    const std::string none = "Sorry, but today, no newer version could be found.";
    struct Case {
        const char* name;
        std::string page;
        UpdateOutcome outcome;
    } cases[] = {
        {"newer.htm", VersionPage("2.70.0"), UpdateOutcome::NewerFound},
        {"older.htm", VersionPage("2.67.9"), UpdateOutcome::NoNewer},
        {"build.htm", VersionPage("2.68.4.9"), UpdateOutcome::NoNewer},
        {"major.htm", VersionPage("3"), UpdateOutcome::NewerFound},
        // Lower-case content= carries no value: no version, nothing newer.
        {"lower.htm", UpdatePageHtml({"<META HTTP-EQUIV=\"res_version\" content=\"9.0.0\">"}),
         UpdateOutcome::NoNewer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.AddPage(c.name, c.page);
        // Must be new for each page: an info that already has its answer would not ask the server
        // again.
        TWebFileInfo info;
        Check check = RunCheck(info, UpdateSettings(server.Url("/pages/") + c.name));
        EXPECT_EQ(check.outcome, c.outcome);
        // Both outcomes give exactly one message; only failures add the second one with the
        // advice.
        ASSERT_EQ(check.host.messages.size(), 1u);
        const test::ShownMessage& m = check.host.messages[0];
        if (c.outcome == UpdateOutcome::NewerFound) {
            std::string text = found;
            text.replace(text.find("%s"), 2, info.Product().ProductVersion);
            EXPECT_EQ(m.Title, "Update found!");
            EXPECT_EQ(m.Text, text);
            EXPECT_FALSE(m.Owned);
        } else {
            EXPECT_EQ(m.Kind, UpdateMessageKind::Information);
            EXPECT_EQ(m.Text, none);
        }
        EXPECT_EQ(check.host.waits, 1);
    }
    // One request for each page, so nothing was fetched twice or answered from an earlier pass.
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST(UpdateCheck, ReadsEveryValueOfThePage) {
    PageServer server;
    // A date other than the default shows that the value comes from the page.
    server.AddPage("u.htm", VersionPage("2.70.0", "Dec 24, 2003"));
    TWebFileInfo info;
    Check check = RunCheck(info, UpdateSettings(server.Url("/pages/u.htm")));
    ASSERT_EQ(check.outcome, UpdateOutcome::NewerFound);
    EXPECT_TRUE(info.Active());
    EXPECT_EQ(info.LastError(), "");
    EXPECT_EQ(info.Product().ProductName, "Trovex");
    EXPECT_EQ(info.Product().DownloadURL, "https://trovex.invalid/trovex.tar.gz");
    EXPECT_EQ(info.Product().ProductDateStr, "Dec 24, 2003");
    // The same date text is also checked as a parsed date: "Dec 24, 2003" is year 2003, month 12,
    // day 24.
    EXPECT_EQ(info.ProductDate(), QDate(2003, 12, 24));
}

TEST(UpdateCheck, ASecondCheckInTheSameRunAsksTheServerNoMore) {
    PageServer server;
    server.AddPage("u.htm", VersionPage("2.70.0"));
    TWebFileInfo info;
    AppSettings settings = UpdateSettings(server.Url("/pages/u.htm"));
    Check first = RunCheck(info, settings);
    // The page changes on the server; this run keeps what it read.
    server.AddPage("u.htm", VersionPage("2.60.0"));
    // The same info is passed again. Had it asked the server, 2.60.0 would have given NoNewer.
    Check second = RunCheck(info, settings);
    EXPECT_EQ(second.outcome, UpdateOutcome::NewerFound);
    ASSERT_EQ(second.host.messages.size(), 1u);
    EXPECT_EQ(second.host.messages[0].Text, first.host.messages[0].Text);
    // With nothing to fetch, no wait window is opened.
    EXPECT_EQ(second.host.waits, 0);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(UpdateCheck, AnErrorCodeIsToldWithTheConnectionAdvice) {
    PageServer server;
    TWebFileInfo info;
    Check check = RunCheck(info, UpdateSettings(server.Url("/missing")));
    EXPECT_EQ(check.outcome, UpdateOutcome::Failed);
    ASSERT_EQ(check.host.messages.size(), 2u);
    EXPECT_EQ(check.host.messages[0].Text, "Webserver returned error code #404.");
    EXPECT_EQ(check.host.messages[1].Kind, UpdateMessageKind::Error);
    // rfind with position 0 finds a match only at the very start, so this tests for a prefix and
    // leaves the rest of the text open.
    EXPECT_EQ(check.host.messages[1].Text.rfind(test::kNoUpdateInfoStart, 0), 0u);
    EXPECT_NE(check.host.messages[1].Text.find("configured the \"WebProxy=\" setting in Trovex.INI correctly?"),
              std::string::npos);
    // The message carries the code 404, LastError the server's reason text.
    EXPECT_EQ(info.LastError(), "Not Found");
    EXPECT_FALSE(info.Active());

    // A failed check is no answer: the next one asks again.
    RunCheck(info, UpdateSettings(server.Url("/missing")));
    // Two in all, one for each check.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(UpdateCheck, FollowsHttpRedirectsAndTheRedirectTag) {
    PageServer server;
    server.AddPage("final.htm", VersionPage("2.70.0"));
    // This page's own version, 1.0, is older than the running one, so NewerFound can come only
    // from the page at the end of the chain.
    server.AddPage("redir.htm",
                   UpdatePageHtml({"<META HTTP-EQUIV=\"res_version\" CONTENT=\"1.0\">",
                                   "<META HTTP-EQUIV=\"res_redir\" CONTENT=\"/moved/final.htm\">"}));
    TWebFileInfo info;
    Check check = RunCheck(info, UpdateSettings(server.Url("/pages/redir.htm")));
    EXPECT_EQ(check.outcome, UpdateOutcome::NewerFound);
    // Only the last page's values count.
    EXPECT_EQ(info.Product().ProductVersion, "2.70.0");
    EXPECT_EQ(info.Product().RedirectURL, "");
    // The tag leads to /moved/final.htm, given without a host and so looked up on the same server,
    // and an HTTP redirect leads from there to /pages/final.htm.
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"/pages/redir.htm", "/moved/final.htm", "/pages/final.htm"}));
    // One wait window covers all three requests.
    EXPECT_EQ(check.host.waits, 1);
}

TEST(UpdateCheck, RedirectsThatNeverEndOrLeaveTheWebAreRefused) {
    PageServer server;
    server.AddPage("local.htm", UpdatePageHtml({"<META HTTP-EQUIV=\"res_redir\" CONTENT=\"file:///etc/passwd\">"}));
    // The requests column is a running total, since both cases share the server. /loop costs the
    // first request plus 5 redirects, 6 in all; local.htm adds one and makes 7. Reordering the
    // cases or adding one means recounting.
    struct Case {
        std::string url;
        std::string message;
        std::size_t requests;
    } cases[] = {
        {server.Url("/loop"), "The update page was redirected more than 5 times", 6},
        {server.Url("/pages/local.htm"),
         "The update page was redirected to \"file:///etc/passwd\", which is not a web address", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        TWebFileInfo info;
        Check check = RunCheck(info, UpdateSettings(c.url));
        EXPECT_EQ(check.outcome, UpdateOutcome::Failed);
        ASSERT_EQ(check.host.messages.size(), 2u);
        EXPECT_EQ(check.host.messages[0].Title, "Exception");
        EXPECT_EQ(check.host.messages[0].Text, Exception(c.message));
        EXPECT_EQ(check.host.messages[1].Text.rfind(test::kNoUpdateInfoStart, 0), 0u);
        // LastError has the bare message, without the heading and full stop that the shown text
        // gets.
        EXPECT_EQ(info.LastError(), c.message);
        EXPECT_EQ(server.Requests().size(), c.requests);
    }
}

TEST(UpdateCheck, HostileAndBrokenPagesFailWithAClearMessage) {
    PageServer server;
    server.AddPage("date.htm", VersionPage("2.70.0", "Smarch 13, 2002"));
    // The silent server gets a limit of 1 second to keep the test short. The others get 20, so
    // that their own error comes up before the time runs out.
    struct Case {
        std::string path;
        int timeout;
        std::string message;
    } cases[] = {
        {"/silent", 1, "The server did not answer within 1 second"},
        {"/large", 20, "The update page is larger than 1 MiB"},
        {"/pages/date.htm", 20, "The date \"Smarch 13, 2002\" on the update page cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TWebFileInfo info;
        Check check = RunCheck(info, UpdateSettings(server.Url(c.path), c.timeout));
        EXPECT_EQ(check.outcome, UpdateOutcome::Failed);
        ASSERT_EQ(check.host.messages.size(), 2u);
        EXPECT_EQ(check.host.messages[0].Text, Exception(c.message));
        EXPECT_EQ(check.host.messages[1].Text.rfind(test::kNoUpdateInfoStart, 0), 0u);
        EXPECT_FALSE(info.Active());
        // This holds for date.htm too, although that page has a readable version 2.70.0: one bad
        // value means none of the page is kept.
        EXPECT_EQ(info.Product().ProductVersion, "");
    }
}

TEST(UpdateCheck, CancelInTheWaitWindowEndsTheCheckQuietly) {
    PageServer server;
    TWebFileInfo info;
    // RunCheck makes its own host, but here the onWait hook must be set before the check starts,
    // so Check4Updates is called directly.
    Check check;
    // The cancel call arrives through the event loop 100 ms later, while the check is still
    // waiting for the silent page.
    check.host.onWait = [](std::function<void()> cancel) { QTimer::singleShot(100, cancel); };
    check.outcome = Check4Updates(info, check.host, UpdateSettings(server.Url("/silent")), test::kRunningVersion);
    EXPECT_EQ(check.outcome, UpdateOutcome::Cancelled);
    // Cancelling is not a failure, so neither an error nor the advice is shown.
    EXPECT_TRUE(check.host.messages.empty());
    EXPECT_EQ(check.host.waiting, 0);
    EXPECT_TRUE(info.Cancelled());
}

TEST(UpdateCheck, HttpsToAServerWithASelfSignedCertificateFailsUntilItIsTrusted) {
    PageServer server(PageServer::Scheme::Https);
    server.AddPage("u.htm", VersionPage("2.70.0"));
    TWebFileInfo info;
    Check check = RunCheck(info, UpdateSettings(server.Url("/pages/u.htm")));
    EXPECT_EQ(check.outcome, UpdateOutcome::Failed);
    ASSERT_EQ(check.host.messages.size(), 2u);
    EXPECT_EQ(check.host.messages[0].Title, "Exception");
    EXPECT_NE(check.host.messages[0].Text.find("self-signed"), std::string::npos) << check.host.messages[0].Text;
    EXPECT_EQ(check.host.messages[1].Text.rfind(test::kNoUpdateInfoStart, 0), 0u);
    // The TLS handshake fails before any HTTP request is sent, so the server has no path to
    // record.
    EXPECT_TRUE(server.Requests().empty());

    // Once the certificate is trusted (as a real one would be through the
    // system's authorities), the same server answers over https.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    // A changed copy is installed, and the original is kept to be put back.
    QSslConfiguration trusting = original;
    trusting.addCaCertificates(QString::fromStdString(server.CertificateFile()));
    QSslConfiguration::setDefaultConfiguration(trusting);
    TWebFileInfo trusted;
    Check ok = RunCheck(trusted, UpdateSettings(server.Url("/pages/u.htm")));
    // The default configuration belongs to the whole process. It is restored right after the
    // check, before the expectations, so that later tests do not trust this certificate.
    QSslConfiguration::setDefaultConfiguration(original);
    EXPECT_EQ(ok.outcome, UpdateOutcome::NewerFound);
    // The only request is that of the second check.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/pages/u.htm"});
}

TEST(UpdateCheck, TheRequestGoesThroughTheWebProxy) {
    // The page's host cannot be resolved: only the proxy can answer for it.
    PageServer proxy;
    proxy.AddPage("u.htm", VersionPage("2.70.0"));
    AppSettings settings = UpdateSettings("http://trovex.invalid/pages/u.htm");
    // The page server plays the proxy here, given as host:port.
    settings.WebProxy = "127.0.0.1:" + std::to_string(proxy.Port());
    Check check = RunCheck(settings);
    EXPECT_EQ(check.outcome, UpdateOutcome::NewerFound);
    // A proxy is sent the full address in the request line and not just the path, which shows that
    // the request was made as a proxy request.
    EXPECT_EQ(proxy.Requests(), (std::vector<std::string>{"http://trovex.invalid/pages/u.htm"}));

    // A port that is no port fails before anything is sent.
    settings.WebProxy = "127.0.0.1:http";
    Check bad = RunCheck(settings);
    EXPECT_EQ(bad.outcome, UpdateOutcome::Failed);
    // Only the advice appears here, with no "Exception" message before it.
    ASSERT_EQ(bad.host.messages.size(), 1u);
    EXPECT_EQ(bad.host.messages[0].Text.rfind(test::kNoUpdateInfoStart, 0), 0u);
    // Still the one request from the first check.
    EXPECT_EQ(proxy.Requests().size(), 1u);
}

TEST(UpdateCheck, WithoutAddressOrTagsNothingIsFetched) {
    {
        // Only web addresses are taken.
        Check check = RunCheck(UpdateSettings("ftp://trovex.invalid/updates.htm"));
        ASSERT_EQ(check.host.messages.size(), 2u);
        EXPECT_EQ(check.host.messages[0].Title, "Missing Home URL");
        EXPECT_EQ(check.host.messages[0].Text,
                  "Can not retrieve version information\nbecause no home url was provided.");
        EXPECT_EQ(check.host.messages[1].Text.rfind(test::kNoUpdateInfoStart, 0), 0u);
    }
    {
        TWebFileInfo info;
        // All ten tag names are empty, so there is nothing to look for in a page.
        info.InfoTags = TWfiTags{"", "", "", "", "", "", "", "", "", ""};
        // The address is a proper web address, so the check gets past the home URL test and stops
        // at the tags.
        Check check = RunCheck(info, UpdateSettings("http://127.0.0.1:9/updates.htm"));
        ASSERT_EQ(check.host.messages.size(), 2u);
        EXPECT_EQ(check.host.messages[0].Title, "Missing Tag Information");
        EXPECT_EQ(check.host.messages[0].Text,
                  "Can not retrieve version information\nbecause no tag information was provided.");
        // No wait window means the check stopped before fetching.
        EXPECT_EQ(check.host.waits, 0);
    }
}

}  // namespace
}  // namespace trovex
