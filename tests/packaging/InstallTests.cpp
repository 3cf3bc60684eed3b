// Trovex installed like a Linux program: `cmake --install` into a temporary
// prefix (and with DESTDIR), the installed programs run from there, the
// desktop entry and AppStream data checked by their validators, and the
// Debian package that cpack builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "TrovexVersion.h"
#include "tests/support/Command.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

namespace fs = std::filesystem;

const std::string kBuild = TROVEX_BINARY_DIR;
const std::string kAppId = "invalid.trovex.Trovex";

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs `command` without the test's own program folder, with HOME and the
// XDG data folder inside `dir`.
std::string RunInstalled(const test::TempDir& dir, const std::string& command, int* status) {
    return test::RunCommand("env -u TROVEX_HOME HOME=" + Quote(dir / "home") + " XDG_DATA_HOME=" +
                                Quote(dir / "data") + " QT_QPA_PLATFORM=offscreen " + command + " 2>&1",
                            status);
}

// The value of `key` in the desktop entry or metainfo text `text`.
std::string Match(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

// What a desktop needs of an installed tree under `root` (PREFIX or the
// package's /usr): both validators pass, and the names the files give each
// other exist.
void CheckDesktopFiles(const std::string& root) {
    const std::string desktop = root + "/share/applications/" + kAppId + ".desktop";
    const std::string metainfo = root + "/share/metainfo/" + kAppId + ".metainfo.xml";
    int status = -1;
    std::string out = test::RunCommand("desktop-file-validate " + Quote(desktop) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    out = test::RunCommand("appstreamcli validate --no-net " + Quote(metainfo) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << out;

    const std::string entry = test::ReadFileText(desktop);
    EXPECT_EQ(Match(entry, "\\nExec=([^\\n]*)"), "trovex %F");
    const std::string icon = Match(entry, "\\nIcon=([^\\n]*)");
    for (const char* size : {"16x16", "32x32", "48x48", "128x128", "256x256"})
        EXPECT_TRUE(fs::exists(root + "/share/icons/hicolor/" + size + "/apps/" + icon + ".png")) << size;
    EXPECT_EQ(Match(test::ReadFileText(metainfo), "<launchable type=\"desktop-id\">([^<]*)<"), kAppId + ".desktop");
}

TEST(Install, AnInstalledCopyRunsFromItsPrefixAndKeepsItsFilesInTheUsersDataFolder) {
    test::TempDir dir;
    const std::string prefix = dir / "prefix";
    int status = -1;
    std::string out = test::RunCommand(std::string(TROVEX_CMAKE) + " --install " + Quote(kBuild) + " --prefix " +
                                           Quote(prefix) + " 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << out;
    for (const char* file : {"bin/trovex", "bin/trovex-cli", "share/trovex/help/index.html",
                             "share/man/man1/trovex.1.gz", "share/man/man1/trovex-cli.1.gz"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    CheckDesktopFiles(prefix);

    // The help book is found from the program's own place.
    out = RunInstalled(dir, Quote(prefix + "/bin/trovex") + " --help", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("The help book: " + prefix + "/share/trovex/help/index.html"), std::string::npos) << out;

    // The Qt part is found from the installed program's place: its command
    // runs (and refuses the argument) instead of failing to load.
    out = RunInstalled(dir, Quote(prefix + "/bin/trovex-cli") + " check-update --bogus", &status);
    EXPECT_EQ(status, 3) << out;

    // The sample is installed beside the help; dump reads it.
    const std::string sample = prefix + "/share/trovex/Specimo.EXE";
    if (!fs::exists(fs::path(kBuild) / "bin/Specimo.EXE")) GTEST_SKIP() << "built without the sample";
    out = RunInstalled(dir, Quote(prefix + "/bin/trovex-cli") + " dump " + Quote(sample), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[DOS Header]"), std::string::npos);

    // A grab with the default output folders: they and the log land in the
    // user's data folder, never beside the installed program.
    dir.Write("grab.ini", "[Config]\nHideWarn=1\nLogFile=1\nSrchBMP=1\n");
    out = RunInstalled(dir, Quote(prefix + "/bin/trovex-cli") + " grab --ini " + Quote(dir / "grab.ini") +
                                " --file " + Quote(sample),
                       &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::exists(dir / "data/Trovex/Trovex.LOG")) << out;
    int written = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "data/Trovex"))
        written += e.is_regular_file() && e.path().filename() != "Trovex.LOG";
    EXPECT_GT(written, 0) << out;
    EXPECT_FALSE(fs::exists(prefix + "/bin/Trovex.LOG"));
    EXPECT_FALSE(fs::exists(prefix + "/bin/Bitmaps"));
}

TEST(Install, DestdirStagesTheTreeUnderItsPrefix) {
    test::TempDir dir;
    int status = -1;
    std::string out = test::RunCommand("DESTDIR=" + Quote(dir / "stage") + " " + TROVEX_CMAKE + " --install " +
                                           Quote(kBuild) + " --prefix /opt/trovex 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::exists(dir / "stage/opt/trovex/bin/trovex-cli"));
    EXPECT_TRUE(fs::exists(dir / "stage/opt/trovex/share/trovex/help/index.html"));
    EXPECT_FALSE(fs::exists("/opt/trovex"));
}

TEST(Install, TheDebianPackageHoldsTheProgramAndItsLibraryDependencies) {
    if (!test::HaveTool("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-dev is not installed";
    test::TempDir dir;
    int status = -1;
    std::string out = test::RunCommand("cd " + Quote(kBuild) + " && " + TROVEX_CPACK + " -G DEB -B " +
                                           Quote(dir / "deb") + " 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << out;
    const std::string deb = test::RunCommand("ls " + Quote(dir / "deb") + "/trovex_*_*.deb");
    ASSERT_FALSE(deb.empty());
    const std::string package = deb.substr(0, deb.find('\n'));

    std::string files = test::RunCommand("dpkg-deb -c " + Quote(package));
    for (const char* file : {"./usr/bin/trovex\n", "./usr/bin/trovex-cli\n", "./usr/lib/trovex/trovex-cli-qt.so\n",
                             "./usr/share/trovex/help/index.html\n",
                             "./usr/share/applications/invalid.trovex.Trovex.desktop\n",
                             "./usr/share/metainfo/invalid.trovex.Trovex.metainfo.xml\n",
                             "./usr/share/man/man1/trovex-cli.1.gz\n"})
        EXPECT_NE(files.find(file), std::string::npos) << file;
    // Nothing of the build or the tests travels with the program.
    EXPECT_EQ(files.find("_tests"), std::string::npos);
    EXPECT_EQ(files.find("/include/"), std::string::npos);

    // Library dependencies found by dpkg-shlibdeps, with their versions.
    std::string depends = test::RunCommand("dpkg-deb -f " + Quote(package) + " Depends");
    EXPECT_TRUE(std::regex_search(depends, std::regex("libqt6core6 \\(>= [0-9.]+\\)"))) << depends;
    EXPECT_TRUE(std::regex_search(depends, std::regex("libc6 \\(>= [0-9.]+\\)"))) << depends;
    EXPECT_EQ(test::RunCommand("dpkg-deb -f " + Quote(package) + " Version"), std::string(TROVEX_VERSION) + "\n");

    // What it installs passes the validators too.
    test::RunCommand("dpkg-deb -x " + Quote(package) + " " + Quote(dir / "root"), &status);
    ASSERT_EQ(status, 0);
    CheckDesktopFiles(dir / "root/usr");
}

}  // namespace
}  // namespace trovex
