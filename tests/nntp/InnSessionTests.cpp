// Whole sessions against a real news server (INN on loopback).
#include <gtest/gtest.h>

#include <filesystem>

#include "NewsFixture.h"
#include "tests/support/ArticleText.h"
#include "tests/support/InnServer.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;

// A macro because GTEST_SKIP returns from the function it stands in: in a helper it would leave
// just the helper, and the test would go on without a server.
#define REQUIRE_INN(server)                                   \
    if (!(server).Available()) GTEST_SKIP() << (server).Reason()

Lines Headers(const std::string& group, const std::string& subject) {
    return {"From: Ann Poster <ann@example.org>", "Newsgroups: " + group, "Subject: " + subject};
}

// Posts and checks that the server took it.
void Post(InnServer& inn, const std::string& group, const std::string& subject, const Lines& body,
          std::string* id = nullptr) {
    std::string messageId = InnServer::UniqueId("art");
    std::string reply = inn.Post(messageId, Headers(group, subject), body);
    // A failed ASSERT leaves this helper but not the calling test, and `id` then stays as it was.
    ASSERT_EQ(reply.substr(0, 3), "235") << reply;
    if (id) *id = messageId;
}

// Posts nine articles to one group and two to another, cancels three of them, runs one session and
// compares each saved file with the bytes that were posted. The article numbers follow the order
// of posting, and the counters checked at the end depend on it: adding or moving a Post shifts
// them.
TEST(InnSession, WholeSessionSavesEveryAttachmentByteForByte) {
    InnServer inn;
    REQUIRE_INN(inn);
    ASSERT_TRUE(inn.NewGroup("alt.test.one"));
    ASSERT_TRUE(inn.NewGroup("alt.test.two"));
    const std::string jpeg = SmallJpeg();
    // The sample files differ in size, so one saved under another's name can't compare equal.
    const std::string data = SampleBytes(3000, 11);
    const std::string single = SampleBytes(8000, 12);
    const std::string multi = SampleBytes(9000, 13);
    const std::string tab = SampleBytes(1500, 14);
    const std::string other = SampleBytes(2000, 15);
    std::string cancelled, last1, last2;
    Post(inn, "alt.test.one", "cat picture", UuencodedBody(jpeg, "cat.jpg"));
    Post(inn, "alt.test.one", "some data", Base64Body(data, "data.bin"));
    Post(inn, "alt.test.one", "yenc single", YencBody(single, "single.bin"));
    // The 9000 bytes are split at 4500, the end of each range being exclusive. Part 2 follows as
    // article 7 with other articles in between, so the first part has to be kept until the second
    // one turns up.
    Post(inn, "alt.test.one", "multi (1/2)", YencBody(multi, "multi.bin", 1, 2, 0, 4500));
    Post(inn, "alt.test.one", "withdrawn", UuencodedBody(SampleBytes(2000, 16), "withdrawn.gif"), &cancelled);
    Post(inn, "alt.test.one", "left\tright", UuencodedBody(tab, "tab.gif"));
    Post(inn, "alt.test.one", "multi (2/2)", YencBody(multi, "multi.bin", 2, 2, 4500, 9000));
    Post(inn, "alt.test.one", "just talk", {"Hello there.", "Nothing attached."});
    Post(inn, "alt.test.one", "last one", UuencodedBody(SampleBytes(2000, 17), "gone.gif"), &last1);
    Post(inn, "alt.test.two", "other group", UuencodedBody(other, "other.png"));
    Post(inn, "alt.test.two", "last there", UuencodedBody(SampleBytes(2000, 18), "gone2.gif"), &last2);
    // The last article of each group is gone: the scan ends before the
    // group's last number, so the download phase follows at once.
    for (const std::string& id : {cancelled, last1, last2}) ASSERT_TRUE(inn.Cancel(id));

    // The group in the middle does not exist on the server. It must not keep the session from
    // going on to the third one.
    NewsFixture f(inn.Port(), {"alt.test.one", "alt.test.missing", "alt.test.two"});
    NewsSession session(f.settings, f.ini, f.host);
    EXPECT_EQ(session.Run(), NewsSession::Result::Ran);

    std::string one = f.downloads + "alt.test.one/";
    // The list is exact: no leftover of the joined parts, no withdrawn.gif or gone.gif, and
    // nothing for the article without an attachment.
    EXPECT_EQ(FolderEntries(one), (std::vector<std::string>{"cat.jpg", "data.bin", "multi.bin", "single.bin", "tab.gif"}));
    EXPECT_EQ(ReadFileText(one + "cat.jpg"), jpeg);
    EXPECT_EQ(ReadFileText(one + "data.bin"), data);
    EXPECT_EQ(ReadFileText(one + "single.bin"), single);
    EXPECT_EQ(ReadFileText(one + "multi.bin"), multi);
    EXPECT_EQ(ReadFileText(one + "tab.gif"), tab);
    EXPECT_EQ(ReadFileText(f.downloads + "alt.test.two/other.png"), other);
    EXPECT_FALSE(fs::exists(f.downloads + "alt.test.missing"));

    for (const char* line : {"cat.jpg decoded UUdecoded [Status 222]", "data.bin decoded Base64 [Status 222]",
                             "single.bin decoded yEnc [Status 222]", "multi.bin part 1 of 2 [Status 222]",
                             "multi.bin decoded yEnc [Status 222]", "tab.gif decoded UUdecoded [Status 222]",
                             "other.png decoded UUdecoded [Status 222]"})
        EXPECT_TRUE(f.host.SawAction(line)) << line;
    // tab.gif and other.png have picture names as well but hold sample bytes; the real JPEG is the
    // one file previewed.
    ASSERT_EQ(f.host.previews.size(), 1u);
    EXPECT_EQ(f.host.previews[0], one + "cat.jpg");

    // Every listed article was fetched; the lists hold their header row only.
    EXPECT_EQ(ReadFileText(f.downloads + "alt.test.one.Pend"), "Subject:\tSender:\tSize (kb):\tArt.#\r\n");
    EXPECT_FALSE(fs::exists(f.downloads + "alt.test.missing.Pend"));
    // Keys start with the group's index in the settings. Group 0 got nine articles and the ninth
    // was cancelled: Last is still 9, Curr stops at 8, the last one that could be read. Group 2
    // gives 2 and 1 in the same way, and the missing group gets no Curr.
    EXPECT_EQ(f.Grp("0_Last"), "9");
    EXPECT_EQ(f.Grp("0_Curr"), "8");
    EXPECT_EQ(f.Grp("1_Curr"), "<missing>");
    EXPECT_EQ(f.Grp("2_Last"), "2");
    EXPECT_EQ(f.Grp("2_Curr"), "1");
    // The log holds every action line, in order.
    std::string log;
    for (const std::string& a : f.host.actions) log += a + "\n";
    EXPECT_EQ(f.Log(), log);
    // rfind with position 0 tests for a prefix: the error file has to begin with "Session: ".
    EXPECT_EQ(f.Err().rfind("Session: ", 0), 0u);
}

// The pending file separates its cells by tabs, so a tab kept from the subject would push the
// sender and number one cell to the right.
TEST(InnSession, TabInASubjectBecomesABlankInThePendingRow) {
    InnServer inn;
    REQUIRE_INN(inn);
    ASSERT_TRUE(inn.NewGroup("alt.test.tab"));
    // Neither article is cancelled. That is the difference from the session above, where the
    // downloads followed in the same run.
    Post(inn, "alt.test.tab", "left\tright", UuencodedBody(SampleBytes(1500), "t.gif"));
    Post(inn, "alt.test.tab", "second", UuencodedBody(SampleBytes(1500, 2), "u.gif"));
    NewsFixture f(inn.Port(), {"alt.test.tab"});
    NewsSession session(f.settings, f.ini, f.host);
    // The scan reaches the last article: the rows wait for the next session.
    session.Run();
    PendingList list;
    ASSERT_TRUE(list.Load(f.downloads + "alt.test.tab.Pend"));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0).cells[PendingList::Subject], "left right");
    EXPECT_EQ(list.At(0).cells[PendingList::Sender], "Ann Poster <ann@example.org>");
    EXPECT_EQ(list.At(0).cells[PendingList::Number], "1");
    EXPECT_EQ(list.At(1).cells[PendingList::Number], "2");
    // Shows that the rows are really still waiting: the attachment has not been fetched.
    EXPECT_FALSE(fs::exists(f.downloads + "alt.test.tab/t.gif"));
}

TEST(InnSession, TlsWithLoginAndTheServersOwnCertificate) {
    InnServer inn(true);
    REQUIRE_INN(inn);
    // The news server can be up while its TLS side is not, so the port and the reason are checked
    // again after REQUIRE_INN.
    if (inn.TlsPort() == 0 || !inn.Reason().empty()) GTEST_SKIP() << inn.Reason();
    ASSERT_TRUE(inn.NewGroup("alt.test.tls"));
    const std::string file = SampleBytes(4000, 21);
    std::string gone;
    Post(inn, "alt.test.tls", "over tls", YencBody(file, "secure.bin"));
    // Posted just to be cancelled: with the last article gone the download follows in this same
    // session, and secure.bin can be checked after one Run.
    Post(inn, "alt.test.tls", "gone", UuencodedBody(SampleBytes(1000), "gone.gif"), &gone);
    ASSERT_TRUE(inn.Cancel(gone));

    std::string tls = "TLS=1\nName=" + std::string(InnServer::kUser) + "\nPass=" + InnServer::kPassword + "\n";
    NewsFixture f(inn.TlsPort(), {"alt.test.tls"}, tls + "CAFile=" + inn.CaFile() + "\n");
    NewsSession session(f.settings, f.ini, f.host);
    EXPECT_EQ(session.Run(), NewsSession::Result::Ran);
    // A certificate that checks out against CAFile must not lead to a question.
    EXPECT_TRUE(f.host.questions.empty());
    EXPECT_EQ(ReadFileText(f.downloads + "alt.test.tls/secure.bin"), file);

    // Without the certificate the server is not trusted: no connection.
    NewsFixture untrusted(inn.TlsPort(), {"alt.test.tls"}, tls);
    // Same login and port, but no CAFile line. The host would say yes to any question, so the
    // refusal can't come from a declined prompt.
    NewsSession refused(untrusted.settings, untrusted.ini, untrusted.host);
    EXPECT_EQ(refused.Run(), NewsSession::Result::NoConnection);
}

}  // namespace
}  // namespace trovex::test
