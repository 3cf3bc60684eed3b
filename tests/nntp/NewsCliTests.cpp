// trovex-cli news and decode, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/IniFile.h"
#include "tests/support/ArticleText.h"
#include "tests/support/Command.h"
#include "tests/support/InnServer.h"
#include "tests/support/ScriptedNntpServer.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;

// TROVEX_BINARY_DIR has to be a string literal set by the build, as it is joined to the path at
// compile time. The path must be absolute for the test that changes the folder first.
const std::string kCli = TROVEX_BINARY_DIR "/bin/trovex-cli";

// The status stays -1 until a command has run, so a run that never started can't pass for exit
// status 0.
struct CliRun {
    std::string out, err;
    int status = -1;
};

// Runs the program with TROVEX_HOME set to the test's folder, which keeps it away from the user's
// own settings. Standard error goes through a file so that the two outputs can be checked apart;
// each run overwrites that file. `args` reaches the shell as it is, so callers put quotes around
// their paths, and a path must not contain a single quote itself.
CliRun RunCli(const TempDir& dir, const std::string& args) {
    CliRun run;
    std::string errFile = dir / "stderr.txt";
    run.out = RunCommand("TROVEX_HOME='" + dir.Path() + "/' '" + kCli + "' " + args + " 2>'" + errFile + "'",
                         &run.status);
    run.err = ReadFileText(errFile);
    return run;
}

// The comments, the [Config] section and the closing line are there to be found again after a
// session has written its counters. `extra` holds whole lines, each with its line end, and goes to
// the top of [NNTP]. A second call with the same folder replaces the file.
std::string WriteIni(const TempDir& dir, int port, const std::string& extra = "") {
    return dir.Write("news.ini", "; my news settings\n[Config]\nAutoScroll=0\n[NNTP]\n" + extra +
                                     "Server=127.0.0.1\nPort=" + std::to_string(port) + "\nDL_Path=" + dir.Path() +
                                     "/dl\nKBfrom=0\n[NNTP_Grps]\n0=alt.cli\n; end\n");
}

// Three articles are posted but filling stops after two headers, so the third must be neither
// scanned nor fetched. The run's output, the saved files and the settings file are then checked in
// turn.
TEST(NewsCommand, SessionPrintsItsActionsAndWritesOnlyTheCountersBack) {
    InnServer inn;
    if (!inn.Available()) GTEST_SKIP() << inn.Reason();
    ASSERT_TRUE(inn.NewGroup("alt.cli"));
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        // Sizes are 2000, 2100 and 2200 bytes, so no two files can be mistaken for each other.
        files.push_back(SampleBytes(2000 + i * 100, 30 + i));
        std::string reply = inn.Post(InnServer::UniqueId("cli"),
                                     {"From: ann@example.org", "Newsgroups: alt.cli", "Subject: file " + std::to_string(i)},
                                     UuencodedBody(files.back(), "f" + std::to_string(i) + ".bin"));
        ASSERT_EQ(reply.substr(0, 3), "235") << reply;
    }
    TempDir dir;
    std::string ini = WriteIni(dir, inn.Port());
    std::string before = ReadFileText(ini);

    CliRun run = RunCli(dir, "news --ini '" + ini + "' --stop-filling-after 2");
    EXPECT_EQ(run.status, 0) << run.err;
    // The same lines as the session log, as they were shown.
    EXPECT_EQ(run.out, ReadFileText(dir / "dl/NewsGrab.LOG"));
    // The two lines must be adjacent: right after header 2 the program turns from scanning to
    // fetching article 1.
    EXPECT_NE(run.out.find("retrieving article header #2 ..\nretrieving article #1 ..\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("f1.bin decoded UUdecoded [Status 222]\n"), std::string::npos);
    EXPECT_EQ(run.out.find("article header #3"), std::string::npos);
    EXPECT_EQ(ReadFileText(dir / "dl/alt.cli/f0.bin"), files[0]);
    EXPECT_EQ(ReadFileText(dir / "dl/alt.cli/f1.bin"), files[1]);
    EXPECT_FALSE(fs::exists(dir / "dl/alt.cli/f2.bin"));

    // The counters are the only change, apart from NewSrc, which start-up
    // writes back as the program does.
    IniFile file(ini);
    // Curr is the last header scanned, Last the highest number in the group. The gap between 2 and
    // 3 is the article left for a later session.
    EXPECT_EQ(file.ReadString("NNTP_Grps", "0_Curr", ""), "2");
    EXPECT_EQ(file.ReadString("NNTP_Grps", "0_Last", ""), "3");
    std::string after = ReadFileText(ini);
    for (const char* kept : {"; my news settings\n", "[Config]\nAutoScroll=0\n", "0=alt.cli\n", "; end\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept;
    // No further keys, and the group's own line still comes first.
    EXPECT_EQ(file.ReadSection("NNTP_Grps"), (std::vector<std::string>{"0", "0_Last", "0_Curr"}));
}

// Three exit statuses are told apart: 2 for a command line that can't be used, 1 for a session
// that did not come about, and 0, seen in the test above, for one that ran.
TEST(NewsCommand, ExitStatusTellsWhetherTheSessionRan) {
    TempDir dir;
    // Wrong arguments.
    for (const char* args : {"news", "news --ini", "news --ini x.ini --stop-filling-after 0",
                             "news --ini x.ini --stop-filling-after two", "news --ini x.ini --bogus"})
        EXPECT_EQ(RunCli(dir, args).status, 2) << args;

    // The default server: unconfigured.
    std::string ini = dir.Write("plain.ini", std::string("[NNTP_Grps]\n0=alt.x\n"));
    CliRun unconfigured = RunCli(dir, "news --ini '" + ini + "'");
    EXPECT_EQ(unconfigured.status, 1);
    EXPECT_NE(unconfigured.err.find("The Newsgroup Grabber seems still to be unconfigured."), std::string::npos);

    // Nothing listens on the port.
    int port;
    {
        // The server lives just for this block. It yields a port number that was free a moment ago
        // and that nobody serves once the block ends.
        ScriptedNntpServer gone;
        port = gone.Port();
    }
    CliRun refusedConnection = RunCli(dir, "news --ini '" + WriteIni(dir, port) + "'");
    EXPECT_EQ(refusedConnection.status, 1);
    EXPECT_NE(refusedConnection.err.find("Couldn't connect -"), std::string::npos) << refusedConnection.err;

    // A refused login.
    ScriptedNntpServer server;
    server.On("AUTHINFO USER", ScriptedNntpServer::Reply{"481 no such user\r\n"});
    // The login lines go in through `extra`; without a name and password the refusal scripted
    // above would not come into play.
    CliRun refusedLogin = RunCli(dir, "news --ini '" + WriteIni(dir, server.Port(), "Name=nobody\nPass=pw\n") + "'");
    EXPECT_EQ(refusedLogin.status, 1);
    // The refusal shows up twice, as an action line on standard output and as an error on standard
    // error.
    EXPECT_NE(refusedLogin.out.find("Login refused: 481 no such user\n"), std::string::npos) << refusedLogin.out;
    EXPECT_NE(refusedLogin.err.find("Login refused: 481 no such user"), std::string::npos);
}

TEST(NewsgroupsCommand, RefreshesTheListFileOfTheSettings) {
    InnServer inn;
    if (!inn.Available()) GTEST_SKIP() << inn.Reason();
    ASSERT_TRUE(inn.NewGroup("alt.cli.one"));
    ASSERT_TRUE(inn.NewGroup("alt.cli.two"));
    TempDir dir;
    std::string list = dir / "groups.lst";
    // NewSrc names the file that the command has to refresh. It does not exist yet, which the
    // check after the unconfirmed run relies on.
    std::string ini = WriteIni(dir, inn.Port(), "NewSrc=" + list + "\n");

    // Without --yes nobody is there to answer, so the question counts as declined: it is printed
    // with "-> No", the status is 1 and no list file appears.
    CliRun asked = RunCli(dir, "newsgroups --ini '" + ini + "'");
    EXPECT_EQ(asked.status, 1);
    EXPECT_NE(asked.err.find("proceed?\n-> No"), std::string::npos) << asked.err;
    EXPECT_FALSE(fs::exists(list));

    CliRun run = RunCli(dir, "newsgroups --ini '" + ini + "' --yes");
    EXPECT_EQ(run.status, 0) << run.err;
    // Five groups: the two created here plus control, control.cancel and junk.
    EXPECT_EQ(run.out, "Connecting..\nUpdating 5 groups..\nFinished.\n5 Newsgroups found!\n");
    EXPECT_EQ(ReadFileText(list), "alt.cli.one\r\nalt.cli.two\r\ncontrol\r\ncontrol.cancel\r\njunk\r\n");

    for (const char* args : {"newsgroups", "newsgroups --ini", "newsgroups --ini x --yes --more"})
        EXPECT_EQ(RunCli(dir, args).status, 2) << args;
}

// `end` follows every line, the last one included; no lines give an empty text.
std::string JoinLines(const Lines& lines, const char* end) {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    return text;
}

// Each case decodes one article text and checks the output, the exit status and the file. The
// cases cover uuencode, Base64, a single yEnc part, a text without attachment and a name that is
// reported as invalid. The last one still writes its file and ends with 0, while the plain text
// ends with 1.
TEST(DecodeCommand, PrintsTheEndOfArticleLinesAndWritesTheFile) {
    TempDir dir;
    std::string jpeg = SmallJpeg();
    std::string data = SampleBytes(900, 40);
    std::string big = SampleBytes(3000, 41);
    struct {
        std::string body;
        std::string out;
        int status;
        // An empty `file` means that no file is expected, and an empty `bytes` that the content is
        // not compared. That is how big.bin.part is checked for its existence alone.
        std::string file;
        std::string bytes;
    } cases[] = {
        {JoinLines(UuencodedBody(jpeg, "cat.jpg"), "\r\n"), "cat.jpg decoded UUdecoded [Status 222]\n", 0, "cat.jpg",
         jpeg},
        {JoinLines(Base64Body(data, "data.bin"), "\n"), "data.bin decoded Base64 [Status 222]\n", 0, "data.bin", data},
        {JoinLines(YencBody(big, "big.bin", 1, 2, 0, 1500), "\n"), "big.bin part 1 of 2 [Status 222]\n", 0,
         "big.bin.part", ""},
        {"just text\nno attachment\n", "invalid filename \"\" ..\n", 1, "", ""},
        {"begin 644 ab\n#86)C\nend\n", "invalid filename \"ab\" ..\n", 0, "ab", "abc"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets a folder of its own (out0, out1 and so on), so a file found there was
        // written by that case.
        std::string folder = dir / ("out" + std::to_string(n++));
        fs::create_directories(folder);
        std::string input = dir.Write("article.txt", c.body);
        CliRun run = RunCli(dir, "decode --folder '" + folder + "' '" + input + "'");
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.status, c.status) << c.out;
        if (!c.bytes.empty()) {
            EXPECT_EQ(ReadFileText(folder + "/" + c.file), c.bytes) << c.file;
        }
        if (!c.file.empty()) {
            EXPECT_TRUE(fs::exists(folder + "/" + c.file)) << c.file;
        }
    }
    EXPECT_EQ(RunCli(dir, "decode").status, 2);
    EXPECT_EQ(RunCli(dir, "decode --folder").status, 2);
    // An input file that can't be found is a failed run (1), not a wrong command line (2).
    EXPECT_EQ(RunCli(dir, "decode '" + dir.Path() + "/missing.txt'").status, 1);
}

TEST(DecodeCommand, WritesIntoTheCurrentFolderByDefault) {
    TempDir dir;
    // The name in the begin line climbs two folders up. Its path has to be dropped, so that x.exe
    // lands in the current folder. In the data line '#' (35 - 32) announces 3 bytes, and "86)C"
    // stands for the values 24, 22, 9 and 35, whose 24 bits are "abc".
    std::string input = dir.Write("in.txt", std::string("begin 644 ../../x.exe\n#86)C\nend\n"));
    int status = -1;
    // RunCli has no way to change the folder, so the command is put together here; neither
    // --folder nor TROVEX_HOME is given.
    std::string out = RunCommand("cd '" + dir.Path() + "' && '" + kCli + "' decode in.txt", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "x.exe decoded UUdecoded [Status 222]\nFile not found: ./x.exe ..\n");
    EXPECT_EQ(ReadFileText(dir / "x.exe"), "abc");
}

}  // namespace
}  // namespace trovex::test
