/*
 * Checks copying and moving of files on a real file system, using a fresh temporary folder per
 * test. A copy builds the new content in a temporary file, so the tests look at both the target's
 * bytes and the folder listing: a failure must leave the old target and no leftovers. Copying may
 * replace a target, while moving refuses to. Results come back as a TransferOutcome, failures as
 * FileTransferError.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileTransfer.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to compare reliably.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileTransfer, CopyMakesTheFolderReplacesTheTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    // Three MiB plus three bytes leaves a short tail after the last full megabyte, which a faulty
    // copy loop could lose.
    std::string source = dir.Write("src/pic.bmp", std::string(3 << 20, 'x') + "end");
    ::chmod(source.c_str(), 0444);
    std::string target = dir / "new/deeper/pic.bmp";

    EXPECT_EQ(CopyFileOver(source, target), TransferOutcome::Done);
    EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(source));
    // A read-only source gives a copy that can be overwritten later.
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);

    dir.Write("src/other.bmp", "other");
    EXPECT_EQ(CopyFileOver(dir / "src/other.bmp", target), TransferOutcome::Done);
    EXPECT_EQ(ReadFileText(target), "other");
    EXPECT_EQ(Names(dir / "new/deeper"), std::vector<std::string>{"pic.bmp"});
}

TEST(FileTransfer, CopyOntoItselfDoesNothing) {
    TempDir dir;
    std::string file = dir.Write("a/pic.bmp", "picture");
    std::string hard = dir / "hard.bmp";
    // A hard link is a second name for the same file, so comparing paths, even normalised ones,
    // would not detect it.
    ASSERT_EQ(::link(file.c_str(), hard.c_str()), 0);
    for (const std::string& target : {file, dir / "a/../a/pic.bmp", hard}) {
        EXPECT_EQ(CopyFileOver(file, target), TransferOutcome::SameFile) << target;
        EXPECT_EQ(ReadFileText(file), "picture");
    }
    EXPECT_TRUE(SameFile(file, hard));
    EXPECT_FALSE(SameFile(file, dir / "missing"));
}

TEST(FileTransfer, FailedCopiesKeepTheOldTargetWhole) {
    TempDir dir;
    std::string target = dir.Write("t/pic.bmp", "old");
    dir.Write("folder/inside", "x");
    EXPECT_THROW(CopyFileOver(dir / "missing.bmp", target), FileTransferError);
    EXPECT_THROW(CopyFileOver(dir / "folder", target), FileTransferError);
    EXPECT_THROW(CopyFileOver(target, dir / "folder"), FileTransferError);
    // This file opens but refuses its first read: the copy fails after the
    // temporary file was made.
    EXPECT_THROW(CopyFileOver("/proc/self/mem", target), FileTransferError);
    EXPECT_EQ(ReadFileText(target), "old");
    EXPECT_EQ(Names(dir / "t"), std::vector<std::string>{"pic.bmp"});
}

TEST(FileTransfer, MoveNeverReplacesAndCrossesFileSystems) {
    TempDir dir;
    std::string source = dir.Write("a/pic.bmp", "picture");
    std::string taken = dir.Write("b/pic.bmp", "taken");
    // Both files must survive the refusal, the source as well as the target.
    EXPECT_THROW(MoveFileTo(source, taken), FileTransferError);
    EXPECT_EQ(ReadFileText(source), "picture");
    EXPECT_EQ(ReadFileText(taken), "taken");

    EXPECT_EQ(MoveFileTo(source, dir / "c/new/pic.bmp"), TransferOutcome::Done);
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ReadFileText(dir / "c/new/pic.bmp"), "picture");

    // A rename cannot cross file systems, so differing device numbers are needed to exercise a
    // move that has to copy and then remove the source.
    struct stat shm {}, tmp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.Path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // The process id keeps parallel runs from using the same name outside the temporary folder.
    std::string far = "/dev/shm/trovex-move-" + std::to_string(::getpid()) + ".bmp";
    EXPECT_EQ(MoveFileTo(dir / "c/new/pic.bmp", far), TransferOutcome::Done);
    EXPECT_FALSE(fs::exists(dir / "c/new/pic.bmp"));
    EXPECT_EQ(ReadFileText(far), "picture");
    fs::remove(far);
}

}  // namespace
}  // namespace trovex::test
