// Cleanup empties output folders only: a folder that holds the user's home,
// the program's files, the folders being searched or other output folders
// is left alone, and the log says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "grab/Cleanup.h"
#include "tests/support/ScopedEnv.h"

namespace trovex {
namespace {

namespace fs = std::filesystem;
using test::EngineFixture;
using test::ScopedEnv;

TEST(Cleanup, RefusesFoldersThatHoldMoreThanOutput) {
    EngineFixture f;
    const std::string home = f.dir / "home";
    const std::string program = f.dir / "prog";
    ScopedEnv homeEnv("HOME", home);
    ScopedEnv programEnv("TROVEX_HOME", program + "/");
    fs::create_directories(home);
    fs::create_directories(program);
    fs::create_directories(f.dir / "work/searched");
    fs::create_directory_symlink(home, f.dir / "homelink");
    f.dir.Write("d/a.exe", std::string("MZ"));
    f.settings.Cleanup = true;
    f.settings.SrchDir = "/nonexistent; " + (f.dir / "work/searched") + " ;";

    struct Case {
        std::string folder;  // BmpDir, the only kind switched on
        std::string line;    // "" : emptied
    };
    const Case cases[] = {
        {home, "the home folder"},
        {home + "/", "the home folder"},
        {f.dir / "out/../home", "the home folder"},
        {f.dir / "homelink", "the home folder"},
        {f.dir.Path(), "holds the home folder " + home},
        {program, "the program folder"},
        {f.dir / "work/searched", "a folder of the search list"},
        {f.dir / "work", "holds the search folder " + (f.dir / "work/searched")},
        {f.dir / "out", "holds the output folder " + f.Out("Icons")},
        {f.Out("Bitmaps"), ""},
        // Two kinds sharing a folder hold nothing of each other.
        {f.Out("Icons"), ""},
    };
    for (const Case& c : cases) {
        f.settings.BmpDir = c.folder;
        f.settings.SrchBMP = true;
        fs::path marker = fs::path(c.folder) / "keep.txt";
        fs::create_directories(marker.parent_path());
        std::ofstream(marker) << "not output";
        f.engine.ScanDir(f.dir / "d", false);
        ASSERT_TRUE(f.engine.LastScanRan()) << c.folder;
        auto refused = f.LinesStarting("not cleaned up: ");
        if (c.line.empty()) {
            EXPECT_TRUE(refused.empty()) << c.folder << ": " << (refused.empty() ? "" : refused[0]);
            EXPECT_FALSE(fs::exists(marker)) << c.folder << " was not emptied";
        } else {
            EXPECT_EQ(refused, std::vector<std::string>{"not cleaned up: " + c.folder + " (" + c.line + ")"});
            EXPECT_TRUE(fs::exists(marker)) << c.folder << " was emptied";
        }
    }
    // The folder of the settings file counts as a program folder, wherever
    // it is (trovex-cli --ini).
    EXPECT_EQ(CleanupRefusal(f.settings, f.dir / "home/..", CleanupPlaces{"/nowhere", {f.dir.Path()}}),
              "the program folder");
}

TEST(Cleanup, RootAndEmptyFoldersAndTheListOfFoldersToEmpty) {
    AppSettings s;
    CleanupPlaces places{"/home/nobody-here", {"/opt/trovex/"}};
    EXPECT_EQ(CleanupRefusal(s, "/", places), "the root folder");
    EXPECT_EQ(CleanupRefusal(s, "//", places), "the root folder");
    EXPECT_EQ(CleanupRefusal(s, "/home", places), "holds the home folder /home/nobody-here");
    EXPECT_EQ(CleanupRefusal(s, "/opt", places), "holds the program folder /opt/trovex");
    EXPECT_EQ(CleanupRefusal(s, "/home/nobody-here-too", places), "");  // a longer name is no descendant
    EXPECT_EQ(CleanupRefusal(s, "", places), "");                       // never emptied anyway

    // Executables, web pages, texts and libraries are never emptied; the
    // "disabled" bitmaps come last.
    for (const OutputKindInfo& k : OutputKinds()) {
        s.*k.Folder = std::string("/o/") + k.Name;
        s.*k.Flag = true;
    }
    EXPECT_EQ(CleanupFolders(s), (std::vector<std::string>{"/o/Bitmaps", "/o/Icons", "/o/Cursors", "/o/AVIs",
                                                           "/o/Sounds", "/o/JPGs", "/o/Strings", "/o/Fonts",
                                                           "/o/Dialogs", "/o/Menus", "/o/Other", "/o/BigBMPs",
                                                           "/o/Ico2Bmp", "/o/Disabled"}));
    s.SrchICO = false;
    s.SrchDisabled = false;
    EXPECT_EQ(CleanupFolders(s).size(), 12u);
}

}  // namespace
}  // namespace trovex
