// The browser's temporary files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "view/TempFiles.h"

namespace trovex {
namespace {

TEST(TempFiles, PrivateUniqueAndGone) {
    test::TempDir dir;
    // Must be set before the first name is made, as the names are expected inside this folder.
    test::ScopedEnv tmp("TMPDIR", dir.Path());
    std::string a = MakeTempFileName("AVI");
    std::string b = MakeTempFileName("AVI");
    EXPECT_NE(a, b);
    // rfind with position 0 tests for a prefix only.
    EXPECT_EQ(a.rfind(dir.Path() + "/AVI", 0), 0u) << a;
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Making the name already creates the file, readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    WriteTempFile(a, "clip", 4);
    EXPECT_EQ(test::ReadFileText(a), "clip");
    // DeleteTempFile empties the string it is given, so the path is copied first to look for the
    // file afterwards.
    std::string path = a;
    DeleteTempFile(a);
    EXPECT_TRUE(a.empty());
    EXPECT_NE(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(::stat(b.c_str(), &st), 0);
}

TEST(TempFiles, NoFolderNoFile) {
    test::ScopedEnv tmp("TMPDIR", "/nonexistent-folder-of-trovex");
    EXPECT_THROW(MakeTempFileName("AVI"), eTempFileError);
}

}  // namespace
}  // namespace trovex
