// Start-up, the directory chooser, the message boxes and the help book as a
// user meets them.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeView>
#include <QUrl>

#include "AppFixture.h"
#include "app/SplashScreen.h"
#include "app/TfrmDirSel.h"
#include "app/TfrmMain.h"
#include "grab/GrabStats.h"
#include "platform/IniFile.h"
#include "widgets/HelpBook.h"
#include "widgets/Prompt.h"

namespace trovex::test {
namespace {

TEST(Startup, TheSplashStaysItsMomentAndTheMainWindowKeepsItsMinimumSize) {
    AppFixture f;
    QPointer<SplashScreen> splash = new SplashScreen(QStringLiteral("2.68d"));
    QElapsedTimer shown;
    splash->ShowNow();
    shown.start();
    // The main window is active at once; the splash still stays its moment.
    splash->Dismiss();
    QCoreApplication::processEvents();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!splash, 5000);
    EXPECT_GE(shown.elapsed(), SplashScreen::kMinimumShowMs - 50);

    TfrmMain main;
    EXPECT_EQ(main.minimumSize(), QSize(602, 460));
}

TEST(DirectoryChooser, StoresItsPlacementUnderAllFiveKeys) {
    AppFixture f;
    {
        TfrmDirSel chooser;
        chooser.show();
        chooser.setGeometry(40, 50, 400, 420);
    }
    IniFile ini(f.ini);
    EXPECT_EQ(ini.ReadString("DirSel", "Flags", "?"), "0");
    EXPECT_EQ(ini.ReadString("DirSel", "ShowCmd", "?"), "1");
    EXPECT_EQ(ini.ReadString("DirSel", "MinMaxPos", "?"), "-1,-1,-1,-1");
    EXPECT_EQ(ini.ReadString("DirSel", "NormPos", "?"), "40,50,440,470");
    EXPECT_NE(ini.ReadString("DirSel", "PixelsPerInch", "?"), "?");
    // The next chooser opens where this one was.
    TfrmDirSel again;
    EXPECT_EQ(again.geometry(), QRect(40, 50, 400, 420));
}

// Whether `dir` is selected in the chooser's tree and its row is inside the
// visible part of the tree.
bool SelectedAndInView(TfrmDirSel& chooser, const QString& dir) {
    QTreeView& tree = chooser.Tree();
    QModelIndex current = tree.currentIndex();
    if (!current.isValid() || current.data(Qt::UserRole + 1).toString() != dir) return false;
    return tree.viewport()->rect().contains(tree.visualRect(current));
}

TEST(DirectoryChooser, ThePathFieldAndTheRememberedFolderInView) {
    AppFixture f;
    // The remembered folder far down a long list of siblings.
    for (int i = 0; i < 120; ++i) f.dir.Write("tree/d" + std::to_string(1000 + i) + "/x", std::string("x"));
    const QString remembered = QString::fromStdString(f.dir / "tree/d1100");
    TfrmDirSel chooser;
    chooser.resize(360, 420);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    chooser.SelectDir(remembered);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedAndInView(chooser, remembered), 10000);
    // Let the background reader finish: it must not push the folder away.
    QTest::qWait(300);
    EXPECT_TRUE(SelectedAndInView(chooser, remembered));
    EXPECT_EQ(chooser.PathField().text(), remembered);
    EXPECT_EQ(chooser.SelectedDir(), remembered);

    // A typed or pasted path chooses its folder and shows it in the tree.
    const QString typed = QString::fromStdString(f.dir / "tree/d1005");
    chooser.PathField().clear();
    QTest::keyClicks(&chooser.PathField(), typed + QStringLiteral("/"));
    EXPECT_EQ(chooser.SelectedDir(), typed);
    QTRY_VERIFY_WITH_TIMEOUT(SelectedAndInView(chooser, typed), 10000);
    // A path that names no folder chooses nothing: OK stays open.
    chooser.PathField().setText(typed + QStringLiteral("/missing"));
    EXPECT_EQ(chooser.SelectedDir(), QString());
    chooser.accept();
    EXPECT_TRUE(chooser.isVisible());
    chooser.PathField().setText(typed);
    chooser.accept();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

TEST(MessageBoxes, TheSummaryLinesUpItsColumnsAndWrapsNoLine) {
    GrabStats stats;
    stats.BitmapsFound = 12345, stats.BitmapsSaved = 12000;
    stats.OthersFound = 7, stats.WebSaved = 1;
    const QString text = QStringLiteral("Finished!\n\n") + QString::fromStdString(stats.Summary());
    std::unique_ptr<QMessageBox> box = MakeMessageBox(nullptr, PromptKind::Information, text);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    // The label's text laid out at the label's own width and font.
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setHtml(label->text());
    doc.setTextWidth(label->contentsRect().width());
    doc.documentLayout();
    std::vector<double> valueColumn;
    int rows = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        ASSERT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
        if (b.text().contains(QStringLiteral(" of "))) {
            valueColumn.push_back(doc.documentLayout()->blockBoundingRect(b).left());
            ++rows;
        }
    }
    // Eight rows of figures, their figures starting in one column.
    ASSERT_EQ(rows, 8);
    for (double x : valueColumn) EXPECT_DOUBLE_EQ(x, valueColumn.front());
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Total:")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("12001 of 12352 found images/resources saved.")));
}

TEST(HelpBook, NoBrowserIsToldAndTheMailingListEntryOpensTheBook) {
    AppFixture f;
    QList<QUrl> opened;
    bool browser = false;
    SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return browser;
    });
    TfrmMain main;
    main.Action("aHelp")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(f.Saw(PromptKind::Warning, "No web browser could be started to show the help."));
    EXPECT_TRUE(f.prompts.back().second.endsWith(opened.front().toString()));

    f.prompts.clear();
    browser = true;
    main.Action("aMailingList")->trigger();
    EXPECT_TRUE(f.prompts.empty());
    ASSERT_EQ(opened.size(), 2);
    QUrl page = opened.back();
    EXPECT_EQ(page.fragment(), "mailing-list");
    QFile book(page.toLocalFile());
    ASSERT_TRUE(book.open(QIODevice::ReadOnly)) << page.toString().toStdString();
    EXPECT_TRUE(book.readAll().contains("id=\"mailing-list\""));
    SetUrlOpener({});
}

}  // namespace
}  // namespace trovex::test
