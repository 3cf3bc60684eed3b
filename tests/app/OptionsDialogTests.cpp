// The file scanning options dialog: what it shows when it opens, the rules
// that enable controls, the folder and colour pickers, the base-folder
// command, OK (every key written, read back by the next start) and Cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <sys/stat.h>

#include "AppFixture.h"
#include "widgets/ColourSwatch.h"
#include "app/TfrmCfgRes.h"
#include "app/TfrmMain.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "tests/support/ScopedEnv.h"

namespace trovex::test {
namespace {

// Drives the options dialog through its controls, found by object name, and checks the result in
// the controls, in the settings file and in Settings(). A fixture first writes an INI file and
// loads it; only then is the dialog built, because it takes its values at construction. From there
// accept() stores what the controls hold and reject() drops it. The folder and colour pickers are
// replaced by lambdas and the prompts are recorded by the fixture, so no test waits for a person.
template <class T = QWidget>
T* Find(const QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QLineEdit* Edit(const QWidget& d, const char* name) { return Find<QLineEdit>(d, name); }
QCheckBox* Box(const QWidget& d, const char* name) { return Find<QCheckBox>(d, name); }

// The box loses the focus to another control of the dialog.
void Leave(QWidget* w) {
    // sendEvent runs the handlers before it returns and needs no visible or active window, so this
    // works on a dialog that was not shown. The real focus does not move.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

// A program folder whose settings file holds `config` in [Config] (and
// `more` after it), loaded as at start-up.
struct OptionsFixture : AppFixture {
    explicit OptionsFixture(const std::string& config = "", const std::string& more = "") {
        // The file must be written before LoadSettings reads it. When `more` opens a new section,
        // `config` has to end with a line break, or the section header would be glued to the last
        // key.
        dir.Write("Trovex.INI", "[Config]\n" + config + more);
        LoadSettings();
        // OK stores this under the key Version, which the test of the key order reads back.
        Settings().ShortVersion = "2.68d";
    }
    // The raw text of the file, so that a comparison also notices a changed order or spelling of
    // keys.
    std::string Bytes() const { return ReadFileText(ini); }
    std::string Key(const char* key, const char* section = "Config") const {
        return IniFile(ini).ReadString(section, key, "<none>");
    }
};

TEST(OptionsDialog, EnablingRules) {
    OptionsFixture f;
    TfrmCfgRes d;
    struct Row {
        const char* box;
        std::vector<const char*> dependents;
        bool onClick;  // false: only when the box loses the focus
    };
    const Row rows[] = {
        {"cbBmp", {"edBmpDir", "sbtBrowDir1"}, true},
        {"cbIco", {"edIcoDir", "sbtBrowDir2"}, true},
        {"cbCur", {"edCurDir", "sbtBrowDir3"}, true},
        {"cbJPG", {"edJPGDir", "sbtBrowDir7"}, true},
        {"cbBigBmp", {"edBigBmpDir", "sbtBrowDir6"}, true},
        {"cbAVI", {"edAVIdir", "sbtAVIdir"}, true},
        {"cbWav", {"edWavDir", "sbtWAVdir"}, true},
        {"cbEXE", {"edEXEdir", "sbtEXEdir"}, true},
        {"cbTxt", {"edTxtDir", "sbtTxtDir"}, true},
        {"cbHTM", {"edHTMdir", "sbtHTMDir"}, false},
        {"cbTLB", {"edTLBdir", "sbtTLBdir"}, false},
        {"cbIcoBmp", {"edIcoBmpDir", "lblIcoBmpDir", "sbtIcoBmpDir", "Shape1", "Label18", "cbIco3D"}, true},
        {"cbDisabled", {"lblDisabledDir", "sbtDisabledDir", "edDisabledDir"}, true},
        {"cbStr", {"edStringDir", "sbtBrowStr", "cbSaveStrID"}, true},
        {"cbDlg", {"edDlgDir", "sbtBrowDlg", "cbSaveFrmTxt", "cbSaveFrmBmp"}, true},
        {"cbMnu", {"edMenuDir", "rbMnuTxt", "rbMnuRes", "sbtBrowMnu"}, true},
        {"cbFnt", {"edFontDir", "sbtBrowFnt"}, true},
        {"cbRC", {"edRCDataDir", "sbtBrowRC"}, true},
        {"cbClean", {"cbRecycle"}, true},
    };
    // Gives the states in the order of the dependents, so one comparison with a vector of equal
    // values covers the whole row and a mixed result fails.
    auto enabled = [&](const Row& r) {
        std::vector<bool> states;
        for (const char* dep : r.dependents) states.push_back(Find(d, dep)->isEnabled());
        return states;
    };
    for (const Row& r : rows) {
        QCheckBox* box = Box(d, r.box);
        // At opening the dependents follow the box.
        EXPECT_EQ(enabled(r), std::vector<bool>(r.dependents.size(), box->isChecked())) << r.box << " at opening";
        // Two clicks try both directions and leave the box as it was found, so the later rows
        // still start from the opening state. cbBigBmp may tick cbBmp on the way, but the row of
        // cbBmp has been run by then.
        for (int flip = 0; flip < 2; ++flip) {
            std::vector<bool> before = enabled(r);
            box->click();
            bool checked = box->isChecked();
            if (r.onClick) {
                EXPECT_EQ(enabled(r), std::vector<bool>(r.dependents.size(), checked)) << r.box << " clicked";
            } else {
                EXPECT_EQ(enabled(r), before) << r.box << " must wait until it loses the focus";
                Leave(box);
                EXPECT_EQ(enabled(r), std::vector<bool>(r.dependents.size(), checked)) << r.box << " left";
            }
        }
    }

    // "Big bitmaps" need bitmaps.
    Box(d, "cbBigBmp")->setChecked(false);
    Box(d, "cbBmp")->click();
    // Without this the check after the next click would prove nothing: cbBmp has to be off for
    // cbBigBmp to switch it on.
    ASSERT_FALSE(Box(d, "cbBmp")->isChecked());
    Box(d, "cbBigBmp")->click();
    EXPECT_TRUE(Box(d, "cbBmp")->isChecked());
    // The folder edit must follow although cbBmp itself was not the box clicked.
    EXPECT_TRUE(Edit(d, "edBmpDir")->isEnabled());

    // One routine for both conversions: a click on either updates the other.
    Box(d, "cbDisabled")->setChecked(false);
    // setChecked emits toggled but not clicked, so it is the click on cbIcoBmp that has to bring
    // edDisabledDir into line with cbDisabled.
    Box(d, "cbIcoBmp")->click();
    EXPECT_FALSE(Edit(d, "edDisabledDir")->isEnabled());
    Box(d, "cbDisabled")->setChecked(true);
    Box(d, "cbIcoBmp")->click();
    EXPECT_TRUE(Edit(d, "edDisabledDir")->isEnabled());

    // Image analysis needs the text copies of forms; JPEG needs the pictures.
    QCheckBox *dlg = Box(d, "cbDlg"), *txt = Box(d, "cbSaveFrmTxt"), *dfm = Box(d, "cbScanDFM");
    QCheckBox *bmp = Box(d, "cbSaveFrmBmp"), *jpg = Box(d, "cbSaveFrmJPG");
    if (!dlg->isChecked()) dlg->click();
    txt->setChecked(true);
    bmp->setChecked(false);
    // Off and on again makes the dialog work out the state of the inner boxes anew after the
    // setChecked calls above; cbDlg ends up checked, as before.
    dlg->click();
    dlg->click();
    EXPECT_TRUE(dfm->isEnabled());
    EXPECT_FALSE(jpg->isEnabled());
    // The JPEG box follows at the click, whereas cbScanDFM below waits until cbSaveFrmTxt loses
    // the focus.
    bmp->click();
    EXPECT_TRUE(jpg->isEnabled());
    dfm->setChecked(true);
    txt->click();
    EXPECT_TRUE(dfm->isChecked()) << "the click alone changes nothing";
    Leave(txt);
    EXPECT_FALSE(dfm->isChecked());
    EXPECT_FALSE(dfm->isEnabled());
    dfm->setChecked(true);  // as if checked before: OK still stores false
    d.accept();
    // cbSaveFrmTxt is off by now, and that decides the stored value, not the tick that was just
    // forced on cbScanDFM.
    EXPECT_FALSE(Settings().ScanDFM);
    EXPECT_EQ(f.Key("ScanDFM"), "0");
}

TEST(OptionsDialog, OkWithoutChangesRewritesEveryKeyInOrder) {
    // A file that has only what start-up wrote: OK adds the keys in order.
    OptionsFixture f("WebProxy=proxy:3128\nLastDstDir=/dst\nbigbmpdir=/big\nMaxX=9000\nSrchDir=/a;/b\n");
    // A copy, taken before OK can change the settings in memory.
    AppSettings before = Settings();
    {
        TfrmCfgRes d;
        // The file says 9000; the box stops at the top of its range, and OK then writes 5000 back.
        EXPECT_EQ(Find<QSpinBox>(d, "spX")->value(), 5000);
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const std::vector<std::string> order = {
        "WebProxy", "LastDstDir", "bigbmpdir", "MaxX", "SrchDir", "LastAppVersion", "Version", "BmpDir", "IcoDir",
        "CurDir", "JPGDir", "AVIDir", "WAVDir", "HTMDir", "TLBDir", "EXEDir", "TXTDir", "FontDir", "DlgDir",
        "RCDataDir", "StringDir", "MenuDir", "DisabledDir", "ExtDefs", "IcoBmpDir", "IcoBmpBG", "Ico3D", "LogFile",
        "SrchBMP", "SrchICO", "SrchCUR", "SrchJPG", "SrchAVI", "SrchWAV", "SrchHTM", "SrchTLB", "SrchEXE", "SrchTXT",
        "SrchFont", "SrchString", "SrchMenu", "SrchDlg", "SrchRCData", "SrchDisabled", "SrchVersion", "NoDupes",
        "Ico2Bmp", "SplitIco", "SplitGlyph", "BigBmpLogic", "HideWarn", "ScanDFM", "DirMode", "FilMode", "MaxY",
        "ShowMsgs", "Cleanup", "Recycle", "JPGQuality", "AutoScroll", "SaveStrID", "SaveFrmText", "SaveFrmBmp",
        "SaveFrmJPG", "SaveMnuTxt", "OrgTips", "ResLang"};
    // Keys that were in the file keep their place and spelling, as bigbmpdir shows; the others are
    // appended after them. That is why MaxY follows FilMode without MaxX, which already stands
    // fourth.
    EXPECT_EQ(IniFile(f.ini).ReadSection("Config"), order);
    EXPECT_EQ(f.Key("Version"), "2.68d");
    EXPECT_EQ(f.Key("WebProxy"), "proxy:3128");
    EXPECT_EQ(f.Key("LastDstDir"), "/dst");
    EXPECT_EQ(f.Key("bigbmpdir"), "/big");
    EXPECT_EQ(f.Key("MaxX"), "5000");
    EXPECT_EQ(f.Key("SrchDir"), "/a;/b;");  // as start-up normalised it
    EXPECT_EQ(f.Key("DontShow", "DFM_Info"), "0");
    EXPECT_EQ(f.Key("Count", "ExcludeFiles"), "0");

    // The next start reads what the dialog showed.
    AppSettings again;
    // Loaded into a fresh object, so the comparison tests what the file holds and not what is
    // still in memory.
    LoadSettings(again, f.ini);
    before.MaxX = 5000;
    // The fixture set ShortVersion by hand after loading, so it takes no part in the comparison.
    for (AppSettings* s : {&before, &again}) s->ShortVersion.clear();
    EXPECT_TRUE(again == before);
}

TEST(OptionsDialog, ChangesAreReadBackByTheNextStart) {
    OptionsFixture f("SaveMnuTxt=1\nIcoBmpBG=255\nMaxY=32\nSrchDir=/;\n");
    TfrmCfgRes d;
    d.SetColourPicker([](QWidget*, const QColor& start) {
        EXPECT_EQ(start, QColor(255, 0, 0));  // 255 is pure red in 0x00BBGGRR
        return QColor(0x12, 0x34, 0x56);
    });
    // The setting runs against its name: SaveMnuTxt=1 selects rbMnuRes, and rbMnuTxt stores 0.
    EXPECT_TRUE(Find<QRadioButton>(d, "rbMnuRes")->isChecked());
    Edit(d, "edBmpDir")->setText("/new/Bitmaps");
    Edit(d, "edExt")->setText("*.DLL");
    Box(d, "cbIco")->click();
    // This box and the next mean the opposite of their settings: ticked, they store ShowMsgs and
    // SrchVersion as false.
    Box(d, "cbMsgs")->setChecked(true);
    Box(d, "cbNoVersion")->setChecked(true);
    Box(d, "cbBrow1st")->setChecked(false);
    Find<QRadioButton>(d, "rbMnuTxt")->setChecked(true);  // "..as plain text"
    Find<QSlider>(d, "tbJPG")->setValue(85);
    // The buttons come in the order they were made, and the position is the value stored: the
    // third button gives DirMode 2.
    Find<QGroupBox>(d, "rgDirMode")->findChildren<QRadioButton*>()[2]->setChecked(true);
    QComboBox* lang = Find<QComboBox>(d, "cbResLang");
    // The language number is the data of the item, so the choice does not depend on the position
    // in the list.
    lang->setCurrentIndex(lang->findData(3079));
    // Qt gives a disabled widget no mouse clicks, so the picker must not run and the colour stays
    // at 255. The click on cbIcoBmp then enables the swatch and the second try goes through.
    QTest::mouseClick(Find(d, "Shape1"), Qt::LeftButton);
    EXPECT_EQ(Find<ColourSwatch>(d, "Shape1")->Value(), 255) << "disabled while icons are not converted";
    Box(d, "cbIcoBmp")->click();
    QTest::mouseClick(Find(d, "Shape1"), Qt::LeftButton);
    // Letters cannot be typed into a size; what is left is no number: 0.
    QSpinBox* y = Find<QSpinBox>(d, "spY");
    y->selectAll();
    QTest::keyClicks(y, "abc");
    // This leaves the box empty, and OK has to store 0 for it rather than the 32 that was loaded.
    QTest::keyClick(y, Qt::Key_Backspace);
    d.accept();

    AppSettings s;
    LoadSettings(s, f.ini);
    EXPECT_EQ(s.BmpDir, "/new/Bitmaps");
    EXPECT_EQ(s.ExtDefs, "*.DLL");
    EXPECT_FALSE(s.SrchICO);
    EXPECT_FALSE(s.ShowMsgs);
    EXPECT_FALSE(s.SrchVersion);
    EXPECT_FALSE(s.SaveMnuTxt) << "plain text is the engine's SaveMnuTxt=0";
    EXPECT_EQ(s.JPGQuality, 85);
    EXPECT_EQ(s.DirMode, 2);
    EXPECT_EQ(s.ResLang, 3079);
    // Red 0x12 goes into the lowest byte, green 0x34 into the middle and blue 0x56 into the
    // highest, which reads 0x563412.
    EXPECT_EQ(s.IcoBmpBG, 0x563412);
    EXPECT_EQ(s.MaxY, 0);
    EXPECT_EQ(s.SrchDir, "/;");
    EXPECT_EQ(f.Key("DontShow", "DFM_Info"), "1");
    // The running program has them at once.
    EXPECT_EQ(Settings().MaxY, 0);
    EXPECT_EQ(Settings().ResLang, 3079);
}

TEST(OptionsDialog, CancelChangesNothing) {
    OptionsFixture f("MaxX=10\n", "[ExcludeFiles]\nCount=1\nFile1=/x\n");
    // Taken after the fixture has loaded the settings, so that whatever start-up wrote is not
    // blamed on the dialog.
    const std::string bytes = f.Bytes();
    const AppSettings before = Settings();
    {
        // The inner block destroys the dialog before the comparison, so a write made while it
        // closes down would be caught as well.
        TfrmCfgRes d;
        Edit(d, "edBmpDir")->setText("/elsewhere");
        Find<QSpinBox>(d, "spX")->setValue(99);
        Find<QPlainTextEdit>(d, "Memo1")->setPlainText("/y");
        d.reject();
    }
    EXPECT_EQ(f.Bytes(), bytes);
    EXPECT_TRUE(Settings() == before);
}

TEST(OptionsDialog, ExclusionListWithBlankLines) {
    // With Count=4 the blank File2 is skipped and File9 is not read, which leaves three lines for
    // the box.
    OptionsFixture f("", "[ExcludeFiles]\nCount=4\nFile1=/a\nFile2=\nFile3=/b\nFile4=/c\nFile9=/beyond\n");
    TfrmCfgRes d;
    QPlainTextEdit* memo = Find<QPlainTextEdit>(d, "Memo1");
    EXPECT_EQ(memo->toPlainText(), "/a\n/b\n/c");
    // Blank lines are dropped and the numbers close up: the four lines here become File1=/x,
    // File2=/y y and Count=2. In memory an entry ends with a semicolon, the last one too.
    memo->setPlainText("/x\n\n/y y\n\n");
    d.accept();
    EXPECT_EQ(f.Key("File1", "ExcludeFiles"), "/x");
    EXPECT_EQ(f.Key("File2", "ExcludeFiles"), "/y y");
    EXPECT_EQ(f.Key("Count", "ExcludeFiles"), "2");
    // Higher numbers stay in the file, bounded by Count.
    EXPECT_EQ(f.Key("File3", "ExcludeFiles"), "/b");
    EXPECT_EQ(Settings().ExcludeList, "/x;/y y;");
    AppSettings s;
    LoadSettings(s, f.ini);
    EXPECT_EQ(s.ExcludeList, "/x;/y y;");
}

TEST(OptionsDialog, BaseFolderMovesEveryOutputFolder) {
    struct Case {
        QString chosen;  // empty: the picker was cancelled
        bool yes;
        std::string bmpBefore, bmpAfter, rcBefore, rcAfter;
    };
    // What follows the last slash of the old folder is put behind the new base. /home/ann/Bitmaps
    // keeps Bitmaps and /x//y keeps y; /home/ann/Data/ has nothing after its slash, so it becomes
    // the base itself, as does an empty folder.
    const Case cases[] = {
        {"/data/out", true, "/home/ann/Bitmaps", "/data/out/Bitmaps", "/home/ann/Data/", "/data/out/"},
        {"/data/out/", true, "Bitmaps", "/data/out/Bitmaps", "/x//y", "/data/out/y"},
        {"/", true, "/home/ann/Bitmaps", "/Bitmaps", "", "/"},
        {"/data/out", false, "/home/ann/Bitmaps", "/home/ann/Bitmaps", "/r", "/r"},
        {"", true, "/home/ann/Bitmaps", "/home/ann/Bitmaps", "/r", "/r"},
    };
    for (const Case& c : cases) {
        OptionsFixture f("BmpDir=" + c.bmpBefore + "\nRCDataDir=" + c.rcBefore + "\nSrchDir=/src;\n");
        // The fixture gives this reply to the yes/no question. With false the folder was picked
        // but the folders must stay as they were.
        f.answer = c.yes;
        TfrmCfgRes d;
        QString started;
        d.SetFolderPicker([&](QWidget*, const QString& start) {
            started = start;
            return c.chosen;
        });
        EXPECT_EQ(Edit(d, "edBaseDir")->text().toStdString(), f.home);
        EXPECT_FALSE(Edit(d, "edBaseDir")->isEnabled());
        Find<QToolButton>(d, "sbtBaseDir")->click();
        EXPECT_EQ(started.toStdString(), f.home);
        // The question belongs to a chosen folder: after a cancelled picker it must not appear at
        // all.
        EXPECT_EQ(f.Saw(PromptKind::YesNo, "Change the base directory for ALL of Trovex's extraction directories?"),
                  !c.chosen.isEmpty());
        EXPECT_EQ(Edit(d, "edBmpDir")->text().toStdString(), c.bmpAfter) << c.chosen.toStdString();
        EXPECT_EQ(Edit(d, "edRCDataDir")->text().toStdString(), c.rcAfter) << c.chosen.toStdString();
        // The search list holds input folders, so the command must leave it alone.
        EXPECT_EQ(Edit(d, "edSrchDir")->text(), "/src;");
        if (!c.chosen.isEmpty() && c.yes) {
            // The name is joined without a slash, so the base edit must end with one even when
            // /data/out was chosen without it.
            EXPECT_EQ(Edit(d, "edIcoDir")->text(), Edit(d, "edBaseDir")->text() + "Icons");
            EXPECT_EQ(Edit(d, "edDisabledDir")->text(), Edit(d, "edBaseDir")->text() + "Disabled");
        }
    }
}

TEST(OptionsDialog, FolderButtons) {
    // SrchDisabled=1 is needed for the last part: sbtDisabledDir is enabled along with cbDisabled,
    // and click() does nothing on a disabled button.
    OptionsFixture f("SrchDir=/;\nSrchDisabled=1\nBmpDir=/pics/Bitmaps\n");
    std::filesystem::create_directories(f.home + "out/BmpDir");
    TfrmCfgRes d;
    QString chosen, started;
    // Both variables are captured by reference, so setting `chosen` before a click decides what
    // the picker returns, and an empty string stands for cancel.
    d.SetFolderPicker([&](QWidget*, const QString& start) {
        started = start;
        return chosen;
    });
    // The search list grows by the folder chosen; it always starts in the
    // program folder.
    chosen = "/data/img";
    Find<QToolButton>(d, "sbtBrowDir4")->click();
    // The list already ends with a semicolon, so no second one is added, and none follows the new
    // folder.
    EXPECT_EQ(Edit(d, "edSrchDir")->text(), "/;/data/img");
    EXPECT_EQ(started.toStdString(), f.home);
    Edit(d, "edSrchDir")->clear();
    Find<QToolButton>(d, "sbtBrowDir4")->click();
    // An empty list must not begin with a semicolon.
    EXPECT_EQ(Edit(d, "edSrchDir")->text(), "/data/img");

    // An output folder starts where its edit points when that exists.
    Edit(d, "edIcoDir")->setText(QString::fromStdString(f.home + "out/BmpDir"));
    chosen = "/data/icons";
    Find<QToolButton>(d, "sbtBrowDir2")->click();
    EXPECT_EQ(started.toStdString(), f.home + "out/BmpDir");
    EXPECT_EQ(Edit(d, "edIcoDir")->text(), "/data/icons");
    // The edit now holds /data/icons, which was not created, so the picker falls back.
    Find<QToolButton>(d, "sbtBrowDir2")->click();
    EXPECT_EQ(started.toStdString(), f.home) << "a missing folder starts in the program folder";
    chosen.clear();
    Find<QToolButton>(d, "sbtBrowDir2")->click();
    EXPECT_EQ(Edit(d, "edIcoDir")->text(), "/data/icons") << "cancel changes nothing";

    // The disabled bitmaps warn when they share the bitmaps' folder.
    chosen = "/PICS/bitmaps";
    // /PICS/bitmaps differs from /pics/Bitmaps in case alone and must still count as the same
    // folder.
    Find<QToolButton>(d, "sbtDisabledDir")->click();
    EXPECT_EQ(f.prompts.size(), 1u);
    EXPECT_TRUE(f.Saw(PromptKind::Warning, "The directory for disabled images should not match any other "
                                           "bitmap-orientated directory to avoid name conflicts."));
    // The warning is not remembered: the picker, the lost focus and OK raise it once each, which
    // makes the counts 1, 2 and 3.
    Leave(Edit(d, "edDisabledDir"));
    EXPECT_EQ(f.prompts.size(), 2u);
    d.accept();  // warns once more, and saves
    EXPECT_EQ(f.prompts.size(), 3u);
    EXPECT_EQ(f.Key("DisabledDir"), "/PICS/bitmaps");
}

TEST(OptionsDialog, SpinBoxesGreyTheirNumberAtZero) {
    OptionsFixture f("MaxX=0\nMaxY=-5\n");
    TfrmCfgRes d;
    QSpinBox* x = Find<QSpinBox>(d, "spX");
    QSpinBox* y = Find<QSpinBox>(d, "spY");
    const QColor silver(0xC0, 0xC0, 0xC0);
    // -5 lies below the range and shows as 0.
    EXPECT_EQ(y->value(), 0);
    EXPECT_EQ(x->palette().color(QPalette::Text), silver);
    x->setValue(16);
    EXPECT_EQ(x->palette().color(QPalette::Text), QColor(Qt::black));
    x->selectAll();
    // Emptying the text is not the same as entering 0: the colour changes with a number, so black
    // stays until setValue(0) below.
    QTest::keyClick(x, Qt::Key_Delete);
    EXPECT_EQ(x->text(), "");
    EXPECT_EQ(x->palette().color(QPalette::Text), QColor(Qt::black)) << "an empty box keeps its colour";
    x->setValue(0);
    EXPECT_EQ(x->palette().color(QPalette::Text), silver);
}

TEST(OptionsDialog, Keys) {
    struct Case {
        const char* control;
        int key;
        Qt::KeyboardModifiers modifiers;
        int result;  // -1: still open
    };
    const Case cases[] = {
        {"edBmpDir", Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
        {"cbLogFile", Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
        {"edBmpDir", Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
        {"Memo1", Qt::Key_Return, Qt::NoModifier, -1},  // a new line
        {"Memo1", Qt::Key_Return, Qt::ControlModifier, QDialog::Accepted},
        {"cbOrgTips", Qt::Key_Return, Qt::NoModifier, -1},  // no key handler
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since an accepted dialog rewrites the file and the byte
        // comparison needs an untouched one.
        OptionsFixture f;
        const std::string bytes = f.Bytes();
        TfrmCfgRes d;
        d.show();
        QWidget* w = Find(d, c.control);
        // A control must be on the page in front to take the focus: the exclusions are page 7, the
        // general settings page 8, and edBmpDir is on page 0.
        d.ShowPage(w == Find(d, "Memo1") ? 7 : w == Find(d, "cbOrgTips") || w == Find(d, "cbLogFile") ? 8 : 0);
        w->setFocus();
        QTest::keyClick(w, static_cast<Qt::Key>(c.key), c.modifiers);
        if (c.result < 0) {
            EXPECT_TRUE(d.isVisible()) << c.control;
        } else {
            EXPECT_FALSE(d.isVisible()) << c.control;
            EXPECT_EQ(d.result(), c.result) << c.control;
            // An accepted dialog must have changed the file, as OK adds the keys that were not
            // there; a rejected one must not have touched it.
            EXPECT_EQ(f.Bytes() != bytes, c.result == QDialog::Accepted) << c.control;
        }
        if (std::string(c.control) == "Memo1" && c.result < 0)
            EXPECT_EQ(Find<QPlainTextEdit>(d, "Memo1")->toPlainText(), "\n");
    }
}

TEST(OptionsDialog, ARefusedWriteKeepsTheWholeOldFile) {
    OptionsFixture f("MaxX=10\n", "[ExcludeFiles]\nCount=1\nFile1=/x\n");
    ::chmod(f.ini.c_str(), 0444);
    // Read after the file was made read-only, to be compared byte for byte after the refused
    // write.
    const std::string bytes = f.Bytes();
    TfrmCfgRes d;
    Find<QSpinBox>(d, "spX")->setValue(20);
    Find<QPlainTextEdit>(d, "Memo1")->setPlainText("/y");
    d.accept();
    // No part of the new options may have reached the file, neither MaxX nor the exclusions. The
    // dialog reports the error and still closes as accepted.
    EXPECT_EQ(f.Bytes(), bytes);
    EXPECT_TRUE(f.Saw(PromptKind::Error, QString::fromStdString("Unable to write to " + f.ini)));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The run goes on with the new options; the exclusions were not saved.
    EXPECT_EQ(Settings().MaxX, 20);
    EXPECT_EQ(Settings().ExcludeList, "/x;");
}

TEST(OptionsDialog, WarnsWhenCleanupWouldMeetMoreThanOutput) {
    OptionsFixture f("Cleanup=1\nSrchBMP=1\n");
    // HOME points into the test folder, so the home folder the warning speaks of is a scratch one.
    ScopedEnv home("HOME", f.dir / "home");
    std::filesystem::create_directories(f.dir / "home");
    {
        // This dialog comes first, while no prompt is recorded, to show that the default folders
        // alone raise no warning.
        TfrmCfgRes d;
        d.accept();
    }
    EXPECT_TRUE(f.prompts.empty()) << "the default output folders are fine";
    TfrmCfgRes d;
    Edit(d, "edBmpDir")->setText(QString::fromStdString(f.dir / "home"));
    d.accept();
    // Stops the test here on a wrong count, because the first prompt is read next.
    ASSERT_EQ(f.prompts.size(), 1u);
    EXPECT_EQ(f.prompts[0].first, PromptKind::Warning);
    // Just the last line is compared: the folder, followed by the reason it is listed.
    EXPECT_TRUE(f.prompts[0].second.endsWith(QString::fromStdString("\n" + (f.dir / "home") + " (the home folder)")))
        << f.prompts[0].second.toStdString();
    EXPECT_EQ(f.Key("BmpDir"), f.dir / "home") << "OK still saves";
}

TEST(OptionsDialog, OpensFromTheMainWindowWithNinePages) {
    AppFixture f;
    TfrmMain main;
    main.show();
    bool seen = false;
    // trigger() does not return while the modal dialog is open, so the checks are queued
    // beforehand and run inside the event loop of the dialog.
    QTimer::singleShot(0, &main, [&] {
        auto* d = qobject_cast<TfrmCfgRes*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda, not the test; `seen` then stays false.
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), "Trovex Configuration");
        QStringList captions;
        for (int i = 0; i < TfrmCfgRes::kPageCount; ++i) captions << d->PageCaption(i);
        // The loop runs to kPageCount, so this list fixes the number of pages as well as their
        // order.
        EXPECT_EQ(captions, (QStringList{"Directories [1]", "Directories [2]", "Conversions [1]", "Conversions [2]",
                                         "Developer's Specials", "Processing logic [1]", "Processing [2]",
                                         "Exclusions", "General settings"}));
        EXPECT_EQ(d->CurrentPage(), 0);
        EXPECT_GE(d->width(), 514);
        EXPECT_GE(d->height(), 355);
        // Ends the modal loop; without it trigger() would not return and the test would hang.
        d->reject();
    });
    main.Action("aResConfig")->trigger();
    // Catches the case in which no dialog opened and the checks above did not run to their end.
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace trovex::test
