/*
 * Runs the media generator a second time into a temporary folder and compares the names and bytes
 * with what the build produced, then checks its exit status for bad arguments.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "SampleMedia.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;

// The build writes the media into the program's resources; drawing them
// again must give the same bytes.
TEST(MediaGenerator, WritesTheSameFilesOnEveryRun) {
    TempDir again;
    std::string folder = again / "media";
    ASSERT_EQ(RunMediaGenerator(folder), 0);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder))
        written.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so both name lists are sorted before they are
    // compared.
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected = SampleMediaNames();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);

    for (const std::string& name : SampleMediaNames()) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> built = ReadGenerated(name);
        EXPECT_FALSE(built.empty());
        EXPECT_TRUE(built == ReadFileBytes(folder + "/" + name)) << "the files differ";
    }
}

TEST(MediaGenerator, FailsWithoutAFolderOrWhenItCannotWrite) {
    // An empty folder makes RunMediaGenerator leave the argument out altogether.
    EXPECT_EQ(RunMediaGenerator(""), 2);
    TempDir dir;
    // A plain file in the place of a parent folder makes the path impossible to create, whatever
    // rights the user has.
    std::string blocker = dir.Write("file", std::string("not a folder"));
    EXPECT_EQ(RunMediaGenerator(blocker + "/media"), 1);
}

}  // namespace
}  // namespace trovex::test
