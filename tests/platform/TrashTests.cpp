/*
 * Moves real files, links and folders to the trash and back, then checks the disk and the info
 * files. Most tests point XDG_DATA_HOME into a temporary folder through TrashFixture, so the home
 * trash is created there. MoveToTrash returns a record of the original path, the trashed path and
 * the info file, and RestoreFromTrash takes that record to undo the move. The last test needs a
 * second file system and skips itself without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Trash.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;

// A trash of its own: the data folder does not exist yet, as on a new
// account.
struct TrashFixture {
    // Must stay ahead of `data`, whose initializer uses it: members are built in declaration order
    // and destroyed in reverse.
    TempDir dir;
    ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    std::string Trash() const { return dir / "data/Trash"; }
};

TEST(Trash, FileGoesToTheTrashOfADataFolderThatDidNotExistWithItsInfo) {
    TrashFixture f;
    // The space and the percent sign stay as they are in the trashed name, but the Path line of
    // the info file escapes them as %20 and %25.
    std::string file = f.dir.Write("sorting/a b%c.bmp", "BM-bytes");
    ASSERT_FALSE(fs::exists(f.dir / "data"));

    TrashedItem item = MoveToTrash(file);

    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(item.Original, file);
    EXPECT_EQ(item.InTrash, f.Trash() + "/files/a b%c.bmp");
    EXPECT_EQ(ReadFileText(item.InTrash), "BM-bytes");
    EXPECT_EQ(item.InfoFile, f.Trash() + "/info/a b%c.bmp.trashinfo");
    std::string info = ReadFileText(item.InfoFile);
    // Temporary folder names hold only characters that stay as they are.
    EXPECT_NE(info.find("[Trash Info]\nPath=" + f.dir.Path() + "/sorting/a%20b%25c.bmp\n"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << info;
    struct stat st {};
    ASSERT_EQ(::stat(f.Trash().c_str(), &st), 0);
    // Only the owner may enter the trash.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Trash, ItemsOfOneNameKeepApartAndALinkIsTrashedItself) {
    TrashFixture f;
    std::string one = f.dir.Write("a/x.bmp", "one");
    std::string two = f.dir.Write("b/x.bmp", "two");
    std::string target = f.dir.Write("target.txt", "kept");
    std::string link = f.dir / "link.txt";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    TrashedItem first = MoveToTrash(one);
    TrashedItem second = MoveToTrash(two);
    TrashedItem linked = MoveToTrash(link);

    EXPECT_NE(first.InTrash, second.InTrash);
    EXPECT_EQ(ReadFileText(first.InTrash), "one");
    EXPECT_EQ(ReadFileText(second.InTrash), "two");
    EXPECT_TRUE(fs::exists(second.InfoFile));
    // is_symlink looks at the link itself, so this shows that the link was moved and not a copy of
    // its target.
    EXPECT_TRUE(fs::is_symlink(linked.InTrash));
    EXPECT_EQ(ReadFileText(target), "kept");

    // A name that leaves no room for ".trashinfo" is cut in the trash; the
    // info keeps the whole original name.
    std::string longName = std::string(246, 'n') + ".bmp";
    TrashedItem cut = MoveToTrash(f.dir.Write(longName, "long"));
    EXPECT_EQ(ReadFileText(cut.InTrash), "long");
    // The name has 246 + 4 = 250 characters and fits the usual limit of 255, but the ten of
    // ".trashinfo" would make it 260.
    EXPECT_LE(fs::path(cut.InfoFile).filename().string().size(), 255u);
    EXPECT_NE(ReadFileText(cut.InfoFile).find(longName + "\n"), std::string::npos);
}

TEST(Trash, FolderTreeGoesAndComesBack) {
    TrashFixture f;
    f.dir.Write("tree/sub/deep.ico", "icon");
    f.dir.Write("tree/top.bmp", "bmp");

    TrashedItem item = MoveToTrash(f.dir / "tree");
    EXPECT_FALSE(fs::exists(f.dir / "tree"));
    EXPECT_EQ(ReadFileText(item.InTrash + "/sub/deep.ico"), "icon");

    RestoreFromTrash(item);
    EXPECT_EQ(ReadFileText(f.dir / "tree/sub/deep.ico"), "icon");
    EXPECT_EQ(ReadFileText(f.dir / "tree/top.bmp"), "bmp");
    EXPECT_FALSE(fs::exists(item.InTrash));
    EXPECT_FALSE(fs::exists(item.InfoFile));
}

TEST(Trash, RefusalsLeaveEverythingInPlace) {
    TrashFixture f;
    // Putting back onto a name that is taken again keeps both.
    std::string file = f.dir.Write("p.bmp", "old");
    TrashedItem item = MoveToTrash(file);
    f.dir.Write("p.bmp", "new");
    // The refused restore must leave the item and its info file in the trash, so that it can still
    // be put back later.
    EXPECT_THROW(RestoreFromTrash(item), TrashError);
    EXPECT_EQ(ReadFileText(file), "new");
    EXPECT_EQ(ReadFileText(item.InTrash), "old");
    EXPECT_TRUE(fs::exists(item.InfoFile));

    // A missing item: an error, and no info file left behind.
    EXPECT_THROW(MoveToTrash(f.dir / "missing.bmp"), TrashError);
    // The one entry belongs to p.bmp; a leftover from the missing file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.Trash() + "/info"), fs::directory_iterator()), 1);

    // The folder that holds the trash cannot go into it.
    EXPECT_THROW(MoveToTrash(f.dir / "data"), TrashError);
    EXPECT_TRUE(fs::exists(f.Trash()));
}

TEST(Trash, HomeTrashFolderFollowsTheDataFolderRule) {
    // Stays set for all three blocks, while each inner XDG_DATA_HOME ends with its own block.
    ScopedEnv home("HOME", "/home/ann");
    {
        ScopedEnv data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(HomeTrashFolder(), "/home/ann/.local/share/Trash");
    }
    {
        // A relative value is not a data folder.
        ScopedEnv data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(HomeTrashFolder(), "/home/ann/.local/share/Trash");
    }
    {
        // The trailing slash must not show up doubled in the result.
        ScopedEnv data("XDG_DATA_HOME", "/srv/data/");
        EXPECT_EQ(HomeTrashFolder(), "/srv/data/Trash");
    }
}

TEST(Trash, AnItemOnAnotherFileSystemGoesToThatFileSystemsTrash) {
    TrashFixture f;
    struct stat shm {}, tmp {};
    // Differing st_dev values mean different file systems. If they match, the item would go to the
    // home trash and the checks below would not apply.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(f.dir.Path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    std::string top = "/dev/shm/.Trash-" + std::to_string(::getuid());
    // Remembered because this folder lies outside the temporary one and may hold the user's own
    // items; the cleanup removes it only if it was absent before.
    bool hadTrash = fs::exists(top);
    // The process id keeps test runs at the same time out of each other's folder.
    std::string folder = "/dev/shm/trovex-trash-" + std::to_string(::getpid());
    fs::create_directories(folder);
    std::string file = folder + "/far.bmp";
    { std::ofstream(file) << "far"; }

    TrashedItem item = MoveToTrash(file);

    EXPECT_EQ(item.InTrash.rfind(top + "/files/", 0), 0u) << item.InTrash;
    EXPECT_EQ(ReadFileText(item.InTrash), "far");
    // Paths in a top folder's trash are relative to that folder.
    EXPECT_NE(ReadFileText(item.InfoFile).find("\nPath=trovex-trash-"), std::string::npos);
    RestoreFromTrash(item);
    EXPECT_EQ(ReadFileText(file), "far");

    std::error_code ec;
    // With an error_code remove_all reports failure instead of throwing, so a cleanup problem does
    // not fail the test.
    fs::remove_all(folder, ec);
    if (!hadTrash) fs::remove_all(top, ec);
}

}  // namespace
}  // namespace trovex::test
