// The session against a scripted server: the replies and failures a real
// server will not produce on demand.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <QElapsedTimer>

#include <atomic>
#include <filesystem>

#include "NewsFixture.h"
#include "tests/support/ArticleText.h"
#include "tests/support/ScriptedNntpServer.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;
using Reply = ScriptedNntpServer::Reply;

// A header reply for article `n` of `lines` lines.
std::string Head(int n, int lines, const std::string& subject = "a picture") {
    // The id follows from the number alone, in the same form Body uses, so the two replies for one
    // article agree: n = 7 gives "<a7@scripted>" in the status line and in the Message-ID header.
    std::string id = "<a" + std::to_string(n) + "@scripted>";
    return ScriptedNntpServer::Multi("221 " + std::to_string(n) + " " + id + " head",
                                     {"From: ann@example.org", "Subject: " + subject, "Message-ID: " + id,
                                      "Lines: " + std::to_string(lines)});
}

// Uses the id that Head gives the same article. A test scripts both for an article it wants
// fetched, since the session asks for the head of a pending row before its body.
std::string Body(int n, const Lines& body) {
    return ScriptedNntpServer::Multi("222 " + std::to_string(n) + " <a" + std::to_string(n) + "@scripted> body", body);
}

// Compares whole commands, so "HEAD 5" is not satisfied by "HEAD 50". Tests that look for a kind
// of command, such as any GROUP, walk Commands() themselves.
bool Sent(const ScriptedNntpServer& server, const std::string& command) {
    for (const std::string& c : server.Commands())
        if (c == command) return true;
    return false;
}

// A pending list for group `group` with rows for these article numbers.
void WritePend(NewsFixture& f, const std::string& group, const std::vector<int>& numbers) {
    // The list is text with tabs between the cells and CRLF at the line ends, and its first line
    // holds the column titles. The article number is the last cell, which the session uses to ask
    // for the article: {5, 6} gives two rows ending in 5 and 6.
    std::string text = "Subject:\tSender:\tSize (kb):\tArt.#\r\n";
    for (int n : numbers) text += "row " + std::to_string(n) + "\tann@example.org\t30\t" + std::to_string(n) + "\r\n";
    f.dir.Write("News/" + group + ".Pend", text);
}

// Loads the file afresh instead of asking the session, so the count is what the session left on
// disk for a later run.
std::size_t PendRows(const NewsFixture& f, const std::string& group) {
    PendingList list;
    list.Load(f.downloads + group + ".Pend");
    return list.Count();
}

// A 480 speaks of the connection and not of one article, so asking for the next row would be
// pointless. The phase stops at row 5 and both rows stay for a later run, where a 423 would cost
// only its own row.
TEST(ScriptedSession, HeadRefusedWith480EndsThePhaseAndKeepsTheRows) {
    ScriptedNntpServer server;
    // The figures after 211 are the article count, the lowest and the highest number. Rows 5 and 6
    // lie below 7, so a HEAD for them can only come from the pending list and not from the scan
    // for new headers.
    server.On("GROUP alt.test", Reply{"211 3 7 9 alt.test\r\n"});
    server.On("HEAD 7", Reply{Head(7, 2)});
    server.On("HEAD 5", Reply{"480 authentication required\r\n"});
    NewsFixture f(server.Port(), {"alt.test"});
    WritePend(f, "alt.test", {5, 6});
    NewsSession session(f.settings, f.ini, f.host);
    // The hook refers to the session, so it is set once the session exists, and before Run. It
    // ends the header scan after the first header, HEAD 7, and Run then turns to the pending rows
    // without needing replies for 8 and 9.
    f.host.onHeader = [&] { session.StopFilling(); };

    EXPECT_EQ(session.Run(), NewsSession::Result::Ran);
    EXPECT_TRUE(Sent(server, "HEAD 5"));
    EXPECT_FALSE(Sent(server, "HEAD 6"));
    // Article 7 has only two lines and adds no row of its own, so the count is that of the rows
    // written above.
    EXPECT_EQ(PendRows(f, "alt.test"), 2u);
    EXPECT_TRUE(f.host.SawAction("Retrieval stopped due to status code #480"));
    EXPECT_NE(f.Err().find("Retrieval stopped due to status code #480\n"), std::string::npos);
    // The position is the last article scanned, not the end of the group: the scan was stopped at
    // 7 although the server offers up to 9.
    EXPECT_EQ(f.Grp("0_Curr"), "7");
    EXPECT_EQ(f.Grp("0_Last"), "9");
    EXPECT_EQ(f.host.actions.back(), "Termination requested.");
}

TEST(ScriptedSession, MissingArticleRowIsRemovedAndTheNextOneFetched) {
    ScriptedNntpServer server;
    server.On("GROUP alt.test", Reply{"211 3 7 9 alt.test\r\n"});
    server.On("HEAD 7", Reply{Head(7, 2)});
    server.On("HEAD 5", Reply{"423 no such article\r\n"});
    server.On("HEAD 6", Reply{Head(6, 3)});
    // The data line decodes to "abc": "#" is 35 - 32 = 3 bytes, and the four characters "86)C"
    // stand for 24, 22, 9 and 35, whose 24 bits are the bytes 0x61, 0x62, 0x63.
    server.On("BODY 6", Reply{Body(6, {"begin 644 abc.txt", "#86)C", "end"})});
    NewsFixture f(server.Port(), {"alt.test"});
    WritePend(f, "alt.test", {5, 6});
    f.settings.LogFile = true;
    NewsSession session(f.settings, f.ini, f.host);
    f.host.onHeader = [&] { session.StopFilling(); };

    session.Run();
    // The two rows go for different reasons: 5 because the server no longer has the article, 6
    // because it was fetched and decoded.
    EXPECT_EQ(PendRows(f, "alt.test"), 0u);
    // With LogFile, the raw text of the last HEAD or BODY reply.
    EXPECT_EQ(ReadFileText(f.downloads + "Trovex.Data"), "begin 644 abc.txt\r\n#86)C\r\nend\r\n");
    EXPECT_TRUE(f.host.SawAction("Retrieval stopped due to status code #423"));
    EXPECT_TRUE(f.host.SawAction("abc.txt decoded UUdecoded [Status 222]"));
    EXPECT_EQ(ReadFileText(f.downloads + "alt.test/abc.txt"), "abc");
    // Three bytes: saved, but too small to be anything worth showing.
    EXPECT_TRUE(f.host.SawAction("File not found: " + f.downloads + "alt.test/abc.txt .."));
}

TEST(ScriptedSession, DropInsideABodyLeavesNoFileAndKeepsTheRow) {
    std::string file = SampleBytes(5000);
    Lines body = UuencodedBody(file, "cat.jpg");
    // The reply is built by hand because it must break off: a good status line and the first half
    // of the body, without the line holding a single dot that ends a complete NNTP reply.
    std::string half = "222 5 <a5@scripted> body\r\n";
    for (std::size_t i = 0; i < body.size() / 2; ++i) half += body[i] + "\r\n";
    ScriptedNntpServer server;
    server.On("GROUP alt.test", Reply{"211 3 7 9 alt.test\r\n"});
    server.On("HEAD 7", Reply{Head(7, 2)});
    // The header promises the full number of lines, so nothing before the body hints that the
    // article will arrive short.
    server.On("HEAD 5", Reply{Head(5, int(body.size()))});
    server.On("BODY 5", Reply{half, true});
    NewsFixture f(server.Port(), {"alt.test"});
    WritePend(f, "alt.test", {5});
    NewsSession session(f.settings, f.ini, f.host);
    f.host.onHeader = [&] { session.StopFilling(); };

    EXPECT_EQ(session.Run(), NewsSession::Result::Ran);
    // A lost connection says nothing about the article, so its row must survive and let a later
    // run fetch it again.
    EXPECT_EQ(PendRows(f, "alt.test"), 1u);
    // Neither the picture nor a temporary file of it stays behind.
    EXPECT_TRUE(fs::is_empty(f.downloads + "alt.test"));
    EXPECT_NE(f.Err().find("NNTP: not connected.."), std::string::npos);
}

TEST(ScriptedSession, SilentServerFailsTheRequestAtTheTimeLimit) {
    ScriptedNntpServer server;
    // The pattern is the start of a command, so this covers GROUP for whatever name follows. The
    // server takes the command and sends nothing, which leaves the time limit as the only way out
    // of the wait.
    server.On("GROUP", Reply{"", false, true});
    NewsFixture f(server.Port(), {"alt.test"}, "Timeout=1\n");
    NewsSession session(f.settings, f.ini, f.host);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(session.Run(), NewsSession::Result::Ran);
    // The limit is one second. The upper bound shows that the wait ends and leaves room for a slow
    // machine; the lower one shows that the session did wait, with 100 ms of slack for the timer.
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_NE(std::find(f.host.status.begin(), f.host.status.end(),
                        "Error #" + std::to_string(NntpClient::ErrTimeout)),
              f.host.status.end());
    EXPECT_NE(f.Err().find("NNTP: not connected.."), std::string::npos);
    // No GROUP reply came, so there is no article range and no position may be stored for the
    // group.
    EXPECT_EQ(f.Grp("0_Curr"), "<missing>");
}

TEST(ScriptedSession, LineOverTheLimitRemovesItsRowAndTheSessionGoesOn) {
    ScriptedNntpServer server;
    server.On("GROUP alt.test", Reply{"211 3 7 9 alt.test\r\n"});
    server.On("HEAD 7", Reply{Head(7, 2)});
    server.On("HEAD 5", Reply{Head(5, 3)});
    // The middle line is ten bytes over the client's limit, which the message expected below gives
    // as 65536 bytes. The lines around it are ordinary, so the length alone causes the failure.
    server.On("BODY 5", Reply{Body(5, {"begin 644 long.jpg", std::string(NntpClient::kMaxLineBytes + 10, 'M'), "end"})});
    server.On("HEAD 6", Reply{Head(6, 3)});
    server.On("BODY 6", Reply{Body(6, {"begin 644 fine.txt", "#86)C", "end"})});
    NewsFixture f(server.Port(), {"alt.test"});
    WritePend(f, "alt.test", {5, 6});
    NewsSession session(f.settings, f.ini, f.host);
    f.host.onHeader = [&] { session.StopFilling(); };

    session.Run();
    // The fault lies in article 5 itself and would return on each run, so its row is removed as
    // for a missing article. Article 6 then has to arrive over the same session.
    EXPECT_EQ(PendRows(f, "alt.test"), 0u);
    EXPECT_NE(f.Err().find("Article #5 has a line longer than 65536 bytes"), std::string::npos);
    EXPECT_FALSE(fs::exists(f.downloads + "alt.test/long.jpg"));
    EXPECT_EQ(ReadFileText(f.downloads + "alt.test/fine.txt"), "abc");
}

TEST(ScriptedSession, HeaderScanStartsAtTheWindowEvenWhenItsFirstArticleIsMissing) {
    ScriptedNntpServer server;
    // NEXT answers after the article the scan stands on.
    auto at = std::make_shared<std::atomic<int>>(0);
    // This handler sees each command first. For HEAD it only notes the number and returns false,
    // which leaves the answer to the fixed replies below; it answers NEXT itself. After HEAD 11
    // that gives 12, after HEAD 12 the 421 that ends the scan.
    server.On([at](const std::string& c, Reply& r) {
        if (c.rfind("HEAD ", 0) == 0) *at = std::stoi(c.substr(5));
        if (c != "NEXT") return false;
        r.text = *at == 11 ? "223 12 <a12@scripted> next\r\n" : "421 no next article\r\n";
        return true;
    });
    server.On("GROUP alt.test", Reply{"211 4 1 12 alt.test\r\n"});
    server.On("HEAD 10", Reply{"423 no such article\r\n"});
    server.On("HEAD 11", Reply{Head(11, 400, "eleven")});
    server.On("HEAD 12", Reply{Head(12, 500, "twelve")});
    NewsFixture f(server.Port(), {"alt.test"});
    // The stored position has to be in the file before the session reads it. The group begins at
    // 1, so a scan that ignored the position would show up as HEAD 1.
    IniFile(f.ini).WriteString(section::NNTP_Grps, "0_Curr", "10");
    NewsSession session(f.settings, f.ini, f.host);

    session.Run();
    std::vector<std::string> heads;
    for (const std::string& c : server.Commands())
        if (c.rfind("HEAD", 0) == 0 || c == "NEXT") heads.push_back(c);
    // After the 423 the scan tries the following number itself. A failed HEAD leaves the server's
    // current article where GROUP put it, at 1, so a NEXT there would lead back to the start of
    // the group. Once 11 is found, NEXT is usable.
    EXPECT_EQ(heads, (std::vector<std::string>{"HEAD 10", "HEAD 11", "NEXT", "HEAD 12", "NEXT"}));
    PendingList list;
    list.Load(f.downloads + "alt.test.Pend");
    ASSERT_EQ(list.Count(), 2u);
    // The size cell is an estimate, since the header only tells the lines: 400 lines are shown as
    // 24 kb, about 60 bytes a line.
    EXPECT_EQ(list.At(0).cells, (PendingList::Cells{"eleven", "ann@example.org", "24", "11"}));
    EXPECT_EQ(list.At(1).cells[3], "12");
    EXPECT_EQ(f.Grp("0_Curr"), "12");
}

TEST(ScriptedSession, RefusedLoginEndsTheSessionAndNeverShowsThePassword) {
    ScriptedNntpServer server;
    server.On("AUTHINFO USER reader", Reply{"381 password please\r\n"});
    server.On("AUTHINFO PASS", Reply{"481 Authentication failed\r\n"});
    NewsFixture f(server.Port(), {"alt.test"}, "Name=reader\nPass=hunter2-secret\n");
    NewsSession session(f.settings, f.ini, f.host);

    EXPECT_EQ(session.Run(), NewsSession::Result::LoginRefused);
    // The password must really have gone out; otherwise its absence from the logs below would
    // prove nothing.
    EXPECT_TRUE(Sent(server, "AUTHINFO PASS hunter2-secret"));
    EXPECT_FALSE(Sent(server, "GROUP alt.test"));
    EXPECT_TRUE(f.host.SawAction("Login refused: 481 Authentication failed"));
    EXPECT_NE(f.Err().find("Login refused: 481 Authentication failed\n"), std::string::npos);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].second, "Login refused: 481 Authentication failed");
    // Loopback needs no question about encryption.
    EXPECT_TRUE(f.host.questions.empty());
    // Searches for the first part of the password, so that a shortened form of it would be caught
    // as well as the whole.
    for (const std::string& text : {f.Log(), f.Err()}) EXPECT_EQ(text.find("hunter2"), std::string::npos);
    for (const std::string& line : f.host.status) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

// An address of this machine that is not loopback, or "".
std::string OwnOutsideAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    std::string found;
    for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char buf[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf)) found = buf;
    }
    // The loop leaves by its condition and never by a return, so the list is freed on each path
    // after a successful call. The address was copied into `found` before that.
    freeifaddrs(list);
    return found;
}

TEST(ScriptedSession, LoginWithoutTlsToAnotherHostAsksFirst) {
    std::string address = OwnOutsideAddress();
    if (address.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
    for (bool yes : {false, true}) {
        ScriptedNntpServer server("200 ready\r\n", true);
        // A 281 straight after the user name accepts the login without a password, so the script
        // needs no reply for AUTHINFO PASS.
        server.On("AUTHINFO USER", Reply{"281 welcome\r\n"});
        server.On("GROUP", Reply{"411 no such group\r\n"});
        NewsFixture f(server.Port(), {"alt.test"}, "Name=reader\nPass=pw\n");
        // The fixture's settings name the loopback server, for which no question is asked. The
        // address has to be replaced before the session runs.
        f.settings.Server = address;
        f.host.answer = yes;
        NewsSession session(f.settings, f.ini, f.host);
        // A refusal ends the session before anything of the login is sent, and no group is asked
        // for. Consent lets it run on to the GROUP command, whose 411 ends the work quickly.
        EXPECT_EQ(session.Run(), yes ? NewsSession::Result::Ran : NewsSession::Result::LoginDeclined);
        ASSERT_EQ(f.host.questions.size(), 1u);
        EXPECT_EQ(f.host.questions[0], "The login for " + address + " would travel unencrypted. Log in anyway?");
        EXPECT_EQ(Sent(server, "AUTHINFO USER reader"), yes);
        EXPECT_EQ(Sent(server, "GROUP alt.test"), yes);
    }
}

TEST(ScriptedSession, InvalidGroupNamesNeverBecomeFoldersOrCommands) {
    ScriptedNntpServer server;
    server.On("GROUP", Reply{"411 no such group\r\n"});
    // The valid name stands between two invalid ones, so the test also shows that a bad name is
    // skipped alone and does not end the run.
    NewsFixture f(server.Port(), {"../../evil", "alt.ok", "a b"});
    NewsSession session(f.settings, f.ini, f.host);
    session.Run();
    EXPECT_TRUE(f.host.SawAction("invalid group name \"../../evil\" .."));
    EXPECT_TRUE(f.host.SawAction("invalid group name \"a b\" .."));
    std::vector<std::string> groups;
    for (const std::string& c : server.Commands())
        if (c.rfind("GROUP", 0) == 0) groups.push_back(c);
    EXPECT_EQ(groups, std::vector<std::string>{"GROUP alt.ok"});
    EXPECT_FALSE(fs::exists(f.dir / "evil"));
}

TEST(NewsSessionNames, ValidGroupNames) {
    for (const char* good : {"alt.binaries.pictures", "comp.lang.c++", "a", "de.alt.dateien.bilder-misc"})
        EXPECT_TRUE(NewsSession::ValidGroupName(good)) << good;
    // An empty part between dots, at the start or at the end is refused, and with it "." and "..".
    // So are both kinds of slash, blanks and control characters, 0x7F included.
    for (const char* bad : {"", ".", "..", "a..b", ".hidden", "alt.", "a/b", "a\\b", "a b", "a\tb", "a\x01z",
                            "alt.\x7f"})
        EXPECT_FALSE(NewsSession::ValidGroupName(bad)) << bad;
    // Each character here is valid, so the refusal is for the length alone.
    EXPECT_FALSE(NewsSession::ValidGroupName(std::string(201, 'a')));
}

TEST(ScriptedSession, UnconfiguredServerWarnsAndClosesWithoutConnecting) {
    ScriptedNntpServer server;
    NewsFixture f(server.Port(), {"alt.test"});
    // The default server name left in the settings is the sign that nobody has configured the
    // program yet. A scripted server runs all the same, so that its command list can show that
    // none was sent.
    f.settings.Server = kDefaultNewsServer;
    NewsSession session(f.settings, f.ini, f.host);
    EXPECT_EQ(session.Run(), NewsSession::Result::Unconfigured);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].first, NewsMessageKind::Warning);
    EXPECT_EQ(f.host.messages[0].second.rfind("The Newsgroup Grabber seems still to be unconfigured.", 0), 0u);
    EXPECT_TRUE(f.host.closed);
    EXPECT_TRUE(f.settings.StopFlag);
    EXPECT_TRUE(server.Commands().empty());
}

TEST(ScriptedSession, NoServerGivesTheConnectWarning) {
    int port;
    {
        // The inner block ends the server before the session starts. That yields a port number
        // which was free a moment ago and on which nothing listens any more, without a fixed
        // number in the test.
        ScriptedNntpServer gone;
        port = gone.Port();
    }
    NewsFixture f(port, {"alt.test"});
    NewsSession session(f.settings, f.ini, f.host);
    EXPECT_EQ(session.Run(), NewsSession::Result::NoConnection);
    ASSERT_FALSE(f.host.messages.empty());
    EXPECT_EQ(f.host.messages[0].second.rfind("Couldn't connect -\nplease check", 0), 0u);
    EXPECT_EQ(f.host.actions.front(), "Connecting..");
    EXPECT_EQ(f.host.actions.back(), "Termination requested.");
}

}  // namespace
}  // namespace trovex::test
