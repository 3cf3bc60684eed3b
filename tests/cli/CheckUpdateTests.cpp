// trovex-cli check-update: the update check from a terminal against a real
// web server on 127.0.0.1, its output and its exit statuses.
#include <gtest/gtest.h>

#include "tests/support/Command.h"
#include "tests/support/PageServer.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

// Runs the built trovex-cli as a child process against a page server inside the test, and judges
// it by exit status, standard output and standard error. The update address reaches the program
// through an INI file, either named with --ini or found in TROVEX_HOME. The statuses expected are
// 0 for a newer version, 1 for none, 2 for a failed request and 3 for wrong arguments.
const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

struct CliRun {
    int status = -1;
    std::string out, err;
};

// Standard output comes back through the pipe, while standard error goes to a file in dir that is
// read once the command has ended and overwritten by the next run. The arguments are pasted into a
// shell line unquoted, so callers quote paths themselves.
CliRun CheckUpdate(const test::TempDir& dir, const std::string& args) {
    CliRun r;
    r.out = test::RunCommand("TROVEX_HOME='" + dir.Path() + "/' '" + kCli + "' check-update " + args + " 2>'" +
                                 (dir / "stderr") + "'",
                             &r.status);
    r.err = test::ReadFileText(dir / "stderr");
    return r;
}

TEST(CliCheckUpdate, PrintsTheAnswerAndTellsItByTheExitStatus) {
    test::PageServer server;
    server.AddPage("new.htm", test::UpdatePageHtml({"<META HTTP-EQUIV=\"res_version\" CONTENT=\"99.0\">",
                                                    "<META HTTP-EQUIV=\"res_date\" CONTENT=\"Jan 02, 2031\">"}));
    server.AddPage("old.htm", test::UpdatePageHtml({"<META HTTP-EQUIV=\"res_version\" CONTENT=\"1.0\">"}));
    test::TempDir dir;
    struct Case {
        std::string path;
        int status;
        std::string out;
        std::string errStart;
    } cases[] = {
        {"/pages/new.htm", 0,
         "Update found!\nTrovex has detected that since Jan 02, 2031,\nVersion 99.0 is available!\n", ""},
        {"/pages/old.htm", 1, "Sorry, but today, no newer version could be found.\n", ""},
        {"/missing", 2, "",
         "Webserver returned error code #404.\nCould not retrieve update information from the Internet.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string ini = dir.Write("check.ini", "[Config]\nUpdateURL=" + server.Url(c.path) + "\n");
        CliRun r = CheckUpdate(dir, "--ini '" + ini + "'");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart);
        // The comparisons above look only at the beginning, and an empty expected text matches
        // anything, so silence on standard output needs its own check.
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(CliCheckUpdate, WithoutIniItUsesTheProgramsSettingsFile) {
    test::PageServer server;
    server.AddPage("new.htm", test::UpdatePageHtml({"<META HTTP-EQUIV=\"res_version\" CONTENT=\"99.0\">"}));
    test::TempDir dir;
    dir.Write("Trovex.INI", "[Config]\nUpdateURL=" + server.Url("/pages/new.htm") + "\n");
    CliRun r = CheckUpdate(dir, "");
    EXPECT_EQ(r.status, 0) << r.err;
    // Exactly one request shows that the address came from Trovex.INI and that the page was
    // fetched once.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(CliCheckUpdate, WrongArgumentsExitWithThree) {
    test::TempDir dir;
    for (const char* args : {"--ini", "--bogus", "--ini a.ini --ini b.ini", "extra"}) {
        CliRun r = CheckUpdate(dir, args);
        EXPECT_EQ(r.status, 3) << args;
        EXPECT_NE(r.err.find("usage: trovex-cli check-update"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace trovex
