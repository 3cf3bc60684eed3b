/*
 * Checks how a group list file is split into lines and how a filter narrows the rows shown. Each
 * test writes small files into its own folder, loads them and compares the visible rows. Row
 * numbers count what the filter lets through, line numbers count the file, and loading again
 * replaces the earlier content.
 */
#include <gtest/gtest.h>

#include "nntp/GroupList.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

// Copies the rows into strings so that they can be compared as a whole. An active filter applies.
std::vector<std::string> Rows(const GroupList& list) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < list.RowCount(); ++i) rows.emplace_back(list.Row(i));
    return rows;
}

TEST(GroupList, LinesEndInCrLfOrLfAndAnUnendedLastLineIsNoLine) {
    TempDir dir;
    GroupList list;
    ASSERT_EQ(list.Load(dir.Write("a.lst", std::string("comp.lang.c\r\nalt.test\nrec.x\r\n\r\nlast.unended"))),
              GroupList::LoadResult::Ok);
    // The blank line counts as an empty row, while "last.unended" is missing because no line end
    // follows it.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"comp.lang.c", "alt.test", "rec.x", ""}));
    EXPECT_EQ(list.Load(dir.Write("empty.lst", std::string())), GroupList::LoadResult::Ok);
    EXPECT_EQ(list.RowCount(), 0u);
    EXPECT_EQ(list.Load(dir.Write("one.lst", std::string("no line end"))), GroupList::LoadResult::Ok);
    EXPECT_EQ(list.RowCount(), 0u);
    EXPECT_EQ(list.Load(dir / "missing.lst"), GroupList::LoadResult::Missing);
    EXPECT_EQ(list.Load(dir.Path()), GroupList::LoadResult::Unreadable);
}

TEST(GroupList, FilterIsACaseSensitiveSubstringOfTheLineAlone) {
    TempDir dir;
    GroupList list;
    list.Load(dir.Write("a.lst", std::string("comp.lang.c\r\nComp.big\r\nalt.comp\r\nrec.compost\r\nxcom\r\n"
                                             "pcomp\rzz\r\nend.comp")));
    list.SetFilter("comp");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"comp.lang.c", "alt.comp", "rec.compost", "pcomp\rzz"}));
    EXPECT_EQ(list.LineOfRow(1), 2u);
    // A hit may not reach into the line end, nor into the unended last line.
    list.SetFilter("zz");
    EXPECT_EQ(list.RowCount(), 1u);
    list.SetFilter("xcom\r");
    EXPECT_EQ(list.RowCount(), 0u);
    // An empty filter text matches nothing; no filter shows every line.
    list.SetFilter("");
    EXPECT_TRUE(list.Filtering());
    EXPECT_EQ(list.RowCount(), 0u);
    list.ClearFilter();
    // Six ended lines; "pcomp\rzz" is one of them, as a lone CR ends nothing, and end.comp is not
    // counted.
    EXPECT_EQ(list.RowCount(), 6u);
}

}  // namespace
}  // namespace trovex::test
