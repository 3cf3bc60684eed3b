// trovex-cli grab: a scan from a terminal with the settings of an INI file,
// fields changed for one run with --set, and Ctrl+C as the stop action.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/IniFile.h"
#include "tests/support/Command.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

// Runs trovex-cli grab on small executables built in a temporary folder and checks its messages,
// exit status, written files and INI file. Most runs go through GrabSetup::Run, which waits for
// the command to end. The language test builds its own command line to control the locale, and the
// interrupt test forks so that it can signal the program while reading its output.
const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

struct GrabSetup {
    test::TempDir dir;
    // Must stay declared after dir, since members are initialised in that order and this path is
    // built from dir.
    std::string ini = dir / "grab.ini";
    GrabSetup() {
        dir.Write("grab.ini", "[Config]\nHideWarn=1\nShowMsgs=1\nSrchRCData=1\nRCDataDir=" + (dir / "out") +
                                  "\nSrchDir=" + (dir / "scan") + "\n");
        dir.Write("scan/a.exe", test::PeBuilder().Add(10u, std::string("DATA.BIN"), test::Bytes(30, 1)).Build());
    }
    // Standard error is merged into the returned text, so error messages can be searched there as
    // well. args reaches the shell as it is, which lets one string carry several options but
    // leaves the quoting of paths to the caller.
    std::string Run(const std::string& args, int* status) const {
        return test::RunCommand("TROVEX_HOME='" + dir.Path() + "/' '" + kCli + "' grab --ini '" + ini + "' " + args +
                                    " 2>&1",
                                status);
    }
};

TEST(CliGrab, ScansWithTheSettingsOfTheIniFile) {
    GrabSetup s;
    int status = -1;
    std::string out = s.Run("--all", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("writing " + (s.dir / "out/DATA.BIN") + " .."), std::string::npos) << out;
    // Compares everything from the last "Total:" to the end of the output, so nothing may follow
    // the summary line.
    EXPECT_EQ(out.substr(out.rfind("Total:")), "Total:\t\t1 of 1 found images/resources saved.\n");
    EXPECT_TRUE(std::filesystem::exists(s.dir / "out/DATA.BIN"));
}

TEST(CliGrab, SetChangesAFieldForThisRunOnly) {
    GrabSetup s;
    int status = -1;
    // FilMode 1 names outputs by number; the file keeps its own value.
    std::string out = s.Run("--file '" + (s.dir / "scan/a.exe") + "' --set FilMode=1 --set srchrcdata=1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(std::filesystem::exists(s.dir / "out/1.BIN"));
    // The fallback "absent" comes back only if the key is not in the file, which shows that --set
    // was not saved.
    EXPECT_EQ(IniFile(s.ini).ReadString("Config", "FilMode", "absent"), "absent");

    struct Bad {
        const char* args;
        int status;
    } bad[] = {
        {"--all --set NoSuchKey=1", 2},
        {"--all --set JPGQuality=many", 2},
        {"--all --set =1", 2},
        {"--dir", 2},
        {"--all --file x", 2},
        {"--all --recursive", 2},
    };
    for (auto& b : bad) {
        s.Run(b.args, &status);
        EXPECT_EQ(status, b.status) << b.args;
    }
    // A scan that cannot start: an output folder that cannot be created.
    out = s.Run("--all --set WAVDir=/proc/trovex-sounds", &status);
    // Nobody can create folders under /proc, not even root, so the failure is certain. It gives 1,
    // where the wrong arguments above give 2.
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("Error creating the configured directories for you:"), std::string::npos) << out;
}

TEST(CliGrab, ResourcesAreTakenInThePreferredLanguage) {
    GrabSetup s;
    // One resource in Arabic and in English, Arabic stored first, as in
    // system libraries that carry many translations.
    std::string file = s.dir.Write("multi.dll", test::PeBuilder()
                                                    .Add(10u, std::string("TEXT.BIN"), test::Bytes{'A', 'R'}, 0x0401)
                                                    .Add(10u, std::string("TEXT.BIN"), test::Bytes{'E', 'N'}, 0x0409)
                                                    .Build());
    // A LANGID keeps the primary language in its low ten bits: 1033 (0x0409) and 2057 (0x0809)
    // both give 9, English. That is how 2057 finds the 0x0409 copy although no resource is stored
    // under 2057 itself.
    struct Case {
        const char* set;
        const char* locale;
        std::string written;
    } cases[] = {
        {"", "en_US.UTF-8", "AR"},                    // default: the first stored
        {"--set ResLang=1033", "C", "EN"},            // a LANGID
        {"--set ResLang=2057", "C", "EN"},            // English (UK): the first English
        {"--set ResLang=-1", "en_GB.UTF-8", "EN"},    // the desktop's language
        {"--set ResLang=-1", "de_AT.UTF-8", "AR"},    // no German: the first stored
    };
    for (const Case& c : cases) {
        // Clears the previous case's output, so the text read below can only come from this run.
        std::filesystem::remove_all(s.dir / "out");
        int status = -1;
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are emptied to let the case's
        // locale count.
        std::string out = test::RunCommand("LC_ALL= LC_MESSAGES= LANG='" + std::string(c.locale) + "' TROVEX_HOME='" +
                                               s.dir.Path() + "/' '" + kCli + "' grab --ini '" + s.ini +
                                               "' --file '" + file + "' " + c.set + " 2>&1",
                                           &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(test::ReadFileText(s.dir / "out/TEXT.BIN"), c.written) << c.set << " " << c.locale;
    }
}

TEST(CliGrab, InterruptStopsAndKeepsTheResumeMarker) {
    GrabSetup s;
    // Enough folders that the scan is still running when the signal comes.
    for (int d = 0; d < 60; ++d)
        for (int f = 0; f < 25; ++f) s.dir.Write("scan/d" + std::to_string(d) + "/f" + std::to_string(f) + ".exe", std::string("MZ"));
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        freopen("/dev/null", "w", stderr);
        setenv("TROVEX_HOME", (s.dir.Path() + "/").c_str(), 1);
        // Started without a shell in between, so pid is trovex-cli itself and the signal reaches
        // it directly.
        execl(kCli.c_str(), kCli.c_str(), "grab", "--ini", s.ini.c_str(), "--all", static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit ends the child without running the test program's
        // exit handlers.
        _exit(127);
    }
    // As long as the parent held this write end open, fgets would never see the end of the output.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char buf[4096];
    std::string seen;
    bool sent = false;
    while (std::fgets(buf, sizeof buf, lines)) {
        seen += buf;
        // The first "processing" line proves that the scan is under way. The signal is sent once,
        // and reading goes on to the end so that the program cannot block on a full pipe and its
        // closing message is caught.
        if (!sent && std::string(buf).rfind("processing ", 0) == 0) {
            kill(pid, SIGINT);
            sent = true;
        }
    }
    fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(sent);
    // The program has to end by itself with status 0; death by SIGINT would make WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(seen.find("Stopped at your request !"), std::string::npos);
    std::string marker = IniFile(s.ini).ReadString("Config", "LastDirScanned", "");
    // rfind with position 0 tests for a prefix: the marker must name one of the numbered folders,
    // whichever the scan had reached.
    EXPECT_EQ(marker.rfind(s.dir / "scan/d", 0), 0u) << marker;
    EXPECT_TRUE(IniFile(s.ini).ReadBool("Config", "LastSuccess", false));
}

}  // namespace
}  // namespace trovex
