/*
 * Checks the organizer's rules as functions from input to answer: which preview a file name gets,
 * which folders may be deleted, which files may be opened, what a text preview shows and which
 * name a copy takes. The first three tests walk tables of cases, with the row's name or folder
 * added to a failure so that one bad row is identified while the others still run. Both guards
 * answer with a refusal text, where an empty one means permission. The last two tests put real
 * files in a temporary folder, because their results depend on the disk.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "OrganizerFixture.h"
#include "organizer/FolderGuard.h"
#include "organizer/FreeName.h"
#include "organizer/OpenGuard.h"
#include "organizer/PreviewRule.h"
#include "organizer/TextPreview.h"
#include "settings/AppSettings.h"

namespace trovex::test {
namespace {

// The expected extension keeps its dot, is upper-cased and counts at most five characters with the
// dot, so "form.regstruct" gives ".REGS" while ".HTML" just fits. Only the part after the last dot
// counts, and a dot in a folder name does not: "dir.v2/noext" has no extension.
TEST(PreviewRule, ExtensionCutToFiveAndFoundInsideTheRuleLists) {
    const struct {
        const char* Name;
        const char* Ext;
        PreviewKind Kind;
    } cases[] = {
        {"picture.jpeg", ".JPEG", PreviewKind::Picture},
        {"PIC.JPG", ".JPG", PreviewKind::Picture},
        {"x.wmf", ".WMF", PreviewKind::Picture},
        {"form.regstruct", ".REGS", PreviewKind::Text},
        {"page.html", ".HTML", PreviewKind::Text},
        {"menu.Mnu", ".MNU", PreviewKind::Text},
        // ".C" occurs in ".CSS": the list is searched, not split.
        {"source.c", ".C", PreviewKind::Text},
        {"catalog.mo", ".MO", PreviewKind::Media},
        {"clip.AVI", ".AVI", PreviewKind::Media},
        {"song.Mp3", ".MP3", PreviewKind::Media},
        {"tune.mid", ".MID", PreviewKind::Media},
        {"arrow.cur", ".CUR", PreviewKind::Cursor},
        // The cursor rule wants the whole extension.
        {"arrow.cu", ".CU", PreviewKind::None},
        {"about.DLG", ".DLG", PreviewKind::Dialog},
        {"README", "", PreviewKind::None},
        {"trailing.", "", PreviewKind::None},
        {"dir.v2/noext", "", PreviewKind::None},
        {"font.ttf", ".TTF", PreviewKind::None},
        {"archive.tar.gz", ".GZ", PreviewKind::None},
    };
    for (const auto& c : cases) {
        QString name = QString::fromUtf8(c.Name);
        EXPECT_EQ(PreviewExtension(name), QString::fromUtf8(c.Ext)) << c.Name;
        EXPECT_EQ(OrganizerPreviewKind(name), c.Kind) << c.Name;
    }
}

TEST(FolderGuard, RefusesTheRootTheHomeTheProgramAndWhatHoldsThem) {
    AppSettings settings;
    // The trailing semicolon is deliberate input: "/srv/programs" must still be recognised as the
    // search folder.
    settings.SrchDir = "/srv/programs;";
    // An output folder may itself be deleted, but its parent may not: "/data/out" is refused,
    // "/data/out/Bitmaps" is allowed.
    settings.BmpDir = "/data/out/Bitmaps";
    const CleanupPlaces places{"/home/ann", {"/opt/trovex/"}};
    // Spellings of one folder must agree, so "/home/ann/pics/.." counts as the home folder. Names
    // are compared as whole path parts, which keeps "/home/annie" and "/opt/trovex2" deletable.
    const struct {
        const char* Folder;
        bool Refused;
    } cases[] = {
        {"", true},
        {"  ", true},
        {"/", true},
        {"//", true},
        {"/home", true},
        {"/home/ann", true},
        {"/home/ann/", true},
        {"/home/ann/pics/..", true},
        {"/opt", true},
        {"/opt/trovex", true},
        {"/srv/programs", true},
        {"/data/out", true},
        {"/home/ann/pics", false},
        {"/home/annie", false},
        {"/opt/trovex/Bitmaps", false},
        {"/opt/trovex2", false},
        {"/data/out/Bitmaps", false},
        {"/data/out/Bitmaps/sorted", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!DeleteDirRefusal(QString::fromUtf8(c.Folder), settings, places).isEmpty(), c.Refused) << c.Folder;
    EXPECT_EQ(DeleteDirRefusal(QStringLiteral("/home"), settings, places),
              QStringLiteral("\"/home\" cannot be deleted: holds the home folder /home/ann."));
}

TEST(OpenGuard, ProgramsScriptsAndDesktopEntriesAreNotOpened) {
    const QByteArray bmp = "BM\x36\x00\x00\x00";
    // Extension, leading bytes and MIME names can each cause a refusal on their own: "res.scr" is
    // refused despite its bitmap head, "data.bin" for its MIME list alone.
    const struct {
        const char* Name;
        QByteArray Head;
        QStringList Mime;
        bool Refused;
    } cases[] = {
        {"pic.bmp", bmp, {"image/bmp"}, false},
        {"page.htm", "<html>", {"text/html", "text/plain"}, false},
        {"notes.txt", "hello", {"text/plain"}, false},
        {"SETUP.EXE", "MZ\x90", {}, true},
        {"res.scr", bmp, {}, true},
        {"start.desktop", "", {}, true},
        {"run.sh", "echo", {}, true},
        {"import.reg", "REGEDIT4", {}, true},
        // The extension says picture, the content says program.
        {"pic.bmp", "MZ\x90\x00", {}, true},
        {"noext", "\x7f" "ELF\x01", {}, true},
        {"readme.txt", "#!/bin/sh\nrm -rf ~", {}, true},
        {"a.txt", "# c\n[Desktop Entry]\nExec=x", {}, true},
        {"data.bin", "xyz", {"application/x-ms-dos-executable", "application/octet-stream"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!OpenRefusal(QString::fromUtf8(c.Name), c.Head, c.Mime).isEmpty(), c.Refused) << c.Name;
    // The text names the file without its folder and gives the extension in lower case.
    EXPECT_EQ(OpenRefusal(QStringLiteral("/x/SETUP.EXE"), "MZ", {}),
              QStringLiteral("\"SETUP.EXE\" was not opened: its extension \".exe\" marks a program or a script, and "
                             "opening it could start it."));
}

TEST(TextPreview, NonEmptyLinesOfTheFirstHundredWithinBounds) {
    // Every line but the last ends in CR LF, LF or CR.
    QByteArray mixed;
    QList<QByteArray> ends = {"\r\n", "\n", "\r"};
    for (int i = 1; i <= 150; ++i) mixed += (i % 3 == 0 ? QByteArray() : "line " + QByteArray::number(i)) + ends[i % 3];
    QString preview = TextPreviewOfHead(mixed);
    QStringList lines = preview.split('\n');
    // The preview ends in a line break, so the split leaves an empty last item, which is taken off
    // before counting.
    ASSERT_EQ(lines.takeLast(), QString());
    // Lines 1..100 without every third: 67 lines, the last one line 100.
    EXPECT_EQ(lines.size(), 67);
    EXPECT_EQ(lines.front(), QStringLiteral("line 1"));
    EXPECT_EQ(lines.back(), QStringLiteral("line 100"));
    EXPECT_FALSE(lines.contains(QStringLiteral("line 101")));

    // Windows-1252 text stays readable.
    EXPECT_EQ(TextPreviewOfHead("Gr\xfc\xdf" "e\r\n"), QStringLiteral("Grüße\n"));

    // A file without any line break: a bounded head, one cut line.
    TempDir dir;
    QString big = WriteText(QString::fromStdString(dir / "one.txt"), QByteArray(8 << 20, 'a'));
    QString one = TextPreviewOfFile(big);
    // The two extra characters are the ellipsis and the line break.
    EXPECT_EQ(one.size(), kTextPreviewLineChars + 2);
    EXPECT_TRUE(one.endsWith(QStringLiteral("a\u2026\n")));
    EXPECT_EQ(TextPreviewOfFile(QString::fromStdString(dir / "missing.txt")), QString());
}

TEST(FreeName, CopiesCountUpBesideTheTakenNames) {
    TempDir dir;
    QString folder = QString::fromStdString(dir.Path());
    WriteText(folder + "/pic.bmp", "1");
    WriteText(folder + "/README", "1");
    EXPECT_EQ(FreeNameIn(folder, QStringLiteral("new.bmp")), QStringLiteral("new.bmp"));
    EXPECT_EQ(FreeNameIn(folder, QStringLiteral("pic.bmp")), QStringLiteral("pic (2).bmp"));
    EXPECT_EQ(CloneNameIn(folder, QStringLiteral("pic.bmp")), QStringLiteral("pic (2).bmp"));
    EXPECT_EQ(CloneNameIn(folder, QStringLiteral("README")), QStringLiteral("README (2)"));
    // Written only now, since the checks above need "(2)" to be free.
    WriteText(folder + "/pic (2).bmp", "2");
    EXPECT_EQ(FreeNameIn(folder, QStringLiteral("pic.bmp")), QStringLiteral("pic (3).bmp"));
    // A clone of a numbered copy counts on instead of nesting.
    EXPECT_EQ(CloneNameIn(folder, QStringLiteral("pic (2).bmp")), QStringLiteral("pic (3).bmp"));
}

}  // namespace
}  // namespace trovex::test
