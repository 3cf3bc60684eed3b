/*
 * Loads settings files of many shapes and checks the resulting AppSettings field by field, along
 * with the text that loading leaves on disk. The fixture gives each settings test its own
 * temporary folder, where a test stores INI text, loads it and then reopens the file, because
 * loading also writes: it stamps the version, adds a news list path and may erase sections. The
 * last test needs no file text of its own and pins the version texts and the part-by-part
 * comparison that decides whether sections are erased.
 */
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>

#include "SettingsFixture.h"
#include "TrovexVersion.h"
#include "platform/IniFile.h"
#include "settings/OutputKind.h"
#include "settings/SettingsVersion.h"

namespace trovex {
namespace {

using test::ReadFileText;

// Pairs of label and masks, all joined by bars. The first two pairs hold the same masks here
// because no extensions are stored; with a stored ExtDefs only the second pair changes.
const char* const kDefaultFilter =
    "Resource Containers (*.DLL;*.EXE;*.OCX;*.SCR;*.BPL;*.DPL;*.CPL;*.CNV;*.TLB;*.VBX;*.ACM;*.AX;*.WPC;*.DRV;"
    "*.SYS;*.TSP;*.FLT)|*.DLL;*.EXE;*.OCX;*.SCR;*.BPL;*.DPL;*.CPL;*.CNV;*.TLB;*.VBX;*.ACM;*.AX;*.WPC;*.DRV;*.SYS;"
    "*.TSP;*.FLT|Configured extensions (*.DLL;*.EXE;*.OCX;*.SCR;*.BPL;*.DPL;*.CPL;*.CNV;*.TLB;*.VBX;*.ACM;*.AX;"
    "*.WPC;*.DRV;*.SYS;*.TSP;*.FLT)|*.DLL;*.EXE;*.OCX;*.SCR;*.BPL;*.DPL;*.CPL;*.CNV;*.TLB;*.VBX;*.ACM;*.AX;*.WPC;"
    "*.DRV;*.SYS;*.TSP;*.FLT|Dynamic libraries (*.DLL;*.OCX)|*.DLL;*.OCX|EXE files (*.EXE)|*.EXE|"
    "All files (*.*)|*.*";

TEST_F(SettingsTest, WithoutAFileEveryFieldGetsItsDefault) {
    // The default path must lead into the test's own folder through TROVEX_HOME, otherwise the
    // load below would read and write some other settings file.
    EXPECT_EQ(SettingsFile(), file);
    AppSettings s;
    LoadSettings(s, SettingsFile());  // this program's folder and version

    // A kind that is not in this set is expected to be off, so a new entry in OutputKinds() that
    // starts switched on must be listed here as well.
    const std::set<OutputKind> onByDefault = {
        OutputKind::Bitmaps, OutputKind::Icons, OutputKind::Cursors, OutputKind::AVIs,
        OutputKind::JPGs,    OutputKind::Sounds, OutputKind::WebFiles, OutputKind::Exec,
        OutputKind::Text,    OutputKind::TLBs,  OutputKind::Fonts};
    for (const OutputKindInfo& k : OutputKinds()) {
        // Folder and Flag are pointers to members of AppSettings, so one loop over the table
        // reaches the fields of each output kind.
        EXPECT_EQ(s.*k.Folder, dir.Path() + "/" + k.Name) << k.FolderKey;
        EXPECT_EQ(s.*k.Flag, onByDefault.count(k.Kind) == 1) << k.FlagKey;
    }
    EXPECT_EQ(s.BmpDir, dir / "Bitmaps");
    EXPECT_EQ(s.BigBMPDir, dir / "BigBMPs");
    // The search list starts as the HOME folder of the fixture. Its entry is closed by ";" even
    // though it stands alone.
    EXPECT_EQ(s.SrchDir, dir / "home;");
    EXPECT_EQ(s.ExtDefs, kDefaultExtDefs);
    EXPECT_FALSE(s.LogFile);
    EXPECT_TRUE(s.ShowMsgs);
    EXPECT_FALSE(s.NoDupes);
    EXPECT_EQ(s.MaxX, 64);
    EXPECT_EQ(s.MaxY, 32);
    EXPECT_FALSE(s.ScanDFM);
    EXPECT_TRUE(s.SrchVersion);
    EXPECT_TRUE(s.SplitIco);
    EXPECT_EQ(s.JPGQuality, 60);
    EXPECT_EQ(s.DirMode, 0);
    // The last destination has no fixed default of its own; without a stored value it follows the
    // bitmap folder.
    EXPECT_EQ(s.LastDstDir, s.BmpDir);
    EXPECT_EQ(s.WebProxy, "");
    EXPECT_EQ(s.UpdateURL, kDefaultUpdateURL);
    EXPECT_EQ(s.UpdateTimeout, 20);
    EXPECT_TRUE(s.OrgTips);
    EXPECT_TRUE(s.AutoScroll);
    EXPECT_EQ(s.LastDirScanned, "");
    EXPECT_EQ(s.LastDirScan, "");
    EXPECT_EQ(s.Server, kDefaultNewsServer);
    EXPECT_EQ(s.Name, "");
    EXPECT_EQ(s.Pass, "");
    EXPECT_EQ(s.DL_Path, dir / "NewsGrab");
    EXPECT_EQ(s.NewSrc, dir / "NewSrc.Lst");
    EXPECT_EQ(s.KBfrom, 20.0);
    EXPECT_EQ(s.KBTo, 500.0);
    EXPECT_FALSE(s.Verbose);
    EXPECT_TRUE(s.SaveExpand);
    EXPECT_EQ(s.MsgGaugeCol, 32768);
    EXPECT_EQ(s.GrpGaugeCol, 32768);
    EXPECT_TRUE(s.ImgSingle);
    EXPECT_EQ(s.Imager, "");
    EXPECT_EQ(s.ImagerType, 0);
    EXPECT_TRUE(s.StopFlag);
    EXPECT_EQ(s.ExcludeList, "");
    EXPECT_EQ(s.OpenFilter, kDefaultFilter);

    // The first start leaves the version and the news list file behind.
    EXPECT_EQ(ReadFileText(file), "[Config]\nLastAppVersion=" TROVEX_VERSION "\n[NNTP]\nNewSrc=" +
                                      dir.Path() + "/NewSrc.Lst\n");
    // Ties the numeric version to the macro text that the first start has just stored as
    // LastAppVersion.
    EXPECT_EQ(LongVersion(ProgramVersion()), TROVEX_VERSION);
}

TEST_F(SettingsTest, AFullFileIsReadWhateverTheLetterCaseOfItsKeys) {
    // The stored values differ from the defaults, so a key that was not read would show up as a
    // failed check. LastAppVersion is the exception: it equals the fixture's version, so this load
    // has no reason to erase sections. Keys such as icodir, srchbmp and file3 are written in
    // another letter case on purpose of the lookup, and the lines end in CR LF.
    AppSettings s = LoadFrom(
        "[Config]\r\n"
        "LastAppVersion=2.68.4.0\r\n"
        "BmpDir=/o/bmp\r\nicodir=/o/ico\r\nCurDir=/o/cur\r\nAVIDir=/o/avi\r\nJPGDir=/o/jpg\r\n"
        "WAVDir=/o/wav\r\nHTMDir=/o/htm\r\nEXEDir=/o/exe\r\nTXTDir=/o/txt\r\nTLBDir=/o/tlb\r\n"
        "StringDir=/o/str\r\nRCDataDir=/o/rc\r\nFontDir=/o/fnt\r\nDlgDir=/o/dlg\r\nMenuDir=/o/mnu\r\n"
        "IcoBmpDir=/o/i2b\r\nbigbmpdir=/o/big\r\nDisabledDir=/o/dis\r\n"
        "srchbmp=0\r\nSrchICO=0\r\nSrchCUR=0\r\nSrchAVI=0\r\nSrchJPG=0\r\nSrchWAV=0\r\nSrchHTM=0\r\n"
        "SrchEXE=0\r\nSrchTXT=0\r\nSrchTLB=0\r\nSrchString=1\r\nSrchRCData=1\r\nSrchFont=0\r\n"
        "SrchDlg=1\r\nSrchMenu=1\r\nIco2Bmp=1\r\nBigBmpLogic=1\r\nSrchDisabled=1\r\n"
        "SrchDir=/data,/srv\r\n"
        "ExtDefs=*.A,*.B\r\n"
        "LogFile=1\r\nShowMsgs=0\r\nNoDupes=1\r\nMaxX=0x80\r\nMaxY=-1\r\nScanDFM=1\r\n"
        "LastDstDir=/o/dst\r\nWebProxy=proxy:3128\r\nOrgTips=0\r\nAutoScroll=0\r\n"
        "UpdateURL=http://updates.lan/updates.htm\r\nUpdateTimeout=5\r\n"
        "LastDirScanned=/data/half\r\nLastDirScan=/data/last\r\n"
        "ImgSingle=0\r\nImagerType=2\r\n"
        "[NNTP]\r\n"
        "Server=news.example.org\r\nName=ann\r\nPass=secret\r\nDL_Path=/news\r\nNewSrc=/news/list\r\n"
        "KBfrom=5\r\nKBto=900\r\nVerbose=1\r\nSaveExpand=0\r\nMsgGaugeCol=255\r\nGrpGaugeCol=0xFF0000\r\n"
        "Imager=/usr/bin/viewer\r\n"
        "[ExcludeFiles]\r\n"
        "Count=3\r\nFile1=/bad/one.dll\r\nFile2=\r\nfile3=/bad/three.exe\r\nFile4=/beyond/count.dll\r\n");

    // The paths stand in the order of OutputKinds(), since the loop pairs them by index. A kind
    // added to the table needs an entry at the same place here, or the loop reads past the end of
    // this array.
    const char* const folders[] = {"/o/bmp", "/o/ico", "/o/cur", "/o/avi", "/o/jpg", "/o/wav",
                                   "/o/htm", "/o/exe", "/o/txt", "/o/tlb", "/o/str", "/o/rc",
                                   "/o/fnt", "/o/dlg", "/o/mnu", "/o/i2b", "/o/big", "/o/dis"};
    for (std::size_t i = 0; i < kOutputKindCount; ++i) {
        const OutputKindInfo& k = OutputKinds()[i];
        EXPECT_EQ(s.*k.Folder, folders[i]) << k.FolderKey;
        // The file stores the opposite of each flag's default, so being unequal to the default
        // proves that the stored value was taken.
        EXPECT_NE(s.*k.Flag, k.FlagDefault) << k.FlagKey;
    }
    // Commas in both lists become semicolons, but only the search list gets a closing one:
    // "/data,/srv" turns into "/data;/srv;", while "*.A,*.B" turns into "*.A;*.B".
    EXPECT_EQ(s.SrchDir, "/data;/srv;");
    EXPECT_EQ(s.ExtDefs, "*.A;*.B");
    EXPECT_TRUE(s.LogFile);
    EXPECT_FALSE(s.ShowMsgs);
    EXPECT_TRUE(s.NoDupes);
    // Numbers may be stored in hexadecimal: 0x80 is read as 128. A negative limit such as -1 is
    // kept as it is.
    EXPECT_EQ(s.MaxX, 128);
    EXPECT_EQ(s.MaxY, -1);
    EXPECT_TRUE(s.ScanDFM);
    EXPECT_EQ(s.LastDstDir, "/o/dst");
    EXPECT_EQ(s.WebProxy, "proxy:3128");
    EXPECT_EQ(s.UpdateURL, "http://updates.lan/updates.htm");
    EXPECT_EQ(s.UpdateTimeout, 5);
    EXPECT_FALSE(s.OrgTips);
    EXPECT_FALSE(s.AutoScroll);
    EXPECT_EQ(s.LastDirScanned, "/data/half");
    EXPECT_EQ(s.LastDirScan, "/data/last");
    EXPECT_FALSE(s.ImgSingle);
    EXPECT_EQ(s.ImagerType, 2);
    EXPECT_EQ(s.Server, "news.example.org");
    EXPECT_EQ(s.Name, "ann");
    // The stored text lacks the "sealed:" mark, so it counts as a clear password and comes back
    // unchanged.
    EXPECT_EQ(s.Pass, "secret");
    EXPECT_EQ(s.DL_Path, "/news");
    EXPECT_EQ(s.NewSrc, "/news/list");
    EXPECT_EQ(s.KBfrom, 5.0);
    // The key in the file is spelled KBto and the field KBTo; the lookup ignores the difference.
    EXPECT_EQ(s.KBTo, 900.0);
    EXPECT_TRUE(s.Verbose);
    EXPECT_FALSE(s.SaveExpand);
    EXPECT_EQ(s.MsgGaugeCol, 255);
    EXPECT_EQ(s.GrpGaugeCol, 0xFF0000);
    EXPECT_EQ(s.Imager, "/usr/bin/viewer");
    // Count bounds the list; an empty entry still adds its ";".
    EXPECT_EQ(s.ExcludeList, "/bad/one.dll;;/bad/three.exe;");
    // The filter shows the masks as they were stored.
    EXPECT_NE(s.OpenFilter.find("|Configured extensions (*.A,*.B)|*.A,*.B|Dynamic"), std::string::npos);

    // Written back as read; the file keeps its CR LF.
    IniFile ini(file);
    // The path was already in the file, so loading must not replace it with the default beside the
    // program.
    EXPECT_EQ(ini.ReadString("NNTP", "NewSrc", ""), "/news/list");
    EXPECT_NE(ReadFileText(file).find("NewSrc=/news/list\r\n"), std::string::npos);
}

TEST_F(SettingsTest, ListsAreNormalisedAfterTheFilterIsBuilt) {
    // Three values that need repair. Empty masks fall back to the defaults, yet the filter is
    // built from the stored empty text before that happens, which leaves "()" and an empty mask
    // part between two bars. An ImagerType of 7 is out of range and gives the default 0.
    AppSettings s = LoadFrom("[Config]\nSrchDir=\nExtDefs=\nImagerType=7\n");
    EXPECT_EQ(s.SrchDir, "");  // an empty search list stays empty
    EXPECT_EQ(s.ExtDefs, kDefaultExtDefs);
    EXPECT_NE(s.OpenFilter.find("|Configured extensions ()||Dynamic"), std::string::npos);
    EXPECT_EQ(s.ImagerType, 0);

    // A list that already uses semicolons only gains the missing last one.
    s = LoadFrom("[Config]\nSrchDir=/a;/b\n");
    EXPECT_EQ(s.SrchDir, "/a;/b;");
}

TEST_F(SettingsTest, ExcludeListReadsAsManyEntriesAsCountSays) {
    // The expected list grows in step with the file text, so the check covers the order of the
    // entries as well as their number: File1 comes first and File300 last.
    std::string text = "[ExcludeFiles]\nCount=300\n", expected;
    for (int i = 1; i <= 300; ++i) {
        text += "File" + std::to_string(i) + "=/x/" + std::to_string(i) + ".dll\n";
        expected += "/x/" + std::to_string(i) + ".dll;";
    }
    EXPECT_EQ(LoadFrom(text).ExcludeList, expected);

    // Zero, a negative count and a count that is no number all give an empty list, although File1
    // is present.
    for (const char* count : {"0", "-4", "many"})
        EXPECT_EQ(LoadFrom(std::string("[ExcludeFiles]\nCount=") + count + "\nFile1=/a\n").ExcludeList, "")
            << count;

    // A damaged count does not build a list of two thousand million entries.
    std::string huge = LoadFrom("[ExcludeFiles]\nCount=2147483647\nFile1=/a\nFile2=/b\n").ExcludeList;
    // File3 is missing but still counts as an entry, so the two real paths are followed by a bare
    // semicolon: "/a;", "/b;" and ";" make the seven characters.
    EXPECT_EQ(huge.substr(0, 7), "/a;/b;;");
    // Each entry adds one semicolon, so their number shows where the list was cut off: at 65536
    // entries instead of the count stored in the file.
    EXPECT_EQ(std::count(huge.begin(), huge.end(), ';'), 65536);
}

TEST_F(SettingsTest, AnOlderVersionErasesTheWindowLayouts) {
    // These sections are erased by exact name. The doubled backslash is a single one in the file.
    const char* const erased[] = {"Form", "Organizer", "DirSel", "MainProperties",
                                  "MainProperties\\TfrmMainToolbar", "frmMain\\TfrmMainToolbar"};
    // The first name shares its beginning with an erased section and must survive, so erasing by
    // prefix would fail here.
    const char* const kept[] = {"MainProperties\\TfrmMain.ResHist", "frmImgView", "Config", "NNTP"};
    struct Case { std::optional<std::string> stored; bool older; } cases[] = {
        {std::nullopt, true},  // no version yet: "1.0.0"
        {"1.0.0", true},
        {"2.67.9.9", true},
        {"3.0.0.0", true},  // newer, yet its second part 0 is below 68
        {"2.69.0.0", true},  // 0 below 4 in the third round
        {"garbage", true},
        {"2.68.4.0", false},
        {"2.68.4", false},  // its last part 4 stands for the fourth round too
        {"2.68.5.0", false},
        {"2.68.4.1", false},
    };
    for (const auto& c : cases) {
        std::string text = "[Config]\r\n";
        // Without a value the key is left out altogether, which is a different case from a key
        // with an empty value.
        if (c.stored) text += "LastAppVersion=" + *c.stored + "\r\n";
        for (const char* name : erased) text += std::string("[") + name + "]\r\nNormPos=1,2,3,4\r\n";
        text += "[MainProperties\\TfrmMain.ResHist]\r\nItem_0=/data\r\n[frmImgView]\r\nFlags=0\r\n";
        // The returned settings are not needed; the load is run for what it does to the file,
        // which is opened afresh below.
        LoadFrom(text);

        IniFile ini(file);
        std::string label = c.stored.value_or("(none)");
        for (const char* name : erased) EXPECT_EQ(ini.SectionExists(name), !c.older) << label << " " << name;
        for (const char* name : kept) EXPECT_TRUE(ini.SectionExists(name)) << label << " " << name;
        EXPECT_EQ(ini.ReadString("Config", "LastAppVersion", ""), "2.68.4.0") << label;
        EXPECT_EQ(ini.ReadString("MainProperties\\TfrmMain.ResHist", "Item_0", ""), "/data") << label;
    }
}

TEST_F(SettingsTest, ASettingsFileThatCannotBeWrittenIsStillRead) {
    // The old version and the [Form] section give the load something to write, so the read-only
    // file is bound to get in its way.
    const std::string text = "[Config]\r\nLastAppVersion=1.0.0\r\nMaxX=99\r\n[Form]\r\nLeft=1\r\n";
    dir.Write("Trovex.INI", text);
    ::chmod(file.c_str(), 0444);
    AppSettings s;
    try {
        // Load() is not used here because it returns the settings by value, and an exception would
        // lose them. With s declared outside the try block, what was read before the throw can
        // still be checked.
        LoadSettings(s, file, programFolder, kProgram);
        ADD_FAILURE() << "the refused write was not reported";
    } catch (const IniWriteError& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + file).c_str());
    }
    // The error arrives with the settings already usable: the stored value, the defaults for
    // missing keys and the finished filter are all in place.
    EXPECT_EQ(s.MaxX, 99);
    EXPECT_EQ(s.MaxY, 32);
    EXPECT_TRUE(s.StopFlag);
    EXPECT_EQ(s.BmpDir, dir / "Bitmaps");
    EXPECT_EQ(s.OpenFilter, kDefaultFilter);
    // The text is unchanged down to the [Form] section, so no part of the erasing or the version
    // stamp reached the disk.
    EXPECT_EQ(ReadFileText(file), text);
}

TEST(SettingsVersion, TextsAndComparison) {
    // The short form turns the third part into a letter, 1 into "a" and 4 into "d", writes nothing
    // for 0 and leaves out the fourth part. For 200 the letter code would be 96 + 200 = 296, too
    // large for one byte, so the number itself follows after a dot.
    struct Texts { FileVersion v; const char* longForm; const char* shortForm; } texts[] = {
        {{2, 68, 4, 0}, "2.68.4.0", "2.68d"},
        {{2, 68, 0, 7}, "2.68.0.7", "2.68"},
        {{1, 0, 1, 0}, "1.0.1.0", "1.0a"},
        {{3, 5, 26, 0}, "3.5.26.0", "3.5z"},
        {{65535, 0, 0, 65535}, "65535.0.0.65535", "65535.0"},
        {{1, 2, 200, 0}, "1.2.200.0", "1.2.200"},  // no one-byte character is left for it
    };
    for (const auto& t : texts) {
        EXPECT_EQ(LongVersion(t.v), t.longForm);
        EXPECT_EQ(ShortVersion(t.v), t.shortForm);
    }
    EXPECT_EQ(Settings().ShortVersion, ShortVersion(ProgramVersion()));

    struct Order { const char* stored; const char* current; bool older; } orders[] = {
        {"3", "2.68.4.0", true},  // 3 stands for every round: 3 < 68
        {"", "2.68.4.0", true},
        {"2.x.4.0", "2.68.4.0", true},
        {"2.68.4.0.9", "2.68.4.0", false},  // rounds end with the current version's parts
        {"2.68", "2.68.4.0", false},        // 68 stands for the rounds after it
        {"1.0.0", "1.0.0.1", true},  // the stored 0 stands for the fourth round: 0 < 1
        {"1.0.1", "1.0.0.1", false},
        {" 2.68.4.0 ", "2.68.4.0", false},
    };
    for (const auto& o : orders) EXPECT_EQ(IsOlderVersion(o.stored, o.current), o.older) << o.stored;
}

}  // namespace
}  // namespace trovex
