/*
 * Checks the list of articles waiting for download, in memory and as a file. Rows have four text
 * cells and an id handed out by Append; the file holds them tab-separated under a header row. The
 * tests write and reload lists, read irregular files, remove rows by position or id, and sort.
 */
#include <gtest/gtest.h>

#include "nntp/PendingList.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

TEST(PendingList, FileHasHeaderRowTabsAndCrLf) {
    TempDir dir;
    PendingList list;
    list.Append("Nice pic", "ann@example.org", "21", "5");
    list.Append("Another", "bob@example.org", "300", "17");
    ASSERT_TRUE(list.Save(dir / "alt.pics.Pend"));
    EXPECT_EQ(ReadFileText(dir / "alt.pics.Pend"),
              "Subject:\tSender:\tSize (kb):\tArt.#\r\n"
              "Nice pic\tann@example.org\t21\t5\r\n"
              "Another\tbob@example.org\t300\t17\r\n");
    PendingList back;
    ASSERT_TRUE(back.Load(dir / "alt.pics.Pend"));
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_EQ(back.At(1).cells, list.At(1).cells);
}

TEST(PendingList, TabInSubjectBecomesABlankSoCellsNeverShift) {
    TempDir dir;
    PendingList list;
    // CR and LF would break the row just as a tab would. Each becomes a blank of its own, hence
    // the two blanks in "a b  c".
    list.Append("left\tright", "a\tb\r\nc", "30", "42");
    ASSERT_TRUE(list.Save(dir / "g.Pend"));
    PendingList back;
    ASSERT_TRUE(back.Load(dir / "g.Pend"));
    ASSERT_EQ(back.Count(), 1u);
    EXPECT_EQ(back.At(0).cells, (PendingList::Cells{"left right", "a b  c", "30", "42"}));
}

TEST(PendingList, ReadsLfFilesAndShortOrLongLines) {
    TempDir dir;
    // The first line is skipped as the header, whatever it says. Missing cells are filled with
    // empty text, those beyond the fourth are dropped, and the last line counts even without a
    // line end.
    dir.Write("g.Pend", std::string("header\nonly subject\na\tb\tc\td\te\tf\n\tx\t1\t2"));
    PendingList list;
    ASSERT_TRUE(list.Load(dir / "g.Pend"));
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0).cells, (PendingList::Cells{"only subject", "", "", ""}));
    EXPECT_EQ(list.At(1).cells, (PendingList::Cells{"a", "b", "c", "d"}));
    EXPECT_EQ(list.At(2).cells, (PendingList::Cells{"", "x", "1", "2"}));
}

TEST(PendingList, RemovingRowsAndIdsHitsExactlyThoseRows) {
    PendingList list;
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(list.Append("s" + std::to_string(i), "x", "1", std::to_string(i)));
    // Positions refer to the list before the call. They come unsorted, with 3 given twice and 99
    // beyond the end, and exactly s1 and s3 may go.
    list.RemoveRows({3, 1, 3, 99});
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0).cells[0], "s0");
    EXPECT_EQ(list.At(1).cells[0], "s2");
    EXPECT_EQ(list.At(2).cells[0], "s4");
    // An id that is gone removes nothing else.
    EXPECT_FALSE(list.RemoveId(ids[1]));
    EXPECT_EQ(list.Count(), 3u);
    // s4 has moved from position 4 to 2 by now, but its id still finds it.
    EXPECT_TRUE(list.RemoveId(ids[4]));
    EXPECT_EQ(list.At(list.Count() - 1).cells[0], "s2");
}

TEST(PendingList, SortsSizesAndNumbersAsNumbers) {
    PendingList list;
    list.Append("b", "x", "100", "9");
    list.Append("a", "x", "21", "10");
    list.Append("c", "x", "3", "200");
    // As text the order would be 100, 21, 3; as numbers it is 3, 21, 100.
    list.Sort(PendingList::Size, true);
    EXPECT_EQ(list.At(0).cells[2], "3");
    EXPECT_EQ(list.At(2).cells[2], "100");
    // Descending: 200, 10, 9. Compared as text, 9 would come first.
    list.Sort(PendingList::Number, false);
    EXPECT_EQ(list.At(0).cells[3], "200");
    EXPECT_EQ(list.At(2).cells[3], "9");
    list.Sort(PendingList::Subject, true);
    EXPECT_EQ(list.At(0).cells[0], "a");
}

}  // namespace
}  // namespace trovex::test
