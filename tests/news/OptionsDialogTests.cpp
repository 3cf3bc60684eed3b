/*
 * Tests the news options dialog against a real settings file and a list file of newsgroups.
 * ListFile must run after the fixture and before the dialog is built, because the dialog reads the
 * list while it is constructed. The tests then filter and tick groups in the source list, move
 * them to or from the destination list, and end with OK or cancel. What was saved is read back
 * from the INI file, not from the dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "NewsWindowFixture.h"
#include "news/GroupListModel.h"
#include "news/TfrmCfgNNTP2.h"
#include "platform/IniFile.h"
#include "settings/NewsOptions.h"
#include "settings/SettingsKeys.h"
#include "tests/support/ScriptedNntpServer.h"

namespace trovex::test {
namespace {

// Names `text` as the list file of the settings ("groups.lst").
std::string ListFile(NewsWindowFixture& f, const std::string& text) {
    std::string path = f.dir.Write("groups.lst", text);
    IniFile(f.dir / "Trovex.INI").WriteString(section::NNTP, key::NewSrc, path);
    // The path was written to the file only; without this reload the settings in memory would not
    // know the new list.
    LoadSettings();
    return path;
}

std::vector<QString> Destination(TfrmCfgNNTP2& d) {
    std::vector<QString> names;
    for (int i = 0; i < d.Destination()->count(); ++i) names.push_back(d.Destination()->item(i)->text());
    return names;
}

TEST(NewsOptions, FilterShowsTheLinesThatContainTheTextCaseIncluded) {
    NewsWindowFixture f(119, {});
    // Five names but four groups: the last line has no line end and is not counted.
    ListFile(f, "comp.lang.c\r\nComp.big\r\nalt.comp.x\r\nrec.arts\r\nlast.comp.unended");
    TfrmCfgNNTP2 d;
    EXPECT_EQ(d.StatusLabel()->text(), "4 Newsgroups at 127.0.0.1");
    // Marks rec.arts. Filtering gives the row numbers a new meaning, so the mark must be gone
    // afterwards instead of resting on another group.
    d.SourceModel().SetMarked(3, true);
    // "comp" is found in comp.lang.c and, in the middle, in alt.comp.x, but not in Comp.big with
    // its capital letter.
    QTest::keyClicks(d.SearchBox(), "comp");
    EXPECT_EQ(d.SourceModel().rowCount(), 2);
    EXPECT_EQ(d.SourceModel().data(d.SourceModel().index(1), Qt::DisplayRole).toString(), "alt.comp.x");
    EXPECT_EQ(d.StatusLabel()->text(), "2 Newsgroups matching filter.");
    EXPECT_TRUE(d.SourceModel().MarkedRows().empty());
    // The box now holds "compX". alt.comp.x has only a small x and, besides, a dot in between, so
    // nothing matches.
    QTest::keyClicks(d.SearchBox(), "X");
    EXPECT_EQ(d.SourceModel().rowCount(), 0);
    EXPECT_EQ(d.StatusLabel()->text(), "0 Newsgroups matching filter.");
    // Emptied, even with the backspace key, the box shows every group again.
    for (int i = 0; i < 5; ++i) QTest::keyClick(d.SearchBox(), Qt::Key_Backspace);
    EXPECT_EQ(d.SourceModel().rowCount(), 4);
    EXPECT_EQ(d.StatusLabel()->text(), "4 Newsgroups at 127.0.0.1");
}

TEST(NewsOptions, TickedRowsAreAddedSortedAndOnlyOnce) {
    NewsWindowFixture f(119, {"beta.two"});
    ListFile(f, "Zulu.last\r\nalpha.one\r\nbeta.two\r\ngamma.three\r\n");
    TfrmCfgNNTP2 d;
    d.IncludeClicked();
    ASSERT_FALSE(f.prompts.empty());
    // The first 47 characters are exactly this sentence; any text after it is left unchecked.
    EXPECT_EQ(f.prompts.back().second.left(47), "Apparently, no groups are subscribed for scans.");
    // Ticks Zulu.last, alpha.one and beta.two. The last is in the destination already and must not
    // appear twice, and the sort ignores case, as by character code the capital Z would come
    // before every small letter.
    for (std::size_t row : {0u, 1u, 2u}) d.SourceModel().SetMarked(row, true);
    d.IncludeClicked();
    EXPECT_EQ(Destination(d), (std::vector<QString>{"alpha.one", "beta.two", "Zulu.last"}));
    EXPECT_TRUE(d.SourceModel().MarkedRows().empty());
    // The dialog is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the bar itself was hidden.
    EXPECT_TRUE(d.findChild<QProgressBar*>("ProgressBar")->isHidden());
}

TEST(NewsOptions, OkWritesTheGroupsInOrderEachWithItsOwnCounters) {
    NewsWindowFixture f(119, {"a.one", "b.two", "c.three", "d.four", "e.five"});
    IniFile ini(f.dir / "Trovex.INI");
    // The counters 100 to 104 identify their groups. With items 1 and 3 taken out, c.three moves
    // from place 2 to 1 and must bring 102 along, and e.five moves from 4 to 2 with 104.
    for (int i = 0; i < 5; ++i) ini.WriteString(section::NNTP_Grps, std::to_string(i) + "_Curr", std::to_string(100 + i));
    ListFile(f, "a.one\r\n");
    TfrmCfgNNTP2 d;
    ASSERT_EQ(d.Destination()->count(), 5);
    d.Destination()->item(1)->setSelected(true);
    d.Destination()->item(3)->setSelected(true);
    d.ExcludeClicked();
    d.accept();
    EXPECT_EQ(ReadNewsGroups(ini), (std::vector<std::string>{"a.one", "c.three", "e.five"}));
    EXPECT_EQ(ini.ReadString(section::NNTP_Grps, "1_Curr", ""), "102");
    EXPECT_EQ(ini.ReadString(section::NNTP_Grps, "2_Curr", ""), "104");
    // The shorter list must also clear the keys past its new end, both the names and the counters.
    EXPECT_FALSE(ini.ValueExists(section::NNTP_Grps, "3"));
    EXPECT_FALSE(ini.ValueExists(section::NNTP_Grps, "4_Curr"));
}

TEST(NewsOptions, LeftBoxesReachTheSettingsButCancelWritesNothing) {
    NewsWindowFixture f(119, {});
    ListFile(f, "a.one\r\n");
    // Taken after ListFile, which itself changes the INI file.
    std::string before = ReadFileText(f.dir / "Trovex.INI");
    TfrmCfgNNTP2 d;
    auto* server = d.findChild<QLineEdit*>("edServer");
    server->setText("news.example.net");
    // setText does not emit this signal, so it is sent by hand, as if the user had left the box.
    emit server->editingFinished();
    d.reject();
    // Leaving a box changes the settings in memory at once. Cancel does not take that back; it
    // only keeps the file as it was.
    EXPECT_EQ(Settings().Server, "news.example.net");
    EXPECT_EQ(ReadFileText(f.dir / "Trovex.INI"), before);
}

TEST(NewsOptions, OkSealsThePasswordOfAMaskedBox) {
    NewsWindowFixture f(119, {}, "Name=reader\nPass=plain\n");
    ListFile(f, "a.one\r\n");
    TfrmCfgNNTP2 d;
    auto* pass = d.findChild<QLineEdit*>("edPass");
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pass->text(), "plain");
    d.findChild<QSpinBox*>("spPort")->setValue(8119);
    // Enter in the search box confirms the dialog as OK does.
    QTest::keyClick(d.SearchBox(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    IniFile ini(f.dir / "Trovex.INI");
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // stored value starts with "sealed:".
    EXPECT_EQ(ini.ReadString(section::NNTP, key::Pass, "").rfind("sealed:", 0), 0u);
    EXPECT_EQ(ini.ReadInteger(section::NNTP, key::Port, 0), 8119);
    // Reading the file again shows that the sealed value turns back into the password that was
    // entered.
    LoadSettings();
    EXPECT_EQ(Settings().Pass, "plain");
}

TEST(NewsOptions, MissingListWarnsAndAnEmptyListIsJustEmpty) {
    {
        // In a block of its own, so that this fixture's destructor clears the prompt handler
        // before the next fixture installs another.
        NewsWindowFixture f(119, {});
        IniFile(f.dir / "Trovex.INI").WriteString(section::NNTP, key::NewSrc, f.dir / "none.lst");
        LoadSettings();
        TfrmCfgNNTP2 d;
        ASSERT_EQ(f.prompts.size(), 1u);
        EXPECT_EQ(f.prompts[0].first, PromptKind::Warning);
        EXPECT_TRUE(f.prompts[0].second.startsWith("No Newsgroup list found!"));
    }
    NewsWindowFixture f(119, {});
    ListFile(f, "");
    TfrmCfgNNTP2 d;
    EXPECT_TRUE(f.prompts.empty());
    EXPECT_EQ(d.SourceModel().rowCount(), 0);
    EXPECT_FALSE(d.findChild<QPushButton*>("IncludeBtn")->isEnabled());
}

TEST(NewsOptions, RefreshFetchesTheListAndReloadsIt) {
    ScriptedNntpServer server;
    // Only the first word of a line is a group name. comp.c is kept although its last field
    // differs from the others, and the file comes out sorted.
    server.On("LIST", ScriptedNntpServer::Reply{ScriptedNntpServer::Multi(
                          "215 list follows", {"rec.b 1 1 y", "alt.a 2 1 y", "comp.c 3 1 n"})});
    NewsWindowFixture f(server.Port(), {});
    std::string list = ListFile(f, "old.one\r\n");
    TfrmCfgNNTP2 d;
    d.RefreshClicked();
    EXPECT_EQ(ReadFileText(list), "alt.a\r\ncomp.c\r\nrec.b\r\n");
    EXPECT_EQ(d.SourceModel().rowCount(), 3);
    EXPECT_EQ(d.StatusLabel()->text(), "3 Newsgroups at 127.0.0.1");
    ASSERT_FALSE(f.prompts.empty());
    EXPECT_EQ(f.prompts.back().second, "3 Newsgroups found!");
    // When the refresh is over the dialog is back in its resting state, with the abort button gone
    // and the boxes open for input.
    EXPECT_TRUE(d.findChild<QPushButton*>("sbtAbort")->isHidden());
    EXPECT_TRUE(d.findChild<QLineEdit*>("edServer")->isEnabled());
}

}  // namespace
}  // namespace trovex::test
