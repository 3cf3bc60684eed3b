// The refresh of the group list against a real server (INN) and against a
// scripted one for the failures.
#include <gtest/gtest.h>

#include <filesystem>

#include <QTimer>

#include "nntp/GroupListRefresh.h"
#include "nntp/RefreshHost.h"
#include "tests/support/InnServer.h"
#include "tests/support/ScriptedNntpServer.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;
using Reply = ScriptedNntpServer::Reply;

// Keeps what the refresh shows, in order of arrival, and gives every question the same reply,
// `answer`. Title and text are joined as "title: text", so expected strings begin with "Error: "
// or "Please confirm: ". The message kind is dropped, so no test here can check it.
struct RecordingRefreshHost : RefreshHost {
    std::vector<std::string> status, questions, messages;
    bool answer = true;
    void Status(const std::string& text) override { status.push_back(text); }
    bool Confirm(const std::string& title, const std::string& text) override {
        questions.push_back(title + ": " + text);
        return answer;
    }
    void Message(NewsMessageKind, const std::string& title, const std::string& text) override {
        messages.push_back(title + ": " + text);
    }
};

// The cast narrows to 16 bits, so `port` has to be a valid port number. The five seconds bound how
// long a test can hang on a silent server.
NntpClient::Endpoint Loopback(int port) {
    NntpClient::Endpoint e;
    e.host = QStringLiteral("127.0.0.1");
    e.port = static_cast<quint16>(port);
    e.timeoutSeconds = 5;
    return e;
}

TEST(GroupListRefresh, ListOfARealServerIsSortedWithThePreviousListKeptAsBak) {
    InnServer inn;
    if (!inn.Available()) GTEST_SKIP() << inn.Reason();
    // Created out of order and with one upper-case name, so that the sort has something to do. By
    // bytes 'A' (0x41) comes before 'a' (0x61), which puts Alt.Upper ahead of
    // alt.binaries.pictures; a sort that ignores case would put it behind.
    for (const char* g : {"zeta.pics", "alt.binaries.pictures", "Alt.Upper", "comp.lang.c"}) ASSERT_TRUE(inn.NewGroup(g));
    TempDir dir;
    std::string list = dir.Write("NewSrc.Lst", std::string("old.group\r\n"));
    RecordingRefreshHost host;
    GroupListRefresh refresh(host);
    // An ASSERT, since the checks below read the new file and index into the recorded status
    // lines, which mean little after a failed run.
    ASSERT_EQ(refresh.Run(Loopback(inn.Port()), "", "", list), GroupListRefresh::Result::Refreshed);
    // INN's own groups are in the list as well, sorted by their bytes.
    EXPECT_EQ(ReadFileText(list),
              "Alt.Upper\r\nalt.binaries.pictures\r\ncomp.lang.c\r\ncontrol\r\ncontrol.cancel\r\njunk\r\nzeta.pics\r\n");
    // The four groups created above plus control, control.cancel and junk.
    EXPECT_EQ(refresh.Count(), 7u);
    EXPECT_EQ(ReadFileText(dir / "NewSrc.BAK"), "old.group\r\n");
    // The exact folder content shows two things at once: the old list went to the .BAK name, and
    // no working file of the download stayed behind.
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"NewSrc.BAK", "NewSrc.Lst"}));
    EXPECT_EQ(host.status.front(), "Connecting..");
    // The update line comes directly before the closing one. Lines between it and "Connecting.."
    // are left unchecked.
    EXPECT_EQ(host.status[host.status.size() - 2], "Updating 7 groups..");
    EXPECT_EQ(host.status.back(), "Finished.");
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0],
              "Please confirm: Retrieving the newsgroups list might take several minutes to complete -\n.. .. .. proceed?");
}

// Both cases must end in Failed with one message and an untouched folder. "refused" fails on the
// status line, before any group arrives; "dropped" fails after two groups, without the closing dot
// line, so a partly received list must not replace the old one.
TEST(GroupListRefresh, FailuresLeaveTheListAsItWasAndNoRawFile) {
    struct Case {
        const char* what;
        Reply list;
        std::string message;
    } cases[] = {
        {"refused", Reply{"502 no permission\r\n"}, "Error: The server refused the group list: 502 no permission"},
        {"dropped", Reply{"215 list follows\r\nalt.a 1 1 y\r\nalt.b 2 1 y\r\n", true}, "Error: Connection failed."},
    };
    // Server, folder and host are new for each case, so the single expected message and the folder
    // content can't stem from the case before.
    for (const Case& c : cases) {
        ScriptedNntpServer server;
        server.On("LIST", c.list);
        TempDir dir;
        std::string list = dir.Write("NewSrc.Lst", std::string("old.group\r\n"));
        RecordingRefreshHost host;
        GroupListRefresh refresh(host);
        EXPECT_EQ(refresh.Run(Loopback(server.Port()), "", "", list), GroupListRefresh::Result::Failed) << c.what;
        EXPECT_EQ(ReadFileText(list), "old.group\r\n") << c.what;
        // A NewSrc.BAK would fail this too: the old list may be moved aside only once the new one
        // is complete.
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"NewSrc.Lst"}) << c.what;
        ASSERT_EQ(host.messages.size(), 1u) << c.what;
        EXPECT_EQ(host.messages[0], c.message);
    }
}

TEST(GroupListRefresh, EmptyListIsAnEmptyFileAndBadNamesAreLeftOut) {
    // The first pass sends a list without groups, the second one with seven lines of which three
    // survive. Names with a slash, a backslash or a control byte are left out, and so is the lone
    // dot. A tab ends a name just as a blank does, so "tab.group\t3 1 m" counts as tab.group.
    for (bool empty : {true, false}) {
        ScriptedNntpServer server;
        std::vector<std::string> lines;
        if (!empty)
            lines = {"ok.group 5 1 y", "bad/name 1 1 y", "back\\slash 1 1 y", "tab.group\t3 1 m", "bell\x07 1 1 y",
                     "a.first 2 1 y", "."};
        server.On("LIST", Reply{ScriptedNntpServer::Multi("215 list follows", lines)});
        TempDir dir;
        // Just a path: no file exists yet, so this also covers a first refresh with no previous
        // list.
        std::string list = dir / "groups.txt";
        RecordingRefreshHost host;
        GroupListRefresh refresh(host);
        ASSERT_EQ(refresh.Run(Loopback(server.Port()), "", "", list), GroupListRefresh::Result::Refreshed);
        EXPECT_EQ(ReadFileText(list), empty ? "" : "a.first\r\nok.group\r\ntab.group\r\n");
        EXPECT_EQ(refresh.Count(), empty ? 0u : 3u);
    }
}

// One GroupListRefresh object runs twice here, so a declined run must leave it fit for another.
TEST(GroupListRefresh, NotConfirmedSendsNothingAndAbortFailsTheRefresh) {
    ScriptedNntpServer server;
    // The reply has no text, so the client gets no status line to act on and the second run is
    // still waiting when the abort comes.
    server.On("LIST", Reply{"", false, true});
    TempDir dir;
    std::string list = dir.Write("NewSrc.Lst", std::string("old\r\n"));
    RecordingRefreshHost host;
    host.answer = false;
    GroupListRefresh refresh(host);
    EXPECT_EQ(refresh.Run(Loopback(server.Port()), "", "", list), GroupListRefresh::Result::NotConfirmed);
    // The question has to come before the first command; a declined refresh leaves no trace on the
    // server.
    EXPECT_TRUE(server.Commands().empty());

    host.answer = true;
    // Run blocks this thread, so the abort can arrive only if Run lets Qt deliver events while it
    // waits. 300 ms is well below the five-second timeout of Loopback.
    QTimer::singleShot(300, [&] { refresh.Abort(); });
    EXPECT_EQ(refresh.Run(Loopback(server.Port()), "", "", list), GroupListRefresh::Result::Failed);
    EXPECT_EQ(host.messages.back(), "Error: Connection failed.");
    EXPECT_EQ(ReadFileText(list), "old\r\n");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"NewSrc.Lst"});
}

TEST(GroupListRefresh, ListBeyondTheLimitIsNotTaken) {
    ScriptedNntpServer server;
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i) lines.push_back("alt.group" + std::to_string(i) + " 1 1 y");
    server.On("LIST", Reply{ScriptedNntpServer::Multi("215 list follows", lines)});
    TempDir dir;
    std::string list = dir.Write("NewSrc.Lst", std::string("old\r\n"));
    RecordingRefreshHost host;
    GroupListRefresh refresh(host);
    // The byte limit keeps its default, so the line limit alone stops this list: 120 groups
    // against 100 allowed lines. Both limits appear in the message.
    refresh.SetLimits(100, GroupListRefresh::kMaxBytes);
    EXPECT_EQ(refresh.Run(Loopback(server.Port()), "", "", list), GroupListRefresh::Result::Failed);
    EXPECT_EQ(host.messages.back(), "Error: The server's group list is longer than 100 lines or 256 MB; it was not taken.");
    EXPECT_EQ(ReadFileText(list), "old\r\n");
    // The count went up every 50 lines.
    EXPECT_NE(std::find(host.status.begin(), host.status.end(), "Total groups retrieved so far: 100"), host.status.end());
}

}  // namespace
}  // namespace trovex::test
