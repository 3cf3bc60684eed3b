#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include "OrganizerFixture.h"
#include "organizer/DuplicateFinder.h"

namespace trovex::test {
namespace {

// Three identical files (one in a sub-folder), two of one size that differ
// in their last byte, a file of its own, and names of the first file that
// must not count as more copies: a link, a hard link and a hidden copy.
QString DuplicateFolder(const TempDir& dir) {
    QString root = QString::fromStdString(dir / "pics");
    QByteArray same(5000, 'p');
    QByteArray near = QByteArray(3000, 'q');
    WriteText(root + "/a.bmp", same);
    WriteText(root + "/b.bmp", same);
    WriteText(root + "/sub/c.bmp", same);
    WriteText(root + "/near1.bmp", near + 'x');
    WriteText(root + "/near2.bmp", near + 'y');
    WriteText(root + "/alone.bmp", "alone");
    WriteText(root + "/.hidden.bmp", same);
    QFile::link(root + "/a.bmp", root + "/link.bmp");
    EXPECT_EQ(::link(QFile::encodeName(root + "/a.bmp").constData(), QFile::encodeName(root + "/hard.bmp").constData()),
              0);
    return root;
}

TEST(Duplicates, IdenticalContentGroupsAndNearlyIdenticalDoesNot) {
    TempDir dir;
    QString root = DuplicateFolder(dir);
    std::vector<DuplicateGroup> groups = FindDuplicates(root);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Size, 5000);
    // a.bmp and hard.bmp are one file: whichever name the walk met first.
    ASSERT_EQ(groups[0].Paths.size(), 3);
    EXPECT_TRUE(groups[0].Paths.contains(root + "/b.bmp"));
    EXPECT_TRUE(groups[0].Paths.contains(root + "/sub/c.bmp"));
    EXPECT_TRUE(groups[0].Paths.contains(root + "/a.bmp") != groups[0].Paths.contains(root + "/hard.bmp"));
}

TEST(Duplicates, ProgressCountsTheHashedFilesAndCanStop) {
    TempDir dir;
    QString root = DuplicateFolder(dir);
    std::vector<std::pair<int, int>> calls;
    FindDuplicates(root, [&](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    });
    // Only files that share a size are read: the three copies and the two
    // near ones.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back(), std::make_pair(5, 5));

    int seen = 0;
    std::vector<DuplicateGroup> stopped = FindDuplicates(root, [&](int, int) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(stopped.empty());
}

}  // namespace
}  // namespace trovex::test
