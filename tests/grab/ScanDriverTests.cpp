// The scan driver: walk order, masks, exclusions, the resume marker, the
// stop, the start's refusals and the end's summary and markers.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/IniFile.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::EngineFixture;

std::vector<std::string> Processed(const EngineFixture& f) {
    auto lines = f.LinesStarting("processing ");
    for (auto& l : lines) l = l.substr(11 + f.dir.Path().size(), l.size() - 11 - f.dir.Path().size() - 3);
    return lines;
}

bool Logged(const EngineFixture& f, const std::string& line) {
    const auto& lines = f.engine.Lines().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Shown(const EngineFixture& f, const std::string& text) {
    auto texts = f.host.MessageTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void Touch(const test::TempDir& dir, const std::string& name) { dir.Write(name, std::string("MZ")); }

TEST(ScanDriver, WalkOrderMasksAndExclusions) {
    EngineFixture f;
    for (const char* n : {"tree/a.exe", "tree/B.EXE", "tree/notes.txt", "tree/sub1/x.dll", "tree/sub1/deep/y.exe",
                          "tree/sub2/z.Exe", "tree/.hidden/h.exe", "tree/sub2/skip.exe"})
        Touch(f.dir, n);
    std::filesystem::create_symlink(f.dir / "tree/sub1", f.dir / "tree/sub3");
    f.settings.ExcludeList = f.dir / "tree/sub2/skip.exe;";
    f.settings.SrchDir = ";" + (f.dir / "tree/") + ";;";
    f.engine.ScanAll();
    // Below the start every folder's files come before its sub-folders; the
    // start's own files come last; masks run one after the other; folders
    // whose names begin with "." and links to folders are not entered.
    EXPECT_EQ(Processed(f), (std::vector<std::string>{"/tree/sub1/x.dll", "/tree/sub1/deep/y.exe", "/tree/sub2/z.Exe",
                                                      "/tree/a.exe", "/tree/B.EXE"}));
    EXPECT_EQ(f.LinesStarting("scanning ").front(), "scanning " + (f.dir / "tree/sub1/*.EXE") + " ..");
    EXPECT_EQ(f.engine.Lines().Lines().back(), "Finished !");
    EXPECT_TRUE(f.settings.StopFlag);
    EXPECT_TRUE(f.settings.CurrentFile.empty());
    ASSERT_FALSE(f.host.MessageTexts().empty());
    EXPECT_EQ(f.host.MessageTexts().back().rfind("Finished!\n\nBitmaps:\t0 of 0 found images saved\n", 0), 0u);
}

TEST(ScanDriver, AFileMatchingTwoMasksIsProcessedTwice) {
    EngineFixture f;
    Touch(f.dir, "d/a.exe");
    f.settings.ExtDefs = ";;*.EXE;A.*;";
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_EQ(Processed(f), (std::vector<std::string>{"/d/a.exe", "/d/a.exe"}));
    EXPECT_EQ(f.settings.ExtDefs, "*.EXE;A.*");
}

TEST(ScanDriver, StopAndResume) {
    EngineFixture f;
    for (const char* n : {"t/A/B/1.exe", "t/A/B/2.exe", "t/A/B/C/3.exe", "t/A/4.exe", "t/Z/5.exe"}) Touch(f.dir, n);
    f.settings.SrchDir = f.dir / "t";
    // Stop while the second file of A/B is being processed.
    f.host.OnPump = [&] {
        if (!f.engine.Lines().Lines().empty() && f.engine.Lines().Lines().back().find("2.exe") != std::string::npos)
            f.settings.StopFlag = true;
    };
    f.engine.ScanAll();
    std::string marker = f.dir / "t/A/B";
    EXPECT_EQ(f.settings.LastDirScanned, marker);
    EXPECT_EQ(IniFile(f.ini).ReadString("Config", "LastDirScanned", "?"), marker);
    EXPECT_TRUE(IniFile(f.ini).ReadBool("Config", "LastSuccess", false));
    EXPECT_EQ(f.engine.Lines().Lines().back(), "(stopped at your request)");
    EXPECT_TRUE(Shown(f, "Stopped at your request !"));

    // The next global search offers the marked folder; Yes scans only its own
    // files, its sub-folders are passed over while the marker is set.
    f.host.OnPump = nullptr;
    f.host.Answers = {true};
    f.engine.ScanAll();
    ASSERT_EQ(f.host.Questions.size(), 1u);
    EXPECT_EQ(f.host.Questions[0], "It seems as your last scanning process wasn't completed successfully\n(stopped in " +
                                       marker + " ).\nWould you like to re-scan this directory?");
    EXPECT_EQ(Processed(f), (std::vector<std::string>{"/t/A/B/1.exe", "/t/A/B/2.exe"}));
    EXPECT_TRUE(f.settings.LastDirScanned.empty());
    EXPECT_EQ(IniFile(f.ini).ReadString("Config", "LastDirScanned", "?"), "");

    // No: the configured places from the start.
    f.settings.LastDirScanned = marker;
    f.host.Answers = {false};
    f.engine.ScanAll();
    EXPECT_EQ(Processed(f).size(), 5u);
}

TEST(ScanDriver, StartRefusals) {
    {
        EngineFixture f;
        f.settings.ExtDefs = " ;; ";
        f.engine.ScanDir(f.dir.Path(), false);
        EXPECT_EQ(f.host.MessageTexts(), std::vector<std::string>{"Defined extensions are empty or incorrect - please fix!"});
        EXPECT_FALSE(f.engine.LastScanRan());
        EXPECT_TRUE(f.settings.StopFlag);
    }
    {
        EngineFixture f;
        f.dir.Write("blocker", std::string("a file where a folder should go"));
        f.settings.WAVDir = f.dir / "blocker/sounds";
        f.engine.ScanDir(f.dir.Path(), false);
        ASSERT_EQ(f.host.MessageTexts().size(), 1u);
        // The message names the folder that failed and why.
        EXPECT_EQ(f.host.MessageTexts()[0],
                  "Error creating the configured directories for you:\nplease check your settings and if the selected "
                  "directories are accessible for you.\n\n" +
                      f.settings.WAVDir + ": Not a directory");
    }
    {
        // The copyright question: No ends the scan; Yes is asked once per
        // run of the program, not once per grab window (each has an engine
        // of its own over the one settings record).
        EngineFixture f;
        f.settings.HideWarn = false;
        f.engine.ScanDir(f.dir.Path(), false);
        EXPECT_EQ(f.host.Questions.size(), 1u);
        EXPECT_FALSE(f.engine.LastScanRan());
        f.host.Answers = {true};
        f.engine.ScanDir(f.dir.Path(), false);
        f.engine.ScanDir(f.dir.Path(), false);
        GrabEngine nextWindow(f.settings, f.host, f.ini, f.dir / "Trovex.LOG");
        nextWindow.ScanDir(f.dir.Path(), false);
        EXPECT_EQ(f.host.Questions.size(), 2u);
        EXPECT_TRUE(f.engine.LastScanRan());
        EXPECT_TRUE(nextWindow.LastScanRan());
    }
}

TEST(ScanDriver, OnlyTheGlobalSearchUsesTheResumeMarker) {
    EngineFixture f;
    for (const char* n : {"t/A/1.exe", "t/B/2.exe", "one/3.exe"}) Touch(f.dir, n);
    f.settings.SrchDir = f.dir / "t";
    std::string marker = f.dir / "t/B";
    f.settings.LastDirScanned = marker;
    IniFile(f.ini).WriteString("Config", "LastDirScanned", marker);
    // A folder scan and a file scan neither skip by the marker nor clear it.
    f.engine.ScanDir(f.dir / "one", false);
    EXPECT_EQ(Processed(f), std::vector<std::string>{"/one/3.exe"});
    f.engine.ScanFile(f.dir / "t/A/1.exe");
    EXPECT_TRUE(f.engine.LastScanRan());
    EXPECT_EQ(f.settings.LastDirScanned, marker);
    EXPECT_EQ(IniFile(f.ini).ReadString("Config", "LastDirScanned", "?"), marker);
    // Nor does a stopped folder scan set it.
    f.settings.LastDirScanned.clear();
    f.host.OnPump = [&] { f.settings.StopFlag = true; };
    f.engine.ScanDir(f.dir / "t", true);
    EXPECT_TRUE(f.settings.LastDirScanned.empty());
    EXPECT_EQ(IniFile(f.ini).ReadString("Config", "LastDirScanned", "?"), marker);
    // The global search still offers the interrupted folder.
    f.host.OnPump = nullptr;
    f.settings.LastDirScanned = marker;
    f.host.Answers = {true};
    f.engine.ScanAll();
    ASSERT_EQ(f.host.Questions.size(), 1u);
    EXPECT_EQ(Processed(f), std::vector<std::string>{"/t/B/2.exe"});
}

TEST(ScanDriver, AnErrorEscapingTheWalkEndsTheScanTheNormalWay) {
    EngineFixture f;
    for (const char* n : {"d/a.exe", "d/b.exe"}) Touch(f.dir, n);
    bool thrown = false;
    f.host.OnPump = [&] {
        if (thrown) return;
        thrown = true;
        throw std::bad_alloc();
    };
    EXPECT_NO_THROW(f.engine.ScanDir(f.dir / "d", false));
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(Logged(f, "The scan ended early: std::bad_alloc"));
    EXPECT_EQ(f.engine.Lines().Lines().back(), "Finished !");
    ASSERT_FALSE(f.host.MessageTexts().empty());
    EXPECT_EQ(f.host.MessageTexts().back().rfind("Finished!\n\n", 0), 0u);
    EXPECT_TRUE(f.settings.StopFlag);
    EXPECT_TRUE(IniFile(f.ini).ReadBool("Config", "LastSuccess", false));
}

TEST(ScanDriver, WhatCannotBeReadIsReportedByName) {
    EngineFixture f;
    // A single file that is not there: a message naming it, and no scan.
    std::string missing = f.dir / "gone.exe";
    f.engine.ScanFile(missing);
    EXPECT_FALSE(f.engine.LastScanRan());
    EXPECT_EQ(f.host.MessageTexts(),
              std::vector<std::string>{"Cannot open the file " + missing + ": No such file or directory"});
    EXPECT_TRUE(f.settings.CurrentFile.empty());
    f.engine.ScanFile(f.dir.Path());
    EXPECT_EQ(f.host.MessageTexts().back(), "Cannot open the file " + f.dir.Path() + ": Is a folder, not a file");
    // A folder of the search list that cannot be read: a log line naming it
    // and the reason, and the scan goes on.
    Touch(f.dir, "ok/a.exe");
    f.settings.SrchDir = (f.dir / "nowhere") + ";" + (f.dir / "ok");
    f.engine.ScanAll();
    EXPECT_TRUE(Logged(f, "Cannot read the folder " + (f.dir / "nowhere") + ": No such file or directory"));
    EXPECT_EQ(Processed(f), std::vector<std::string>{"/ok/a.exe"});
}

TEST(ScanDriver, TheLogFileHoldsEachLineAsSoonAsItIsLogged) {
    // The crash advice sends the user to the log's last line: it must be
    // on disk while the file named there is being read.
    EngineFixture f;
    for (const char* n : {"d/a.exe", "d/b.exe"}) Touch(f.dir, n);
    f.settings.LogFile = true;
    int checked = 0;
    f.host.OnPump = [&] {
        if (f.engine.Lines().Lines().empty()) return;
        const std::string& last = f.engine.Lines().Lines().back();
        if (last.rfind("processing ", 0) != 0) return;
        std::string log = test::ReadFileText(f.dir / "Trovex.LOG");
        EXPECT_TRUE(log.size() > last.size() && log.compare(log.size() - last.size() - 1, last.size() + 1, last + "\n") == 0)
            << log;
        ++checked;
    };
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_GE(checked, 2);
}

TEST(ScanDriver, CrashMarkerLogFileAndCleanup) {
    EngineFixture f;
    f.dir.Write("d/a.exe", test::PeBuilder().Add(10u, 1u, test::Bytes(40, 7)).Build());
    f.dir.Write("out/Other/old.Rc", std::string("old"));
    f.dir.Write("out/EXE/keep.EXE", std::string("kept"));
    f.settings.SrchRCData = true;
    f.settings.SrchEXE = true;
    f.settings.Cleanup = true;
    f.settings.LogFile = true;
    bool sawMarker = false;
    f.host.OnPump = [&] { sawMarker |= !IniFile(f.ini).ReadBool("Config", "LastSuccess", true); };
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_TRUE(sawMarker);  // false while the scan ran
    EXPECT_TRUE(IniFile(f.ini).ReadBool("Config", "LastSuccess", false));
    EXPECT_FALSE(std::filesystem::exists(f.Out("Other", "old.Rc")));
    EXPECT_TRUE(std::filesystem::exists(f.Out("EXE", "keep.EXE")));  // never emptied
    EXPECT_TRUE(std::filesystem::exists(f.Out("Other", "1.Rc")));
    std::string log = test::ReadFileText(f.dir / "Trovex.LOG");
    EXPECT_NE(log.find("processing " + (f.dir / "d/a.exe") + " ..\nwriting " + f.Out("Other", "1.Rc") + " ..\n"),
              std::string::npos);
    EXPECT_NE(log.find("\n\n" + std::string(60, '-') + "\nBitmaps:\t"), std::string::npos);
    // Recycle moves the old files to the trash instead.
    f.settings.Recycle = true;
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_EQ(f.host.Trashed, std::vector<std::string>{f.Out("Other", "1.Rc")});
}

TEST(ScanDriver, UnwritableSettingsFileIsReportedAndTheScanRuns) {
    EngineFixture f;
    f.dir.Write("Trovex.INI", std::string("[Config]\n"));
    std::filesystem::permissions(f.ini, std::filesystem::perms::owner_read);
    f.dir.Write("d/a.exe", std::string("MZ"));
    f.engine.ScanDir(f.dir / "d", false);
    EXPECT_TRUE(f.engine.LastScanRan());
    EXPECT_TRUE(Shown(f, "Unable to write to " + f.ini));
    EXPECT_EQ(Processed(f).size(), 1u);
}

TEST(ScanSummary, EveryRowAndTheSums) {
    // Each counter its own value, so that a counter in the wrong row or
    // left out of a sum shows.
    GrabStats st;
    st.BitmapsSaved = 1, st.BitmapsFound = 2;
    st.CursorsSaved = 3, st.CursorsFound = 5;
    st.IconsSaved = 7, st.IconsFound = 11;
    st.PicturesSaved = 13, st.PicturesFound = 17;
    st.ClipsSaved = 19, st.ClipsFound = 23;
    st.SoundsSaved = 29, st.SoundsFound = 31;
    st.OthersSaved = 37, st.OthersFound = 41;
    st.LibrariesSaved = 43, st.LibrariesFound = 47;
    st.TextSaved = 53, st.TextFound = 59;
    st.ExecSaved = 61, st.ExecFound = 67;
    st.WebSaved = 71, st.WebFound = 73;
    st.MetafilesFound = 1000;  // numbering only
    st.IconsNumbered = 2000;
    EXPECT_EQ(st.Summary(),
              "Bitmaps:\t1 of 2 found images saved\n"
              "Cursors:\t3 of 5 found images saved\n"
              "Icons:\t\t7 of 11 found images saved\n"
              "JPG's:\t\t13 of 17 found images saved\n"
              "AVI's:\t\t19 of 23 found clips saved\n"
              "Sounds:\t\t29 of 31 found sounds saved\n"
              "Others:\t\t265 of 287 other resources saved\n\n"
              "Total:\t\t337 of 376 found images/resources saved.");
}

TEST(ScanLogList, KeepsAtMost30001Lines) {
    test::RecordingHost host;
    ScanLog log(host);
    for (int i = 0; i < 30005; ++i) log.Log("line " + std::to_string(i), true);
    EXPECT_EQ(log.Lines().size(), 30001u);
    EXPECT_EQ(log.Lines().front(), "line 4");
    EXPECT_EQ(log.Lines().back(), "line 30004");
    log.Log("hidden", false);
    EXPECT_EQ(log.Lines().back(), "line 30004");
}

}  // namespace
}  // namespace trovex
