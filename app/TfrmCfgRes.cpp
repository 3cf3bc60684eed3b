/*
 * Runs the configuration dialog: it builds the pages in code, fills them from the settings object
 * and writes them back on OK. Tables drive most of the work: texts_ and checks_ tie controls to
 * settings fields for both directions, folderEdits_ lists the folders that move together, and
 * rules_ says which controls a checkbox enables. BuildPages must come first, because BuildRules
 * finds controls by object name and loading walks the tables. Accepting copies the controls into
 * the live settings, then writes the file, then shows warnings and closes; cancelling leaves the
 * settings untouched.
 */
#include "TfrmCfgRes.h"

#include <algorithm>
#include <set>

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/ColourSwatch.h"
#include "exeimage/ResourceLanguage.h"
#include "grab/Cleanup.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "widgets/HelpBook.h"
#include "widgets/Prompt.h"

namespace trovex {

namespace {

// The spin boxes' range: 0 switches the size limit off.
constexpr int kMaxBitmapSide = 5000;
// A spin box showing 0 (no limit) greys its number.
const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr char kFolderHint[] = "click to select directory";
constexpr char kDisabledWarning[] =
    "The directory for disabled images should not match any other bitmap-orientated directory to avoid name "
    "conflicts.";

// Both overloads read their bytes as UTF-8, so captions and settings strings reach Qt the same
// way.
QString Text(const char* s) { return QString::fromUtf8(s); }
QString Text(const std::string& s) { return QString::fromStdString(s); }

// The number a spin box's text stands for: a text that is not a number
// counts as 0; a number outside the range as the nearest bound.
int SpinNumber(const QSpinBox* spin) {
    bool ok = false;
    // The text is read rather than value(), so what stands in the box counts even while it is
    // being edited. An empty text gives 0, "120" gives 120, and a text of 7000 would come out as
    // 5000.
    int v = spin->text().trimmed().toInt(&ok);
    if (!ok) return 0;
    return std::clamp(v, spin->minimum(), spin->maximum());
}

// The part of a folder text after its last "/" (empty when it ends in one).
std::string LastComponent(const std::string& path) {
    // "/data/out/Icons" gives "Icons", a text without a slash comes back whole, and "/data/out/"
    // gives an empty string. ChangeBaseFolder hangs the result under a new base.
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A display name for a locale of the LANGID table: "German (Austria)".
QString LocaleDisplayName(const char* locale) {
    // The part after "@" is cut off before QLocale sees the name and is added to the text by hand.
    // "sr_RS@latin" splits into "sr_RS" and "latin" and becomes "Serbian (Serbia, Latin)"; a name
    // without "@" has an empty modifier and gets no comma.
    QString name = Text(locale);
    QString modifier = name.section('@', 1);
    QLocale loc(name.section('@', 0, 0));
    QString text = QLocale::languageToString(loc.language()) + " (" + QLocale::territoryToString(loc.territory());
    if (!modifier.isEmpty()) text += ", " + modifier.left(1).toUpper() + modifier.mid(1);
    return text + ")";
}

}  // namespace

TfrmCfgRes::TfrmCfgRes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmCfgRes"));
    setWindowTitle(QStringLiteral("Trovex Configuration"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Both pickers are held as callables, and the code that uses them relies on how they report a
    // cancelled dialog: an empty string for a folder, an invalid QColor for a colour. Anything put
    // in their place has to keep to that.
    pickFolder_ = [](QWidget* p, const QString& start) {
        return QFileDialog::getExistingDirectory(p, QStringLiteral("Select directory"), start);
    };
    pickColour_ = [](QWidget* p, const QColor& start) { return QColorDialog::getColor(start, p); };

    // The order is fixed: BuildRules looks up widgets that BuildPages has created and named, and
    // LoadControls goes through the binding tables that BuildPages fills at its end.
    BuildPages();
    BuildRules();

    // Opening: the exclusion list, every control from its field, the
    // enabling rules once, the first page.
    LoadControls(Settings());
    // Loading sets the boxes with setChecked, which does not emit clicked, so no rule has run yet.
    // This pass brings the enabled state of the dependent controls in line with the loaded values.
    // A rule may also tick another box here, as the one for big bitmaps does.
    for (const Rule& rule : rules_) ApplyRule(rule);
    ShowPage(0);
    cbBmp_->setFocus();
}

TfrmCfgRes::~TfrmCfgRes() = default;

// Creates the controls page by page, then the buttons, and last the binding tables, which need the
// control pointers to be set. The object names matter beyond styling: BuildRules finds its
// dependents by these strings, so a renamed control needs the same change there.
void TfrmCfgRes::BuildPages() {
    pageList_ = new QListWidget(this);
    pageList_->setObjectName(QStringLiteral("PageList"));
    pageList_->setMouseTracking(true);  // hot tracking
    pageList_->setSpacing(2);
    pageList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    // Row n of the list shows page n of the stack. That holds because newPage adds to both in the
    // same step; a page added to only one of them would shift the ones after it.
    connect(pageList_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);

    // The page starts without a parent and is owned by the stack from addWidget on. Its position
    // follows from the order of the newPage calls.
    auto newPage = [this](const char* caption) {
        auto* page = new QWidget;
        page->setObjectName(Text(caption));
        pages_->addWidget(page);
        pageList_->addItem(Text(caption));
        return page;
    };
    // The box is created as a child of the dialog and moves to its page once a layout of that page
    // takes it. It stays a descendant of the dialog, so findChild still reaches it. A null hint
    // leaves the tooltip unset.
    auto check = [this](const char* name, const char* caption, const char* hint) {
        auto* box = new QCheckBox(Text(caption), this);
        box->setObjectName(Text(name));
        if (hint) box->setToolTip(Text(hint));
        return box;
    };
    // A null name is allowed for labels that nothing looks up; a label that a rule has to grey
    // needs a name, like lblIcoBmpDir.
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(Text(caption), this);
        if (name) l->setObjectName(Text(name));
        return l;
    };
    auto edit = [this](const char* name, const char* hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(Text(name));
        e->setToolTip(Text(hint));
        e->setMinimumWidth(250);
        return e;
    };
    auto folderButton = [this](const char* name, QLineEdit* target) {
        auto* b = new QToolButton(this);
        b->setObjectName(Text(name));
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setToolTip(Text(kFolderHint));
        b->setAutoRaise(true);
        // Without focus of its own, a click on the button leaves the focus in the field being
        // edited. No FocusOut reaches eventFilter, so the check tied to leaving the
        // disabled-images field does not run before the folder has been chosen.
        b->setFocusPolicy(Qt::NoFocus);
        FolderButton fb{b, target};
        folderButtons_.push_back(fb);
        // The button and edit pair is captured by value. A reference into folderButtons_ would
        // dangle when a later push_back makes the vector grow.
        connect(b, &QToolButton::clicked, this, [this, fb] { BrowseFolder(fb); });
        return b;
    };
    // A row of the folder pages: a checkbox (or label), its edit and button.
    auto folderRow = [&](QGridLayout* grid, int row, QWidget* lead, QLineEdit* e, const char* buttonName) {
        grid->addWidget(lead, row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(folderButton(buttonName, e), row, 2);
    };
    // A kind of output: its checkbox, folder edit and folder button.
    struct KindRow {
        // Pointers to members let a table row say which member of the dialog receives the new
        // control, so one helper can create and store the pair for each kind of output.
        QCheckBox* TfrmCfgRes::*box;
        const char* boxName;
        const char* caption;
        const char* hint;
        QLineEdit* TfrmCfgRes::*edit;
        const char* editName;
        const char* editHint;
        const char* button;
    };
    auto kindRow = [&](QGridLayout* grid, int row, const KindRow& k) {
        // The checkbox and edit must be stored in their members before folderRow reads them on the
        // last line of this helper; until then the members do not point to these controls.
        this->*k.box = check(k.boxName, k.caption, k.hint);
        this->*k.edit = edit(k.editName, k.editHint);
        folderRow(grid, row, this->*k.box, this->*k.edit, k.button);
    };
    auto topGrid = [](QWidget* page) {
        auto* grid = new QGridLayout(page);
        // Column 0 takes the checkbox or label, column 1 the edit and column 2 the button. Only
        // the edit column stretches, so the edits take up the spare width.
        grid->setColumnStretch(1, 1);
        grid->setVerticalSpacing(6);
        return grid;
    };

    // Directories [1]
    QWidget* page = newPage("Directories [1]");
    QGridLayout* grid = topGrid(page);
    kindRow(grid, 0, {&TfrmCfgRes::cbBmp_, "cbBmp", "Save bitmaps in:", "uncheck if you don't want to collect bitmaps",
                      &TfrmCfgRes::edBmpDir_, "edBmpDir", "enter the directory in which to save collected bitmaps",
                      "sbtBrowDir1"});
    kindRow(grid, 1, {&TfrmCfgRes::cbIco_, "cbIco", "Save icons in:", "uncheck if you don't want to collect icons",
                      &TfrmCfgRes::edIcoDir_, "edIcoDir", "enter the directory in which to save collected icons",
                      "sbtBrowDir2"});
    kindRow(grid, 2, {&TfrmCfgRes::cbCur_, "cbCur", "Save cursors in:", "uncheck if you don't want to collect cursors",
                      &TfrmCfgRes::edCurDir_, "edCurDir", "enter the directory in which to save collected cursors",
                      "sbtBrowDir3"});
    kindRow(grid, 3, {&TfrmCfgRes::cbBigBmp_, "cbBigBmp", "Save \"big bitmaps\" in:",
                      "check this option if bitmaps bigger than defined size should be saved in a separate directory",
                      &TfrmCfgRes::edBigBmpDir_, "edBigBmpDir",
                      "enter the directory in which to save collected bitmaps which are bigger than the defined size",
                      "sbtBrowDir6"});
    kindRow(grid, 4, {&TfrmCfgRes::cbJPG_, "cbJPG", "Save other images in:",
                      "uncheck if you don't want to collect other image formats\nthan Bitmaps, Icons or Cursors",
                      &TfrmCfgRes::edJPGDir_, "edJPGDir",
                      "enter the directory in which to save collected\n.JPG,.JPEG,.WMF,.PNG,.GIF and other image "
                      "formats", "sbtBrowDir7"});
    grid->setRowMinimumHeight(5, 12);
    edSrchDir_ = edit("edSrchDir",
                      "enter the drive and/or directory in which to start global searches.\nYou can even define "
                      "**multiple drives and/or directories** here:\njust separate them by semicolons:   C:;D:;E:;F:;");
    // The search folders use the same row layout but have a plain label in front, so no rule greys
    // them. Their edit is also missing from folderEdits_, and BrowseFolder treats it differently
    // from the output folders.
    folderRow(grid, 6, label(nullptr, "Run global searches in:"), edSrchDir_, "sbtBrowDir4");
    edBaseDir_ = edit("edBaseDir",
                      "the base directory will be applied to all other defined extraction\ndirectories if changed");
    // No rule enables this edit again. It only displays the base folder, and its text changes
    // through LoadControls and ChangeBaseFolder.
    edBaseDir_->setEnabled(false);
    auto* sbtBaseDir = new QToolButton(this);
    sbtBaseDir->setObjectName(QStringLiteral("sbtBaseDir"));
    sbtBaseDir->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    sbtBaseDir->setToolTip(QStringLiteral(
        "select the base directory for all others\n(so that you don't need to change each one by hand)"));
    sbtBaseDir->setAutoRaise(true);
    sbtBaseDir->setFocusPolicy(Qt::NoFocus);
    // This button does not come from folderButton, because its click has to rebase the whole set
    // of output folders and not just fill the edit next to it.
    connect(sbtBaseDir, &QToolButton::clicked, this, &TfrmCfgRes::ChangeBaseFolder);
    grid->addWidget(label(nullptr, "Change base directory:"), 7, 0);
    grid->addWidget(edBaseDir_, 7, 1);
    grid->addWidget(sbtBaseDir, 7, 2);
    grid->setRowStretch(8, 1);

    // Directories [2]
    page = newPage("Directories [2]");
    grid = topGrid(page);
    kindRow(grid, 0, {&TfrmCfgRes::cbTLB_, "cbTLB", "Save dynamic libs in:",
                      "check this option if dynamic linking libraries (DLL,TLB,..) should be saved",
                      &TfrmCfgRes::edTLBdir_, "edTLBdir",
                      "enter the directory in which to save collected dynamic linking (DLL,TLB,..) libraries",
                      "sbtTLBdir"});
    kindRow(grid, 1, {&TfrmCfgRes::cbEXE_, "cbEXE", "Save executables in:",
                      "uncheck if you don't want to collect executable (.EXE/.COM/.BAT) files", &TfrmCfgRes::edEXEdir_,
                      "edEXEdir", "enter the directory in which to save found executable (COM,EXE,BAT) files",
                      "sbtEXEdir"});
    kindRow(grid, 2, {&TfrmCfgRes::cbHTM_, "cbHTM", "Save webpages in:",
                      "uncheck if you don't want to collect HTML and other Internet files", &TfrmCfgRes::edHTMdir_,
                      "edHTMdir", "enter the directory in which to save collected HTM and other Internet-related files",
                      "sbtHTMDir"});
    kindRow(grid, 3, {&TfrmCfgRes::cbTxt_, "cbTxt", "Save text files in:",
                      "uncheck if you don't want to collect text (.TXT,.RTF,..) files", &TfrmCfgRes::edTxtDir_,
                      "edTxtDir", "enter the directory in which to save text-based (RTF,TXT,..) files", "sbtTxtDir"});
    kindRow(grid, 4, {&TfrmCfgRes::cbAVI_, "cbAVI", "Save video clips in:",
                      "uncheck if you don't want to collect video (.AVI,.MPG,.MOV) clips", &TfrmCfgRes::edAVIdir_,
                      "edAVIdir", "enter the directory in which to save collected video (.AVI,.MPG,.MOV) clips",
                      "sbtAVIdir"});
    kindRow(grid, 5, {&TfrmCfgRes::cbWav_, "cbWav", "Save sound files in:",
                      "uncheck if you don't want to collect sound (WAV, RMI) files", &TfrmCfgRes::edWavDir_, "edWavDir",
                      "enter the directory in which to save collected sound (WAV, RMI) files", "sbtWAVdir"});
    grid->setRowStretch(6, 1);

    // Conversions [1]
    page = newPage("Conversions [1]");
    grid = topGrid(page);
    grid->addWidget(label("Label20",
                          "Converting icons to bitmaps will bring you an additional, big collection of graphic\n"
                          "symbols useable for professional applications. Unlike most of the available "
                          "Bitmap/Icon\nconverters, the Trovex produces high-quality icons in the original "
                          "icon-size\nso that any quality loss is prevented."),
                    0, 0, 1, 3);
    cbIcoBmp_ = check("cbIcoBmp", "convert icon resources to bitmap images",
                      "check this option if the program should convert all found icons\nto bitmaps to ease applying "
                      "for buttons and other fields.");
    grid->addWidget(cbIcoBmp_, 1, 0, 1, 3);
    edIcoBmpDir_ = edit("edIcoBmpDir", "enter the directory in which to save converted icons");
    folderRow(grid, 2, label("lblIcoBmpDir", "Save converted Icons in:"), edIcoBmpDir_, "sbtIcoBmpDir");
    Shape1_ = new ColourSwatch(this);
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    Shape1_->setToolTip(QStringLiteral("click to select another background color.."));
    Shape1_->setFixedSize(40, 18);
    // The swatch itself holds the colour: ChooseColour changes it, SaveControls reads it back, and
    // nothing reaches the settings before OK.
    connect(Shape1_, &ColourSwatch::Clicked, this, &TfrmCfgRes::ChooseColour);
    auto* swatchRow = new QHBoxLayout;
    swatchRow->addWidget(Shape1_);
    swatchRow->addWidget(label("Label18", "use this one as background color   (click to change)"), 1);
    grid->addLayout(swatchRow, 3, 1, 1, 2);
    cbIco3D_ = check("cbIco3D", "add 3D-effect (button-like)",
                     "check this option if the program should add a 3D-border\naround the converted icon so that it "
                     "looks like a button.");
    grid->addWidget(cbIco3D_, 4, 1, 1, 2);
    grid->setRowMinimumHeight(5, 12);
    cbSplitIco_ = check("cbSplitIco",
                        "split multi-resolution icons into single-image-icons (instead of saving in packed format)",
                        "Icons are usually stored in a format which can hold icon versions of\nseveral resolutions in "
                        "one \"chain\". The Trovex allows you\nto extract your icons in both formats - either "
                        "splitted into icons of all\ncontained formats or by extracting the \"multi-format\" icons as "
                        "one file.");
    grid->addWidget(cbSplitIco_, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);

    // Conversions [2]
    page = newPage("Conversions [2]");
    grid = topGrid(page);
    grid->addWidget(label("Label23",
                          "Sometimes, symbols or graphics don't look very good in their \"disabled\" state.\nSome of "
                          "them don't display a disabled version of the graphic at all. This feature\nwill help you "
                          "out!   (please read the helpfile for details)"),
                    0, 0, 1, 3);
    cbDisabled_ = check("cbDisabled", "generate \"disabled\" versions of found bitmaps",
                        "check this option if the program should create\n\"disabled\" looking image versions of all "
                        "bitmaps");
    grid->addWidget(cbDisabled_, 1, 0, 1, 3);
    edDisabledDir_ = edit("edDisabledDir", "enter the directory in which to save \"disabled\" looking bitmap images");
    folderRow(grid, 2, label("lblDisabledDir", "Save \"disabled\" Bitmaps in:"), edDisabledDir_, "sbtDisabledDir");
    grid->setRowMinimumHeight(3, 12);
    grid->addWidget(label("Label22",
                          "Splitting detected \"multi-glyph\" bitmaps will separate such images containing\nlong rows "
                          "of images into separate symbol graphics. This will ease their daily\nuse, give you "
                          "hundreds of symbols more and reduce your daily handling time."),
                    4, 0, 1, 3);
    cbSplitGlyph_ = check("cbSplitGlyph", "try to detect multi-glyph images and split them automatically",
                          "This is a great features to create button glyphs ...\nit will split images into separate "
                          "buttons");
    grid->addWidget(cbSplitGlyph_, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);

    // Developer's Specials
    page = newPage("Developer's Specials");
    grid = topGrid(page);
    grid->setVerticalSpacing(3);
    kindRow(grid, 0, {&TfrmCfgRes::cbStr_, "cbStr", "Save found strings in:",
                      "uncheck if you don't want to collect resource strings", &TfrmCfgRes::edStringDir_, "edStringDir",
                      "enter the directory in which to save stored resource strings", "sbtBrowStr"});
    cbSaveStrID_ = check("cbSaveStrID", "save ID numbers",
                         "check this option if each line should also\ncontain the original resource ID number.");
    grid->addWidget(cbSaveStrID_, 1, 1, 1, 2);
    kindRow(grid, 2, {&TfrmCfgRes::cbDlg_, "cbDlg", "Save dialogs, forms in:",
                      "uncheck if you don't want to collect dialog\nand DFM (Delphi Form) resources",
                      &TfrmCfgRes::edDlgDir_, "edDlgDir",
                      "enter the directory in which to save found dialog data (binary!)", "sbtBrowDlg"});
    cbSaveFrmTxt_ = check("cbSaveFrmTxt", "generate copies in plain text format",
                          "By Default, the Trovex will save forms in binary format.\nIf you also want text copies, "
                          "check this option.");
    cbScanDFM_ = check("cbScanDFM", "image analysis",
                       "Forms often contain embedded graphics, icons, toolbuttons etc.\nThe Trovex can extract them of "
                       "several form formats\nsuch as Delphi forms. This option requires that you activate the\n"
                       "option \"Save Dialogs\"...\"in text format\".");
    cbSaveFrmBmp_ = check("cbSaveFrmBmp", "store system dialogs as bitmaps",
                          "System dialogs (stored as dialog resource) can just be read\nand used in program code. If "
                          "all you want is to know how \nthey are looking, check this option to let the Trovex\n"
                          "additionally save \"readable\" images which show how the dialogs\nlook like.\nPlease note "
                          "that enabling this feature might result in plenty of\nwindows popping up during the "
                          "scanning process, and it will\nalso slow down processing a bit. Please also note that "
                          "correct\n\"dumping\" of dialogs requires that you don't bring other windows\nto front "
                          "during the scanning process.");
    cbSaveFrmJPG_ = check("cbSaveFrmJPG", "save in JPG format",
                          "Check this option if system dialogs should be stored in JPEG format\ninstead as plain "
                          "bitmaps. This will result in a loss of quality, but require\nfar less space on your "
                          "harddisk for saving.\nThe option can just be enabled if the option \"store system dialogs "
                          "as\nbitmaps\" is enabled (the program will use the JPEG format instead).");
    // A nested grid puts the four form options in two columns under the folder edit. The upper
    // pair is about text copies and their analysis, the lower pair about pictures and their
    // format, which matches the way ApplyFormRules couples them.
    auto* formRow = new QGridLayout;
    formRow->addWidget(cbSaveFrmTxt_, 0, 0);
    formRow->addWidget(cbScanDFM_, 0, 1);
    formRow->addWidget(cbSaveFrmBmp_, 1, 0);
    formRow->addWidget(cbSaveFrmJPG_, 1, 1);
    formRow->setColumnStretch(1, 1);
    grid->addLayout(formRow, 3, 1, 1, 2);
    kindRow(grid, 4, {&TfrmCfgRes::cbMnu_, "cbMnu", "Save menus in:",
                      "uncheck if you don't want to collect menu definitions", &TfrmCfgRes::edMenuDir_, "edMenuDir",
                      "enter the directory in which to save found menu definitions", "sbtBrowMnu"});
    // The two menu formats need no button group: radio buttons with the same parent exclude each
    // other, and the layout puts both on this page. Other radio buttons placed directly on this
    // page would join the same exclusive set, while those of the next pages sit in group boxes of
    // their own.
    rbMnuTxt_ = new QRadioButton(QStringLiteral("..as plain text"), this);
    rbMnuTxt_->setObjectName(QStringLiteral("rbMnuTxt"));
    rbMnuTxt_->setToolTip(QStringLiteral("check this option if menu data should be saved \"eye-friendly\" :)"));
    rbMnuRes_ = new QRadioButton(QStringLiteral("..as resource script (.rc)"), this);
    rbMnuRes_->setObjectName(QStringLiteral("rbMnuRes"));
    rbMnuRes_->setToolTip(QStringLiteral(
        "check this option if menu data should be saved in script format\n(readable by resource editors)"));
    auto* menuRow = new QHBoxLayout;
    menuRow->addWidget(rbMnuTxt_);
    menuRow->addWidget(rbMnuRes_);
    menuRow->addStretch(1);
    grid->addLayout(menuRow, 5, 1, 1, 2);
    kindRow(grid, 6, {&TfrmCfgRes::cbFnt_, "cbFnt", "Save fonts in:",
                      "uncheck if you don't want to collect font resources", &TfrmCfgRes::edFontDir_, "edFontDir",
                      "enter the directory in which to save found font resources", "sbtBrowFnt"});
    kindRow(grid, 7, {&TfrmCfgRes::cbRC_, "cbRC", "Save other resources in:",
                      "uncheck if you don't want to collect resources\nnot matching any of Trovex's criteria",
                      &TfrmCfgRes::edRCDataDir_, "edRCDataDir",
                      "enter the directory in which to save common\nresource data not matching otherwise",
                      "sbtBrowRC"});
    cbNoVersion_ = check("cbNoVersion", "exclude Version info and accelerators",
                         "check this option if you don't want to save\nVersion information, Accelerator resources \n"
                         "and similar stuff of rare interest");
    grid->addWidget(cbNoVersion_, 8, 0, 1, 3);
    grid->setRowStretch(9, 1);

    // Processing logic [1]
    page = newPage("Processing logic [1]");
    auto* column = new QVBoxLayout(page);
    column->addWidget(label(nullptr, "Filetypes to process:"));
    edExt_ = edit("edExt", "enter the extensions of the filetypes Trovex\nshould process to retrieve images\n"
                           "(Default= .DLL; .EXE; .OCX)");
    column->addWidget(edExt_);
    column->addWidget(label(nullptr, "Extensions have to be separated by semicolons (\";\"),\nExample: *.DLL; *.EXE; "
                                     "*.OCX"));
    column->addSpacing(12);
    column->addWidget(
        label(nullptr, "Maximum bitmap size (otherwise save in \"Big Bitmaps\" directory, if option is set)"));
    auto spin = [this](const char* name, const char* hint) {
        auto* s = new QSpinBox(this);
        s->setObjectName(Text(name));
        s->setRange(0, kMaxBitmapSide);
        s->setMinimumWidth(70);
        s->setToolTip(Text(hint));
        // textChanged also reports texts that are not yet a number, so the colour follows the
        // typing. The spin box pointer is captured by value, because the local variable is gone
        // when the signal arrives.
        connect(s, &QSpinBox::textChanged, this, [this, s] { RecolourSpin(s); });
        return s;
    };
    spX_ = spin("spX", "enter maximum horizontal size of bitmaps\n(if bigger, they'll be stored in the \"Big Bitmaps\" "
                       "dir.)");
    spY_ = spin("spY", "enter maximum vertical size of bitmaps\n(if bigger, they'll be stored in the \"Big Bitmaps\" "
                       "dir.)");
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label(nullptr, "x:"));
    sizeRow->addWidget(spX_);
    sizeRow->addSpacing(12);
    sizeRow->addWidget(label(nullptr, "y:"));
    sizeRow->addWidget(spY_);
    sizeRow->addSpacing(12);
    sizeRow->addWidget(label(nullptr, "(0=disable)"));
    sizeRow->addStretch(1);
    column->addLayout(sizeRow);
    column->addSpacing(12);
    tbJPG_ = new QSlider(Qt::Horizontal, this);
    tbJPG_->setObjectName(QStringLiteral("tbJPG"));
    // The slider keeps its value within this range, so a stored quality above kMaxJPGQuality shows
    // as the maximum and is saved as such on OK.
    tbJPG_->setRange(0, kMaxJPGQuality);
    tbJPG_->setTickInterval(5);
    tbJPG_->setTickPosition(QSlider::TicksBelow);
    tbJPG_->setToolTip(QStringLiteral("configure quality when saving JPEG images"));
    auto* jpgRow = new QHBoxLayout;
    jpgRow->addWidget(label(nullptr, "JPG quality:   low"));
    jpgRow->addWidget(tbJPG_, 1);
    jpgRow->addWidget(label(nullptr, "highest"));
    column->addLayout(jpgRow);
    column->addStretch(1);

    // Processing [2]
    page = newPage("Processing [2]");
    column = new QVBoxLayout(page);
    column->addWidget(label("Label28", "Note: may slow down processing speed! Please see helpfile for tips."));
    // Makes a titled box of exclusive choices and returns the group that LoadControls and
    // SaveControls work with. The group belongs to the box, so it lives as long as the dialog's
    // widgets. Its radio buttons also go into noKeyHandler_, which changes what Enter and F1 do
    // while one of them has the focus.
    auto radioGroup = [this, &column](const char* name, const char* title, std::initializer_list<const char*> items) {
        auto* box = new QGroupBox(Text(title), this);
        box->setObjectName(Text(name));
        auto* group = new QButtonGroup(box);
        auto* inner = new QVBoxLayout(box);
        int id = 0;
        for (const char* item : items) {
            auto* radio = new QRadioButton(Text(item), box);
            // The ids count from 0 in the order of the captions, and the id is the number stored
            // in the settings. For rgFilMode_ "based on resource name" is 0 and "numeric" is 1;
            // reordering the captions would change the meaning of values already saved.
            group->addButton(radio, id++);
            inner->addWidget(radio);
            noKeyHandler_.push_back(radio);
        }
        column->addWidget(box);
        return group;
    };
    rgDirMode_ = radioGroup("rgDirMode", " Destinations for extracted stuff  ",
                            {"fill single directories only", "depending on filename (A\\a*.*, B\\b*.*, C\\c*.* etc.)",
                             "based on original directory structure (directory ... filename ... resource name/numb.)"});
    rgFilMode_ = radioGroup("rgFilMode", " File names  ", {"based on resource name", "numeric"});
    cbNoDupes_ = check("cbNoDupes",
                       "try to avoid saving duplicates (use other filename if size or color-depth differs)",
                       "check this option to prevent overwriting bitmaps with the same name");
    column->addWidget(cbNoDupes_);
    column->addStretch(1);

    // Exclusions
    page = newPage("Exclusions");
    column = new QVBoxLayout(page);
    column->addWidget(label("Label14", "Files to exclude:"));
    column->addWidget(label("Label15",
                            "Files listed here won't be scanned. This allows you to exclude files containing in-\n"
                            "compatible or unwanted resource contents which continuously produce program\nhangups. "
                            "Each line must be terminated by a linebreak and should include the full path."));
    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName(QStringLiteral("Memo1"));
    Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The list needs the filter for Ctrl+Enter: a text edit handles Enter itself, so the key would
    // not reach the dialog's keyPressEvent.
    Memo1_->installEventFilter(this);
    column->addWidget(Memo1_, 1);

    // General settings
    page = newPage("General settings");
    column = new QVBoxLayout(page);
    cbLogFile_ = check("cbLogFile", "create logfile (Trovex.LOG)",
                       "if checked, Trovex will create a logfile\nduring processing directories and files");
    cbWarn_ = check("cbWarn", "hide copyright violation warning",
                    "uncheck this option if you don't want to confirm\nthe copyright warning before each scan");
    cbMsgs_ = check("cbMsgs", "don't show messages .. maximize speed instead",
                    "unchecking this option will hide status messages\nand maximize scanning speed instead");
    cbClean_ = check("cbClean", "clean up image directories before scanning",
                     "let Trovex clean up image directories before each scan\n(will move files to Windows' Recycle "
                     "Bin)");
    cbRecycle_ = check("cbRecycle", "use Recycle Bin for cleanup (global setting)",
                       "Check this option if the Trovex should delete\nyour files to the Recycle Bin so that you can "
                       "undelete them\nin case you removed them unintentionally ...\nThis is a global setting which "
                       "applies to the other functions\nof the Trovex, too.");
    cbnoAutoScroll_ = check("cbnoAutoScroll", "disable auto-scrolling and hot tracking in directory selections",
                            "check this option if you don't like the \"auto-scrolling\" feature\nof directory trees "
                            "when moving your mouse over them");
    cbOrgTips_ = check("cbOrgTips", "show tips in Image Organizer",
                       "check if the Image Organizer should show tip \"bubbles\"");
    cbBrow1st_ = check("cbBrow1st", "show \"first user\" informations in Resource Browser",
                       "check this option if the Resource-Browser should show\nyou informations and useful tips for "
                       "new users.");
    for (QCheckBox* box : {cbLogFile_, cbWarn_, cbMsgs_, cbClean_}) column->addWidget(box);
    auto* recycleRow = new QHBoxLayout;
    recycleRow->addSpacing(20);
    recycleRow->addWidget(cbRecycle_, 1);
    column->addLayout(recycleRow);
    for (QCheckBox* box : {cbnoAutoScroll_, cbOrgTips_, cbBrow1st_}) column->addWidget(box);
    column->addSpacing(12);
    cbResLang_ = new QComboBox(this);
    cbResLang_->setObjectName(QStringLiteral("cbResLang"));
    cbResLang_->setToolTip(QStringLiteral(
        "Libraries often carry their menus, dialogs and strings in many languages.\nTrovex takes each resource in the "
        "language chosen here when the file has it,\nelse in another variant of the same language, else in the first "
        "language stored."));
    // Each entry carries its stored value as item data. LoadControls searches by that data and
    // SaveControls reads it back, so the captions and the order of the entries are free to change.
    cbResLang_->addItem(QStringLiteral("first language stored in the file"), 0);
    QString desktop;
    std::uint16_t desktopId = DesktopLangId();
    // The first variable that is not empty wins, in the order in which the locale system ranks
    // them for messages. The text found only appears in the caption; the number beside it comes
    // from DesktopLangId().
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        desktop = qEnvironmentVariable(variable);
        if (!desktop.isEmpty()) break;
    }
    cbResLang_->addItem(desktopId ? QStringLiteral("the desktop's language (%1: %2)").arg(desktop).arg(desktopId)
                                  : QStringLiteral("the desktop's language (not set: the first stored)"),
                        kResLangDesktop);
    std::vector<std::pair<QString, int>> named;
    for (const LocaleLanguage& l : KnownLocaleLanguages())
        named.emplace_back(LocaleDisplayName(l.Locale) + QStringLiteral(": %1").arg(l.LangId), l.LangId);
    // Pairs sort by caption first and by number only between equal captions, so the languages
    // appear by name whatever the order of the table. The two special entries were added before
    // and stay on top.
    std::sort(named.begin(), named.end());
    for (const auto& [text, id] : named) cbResLang_->addItem(text, id);
    auto* langRow = new QHBoxLayout;
    langRow->addWidget(label("lblResLang", "Preferred resource language:"));
    langRow->addWidget(cbResLang_, 1);
    column->addLayout(langRow);
    column->addStretch(1);
    // These three boxes join the radio buttons collected by radioGroup. keyPressEvent compares the
    // focused widget with this list and leaves out its own handling of Enter and F1 for a match.
    noKeyHandler_.insert(noKeyHandler_.end(), {cbSaveStrID_, cbOrgTips_, cbBrow1st_});

    // The page list is as wide as its longest caption and shows every page
    // without scrolling.
    int widest = 0;
    for (int i = 0; i < pageList_->count(); ++i)
        widest = std::max(widest, pageList_->fontMetrics().horizontalAdvance(pageList_->item(i)->text()));
    pageList_->setFixedWidth(widest + 28);
    // The vertical scroll bar is off, so the list must be tall enough for its pages. With rows of
    // 20 pixels, nine pages need 20 * 9 + 8 = 188. This must run after the last newPage call,
    // since it uses the final count; the width above does too.
    pageList_->setMinimumHeight(pageList_->sizeHintForRow(0) * pageList_->count() + 8);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setToolTip(QStringLiteral("click to save this configuration"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setToolTip(QStringLiteral("click to prevent saving configuation changes"));
    for (QPushButton* b : {ok, cancel}) {
        b->setFlat(true);
        // QDialog presses an auto-default button on Enter by itself. Switching that off leaves
        // Enter to keyPressEvent alone, which can then ignore it for the widgets in noKeyHandler_.
        b->setAutoDefault(false);
        // As with the folder buttons, a click here does not move the focus, so the rules tied to
        // leaving a box do not run first. Accepting therefore must not count on them, and
        // SaveControls checks the image analysis condition itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(style()->standardIcon(b == ok ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton));
    }
    connect(ok, &QPushButton::clicked, this, &TfrmCfgRes::accept);
    connect(cancel, &QPushButton::clicked, this, &TfrmCfgRes::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(pageList_);
    body->addWidget(pages_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(bottom);
    // A fixed dialog border: the size the pages need, never below the
    // smallest size the dialog ever had.
    setFixedSize(sizeHint().expandedTo(QSize(514, 355)));

    // The bindings of controls to fields; OK copies the other way round.
    texts_ = {
        {edBmpDir_, &AppSettings::BmpDir},       {edIcoDir_, &AppSettings::IcoDir},
        {edCurDir_, &AppSettings::CurDir},       {edBigBmpDir_, &AppSettings::BigBMPDir},
        {edJPGDir_, &AppSettings::JPGDir},       {edTLBdir_, &AppSettings::TLBDir},
        {edEXEdir_, &AppSettings::EXEDir},       {edHTMdir_, &AppSettings::HTMDir},
        {edTxtDir_, &AppSettings::TXTDir},       {edAVIdir_, &AppSettings::AVIDir},
        {edWavDir_, &AppSettings::WAVDir},       {edIcoBmpDir_, &AppSettings::IcoBmpDir},
        {edDisabledDir_, &AppSettings::DisabledDir}, {edStringDir_, &AppSettings::StringDir},
        {edDlgDir_, &AppSettings::DlgDir},       {edMenuDir_, &AppSettings::MenuDir},
        {edFontDir_, &AppSettings::FontDir},     {edRCDataDir_, &AppSettings::RCDataDir},
        {edSrchDir_, &AppSettings::SrchDir},     {edExt_, &AppSettings::ExtDefs},
    };
    // The last member marks boxes whose caption says the opposite of the field: SrchVersion true
    // shows cbNoVersion_ unticked, and ticking it stores false. The same goes for cbMsgs_ and
    // cbnoAutoScroll_. A new yes or no option needs one row here to be loaded and saved.
    // cbBrow1st_ has no row, because SaveToFile writes it straight to its own key.
    checks_ = {
        {cbBmp_, &AppSettings::SrchBMP, false},          {cbIco_, &AppSettings::SrchICO, false},
        {cbCur_, &AppSettings::SrchCUR, false},          {cbBigBmp_, &AppSettings::BigBmpLogic, false},
        {cbJPG_, &AppSettings::SrchJPG, false},          {cbTLB_, &AppSettings::SrchTLB, false},
        {cbEXE_, &AppSettings::SrchEXE, false},          {cbHTM_, &AppSettings::SrchHTM, false},
        {cbTxt_, &AppSettings::SrchTXT, false},          {cbAVI_, &AppSettings::SrchAVI, false},
        {cbWav_, &AppSettings::SrchWAV, false},          {cbIcoBmp_, &AppSettings::Ico2Bmp, false},
        {cbIco3D_, &AppSettings::Ico3D, false},          {cbSplitIco_, &AppSettings::SplitIco, false},
        {cbDisabled_, &AppSettings::SrchDisabled, false}, {cbSplitGlyph_, &AppSettings::SplitGlyph, false},
        {cbStr_, &AppSettings::SrchString, false},       {cbSaveStrID_, &AppSettings::SaveStrID, false},
        {cbDlg_, &AppSettings::SrchDlg, false},          {cbSaveFrmTxt_, &AppSettings::SaveFrmText, false},
        {cbScanDFM_, &AppSettings::ScanDFM, false},      {cbSaveFrmBmp_, &AppSettings::SaveFrmBmp, false},
        {cbSaveFrmJPG_, &AppSettings::SaveFrmJPG, false}, {cbMnu_, &AppSettings::SrchMenu, false},
        {cbFnt_, &AppSettings::SrchFont, false},         {cbRC_, &AppSettings::SrchRCData, false},
        {cbNoVersion_, &AppSettings::SrchVersion, true}, {cbNoDupes_, &AppSettings::NoDupes, false},
        {cbLogFile_, &AppSettings::LogFile, false},      {cbWarn_, &AppSettings::HideWarn, false},
        {cbMsgs_, &AppSettings::ShowMsgs, true},         {cbClean_, &AppSettings::Cleanup, false},
        {cbRecycle_, &AppSettings::Recycle, false},      {cbnoAutoScroll_, &AppSettings::AutoScroll, true},
        {cbOrgTips_, &AppSettings::OrgTips, false},
    };
    // The order in which the base-folder command rebases the folders.
    folderEdits_ = {edBmpDir_,   edBigBmpDir_,   edIcoDir_,    edCurDir_,  edJPGDir_, edHTMdir_,
                    edEXEdir_,   edTxtDir_,      edTLBdir_,    edAVIdir_,  edWavDir_, edIcoBmpDir_,
                    edDisabledDir_, edStringDir_, edDlgDir_,   edMenuDir_, edFontDir_, edRCDataDir_};
    // This edit heads no rule, so the loop in BuildRules does not install the filter on it. It is
    // needed here so that leaving the field can trigger the folder warning.
    edDisabledDir_->installEventFilter(this);
}

// Fills rules_ with one entry for each controlling box and then connects them. A rule has widgets
// that follow the box directly, and optionally a function for effects that depend on more than one
// box or reach another rule.
void TfrmCfgRes::BuildRules() {
    auto w = [this](const char* name) {
        // The search covers the pages too, since findChild goes down through all descendants. A
        // misspelt name gives null, which the assertion below reports in a debug build.
        QWidget* widget = findChild<QWidget*>(Text(name));
        Q_ASSERT(widget);
        return widget;
    };
    // With onClick true the rule runs on each click; with false it runs only at opening and when
    // the focus leaves the box. The names are resolved at once, so the widgets must exist by now.
    auto rule = [&](QCheckBox* box, std::initializer_list<const char*> names, bool onClick,
                    std::function<void()> extra = {}) {
        Rule r{box, {}, onClick, std::move(extra)};
        for (const char* n : names) r.dependents.push_back(w(n));
        rules_.push_back(std::move(r));
    };
    rule(cbBmp_, {"edBmpDir", "sbtBrowDir1"}, true);
    rule(cbIco_, {"edIcoDir", "sbtBrowDir2"}, true);
    rule(cbCur_, {"edCurDir", "sbtBrowDir3"}, true);
    rule(cbJPG_, {"edJPGDir", "sbtBrowDir7"}, true);
    rule(cbBigBmp_, {"edBigBmpDir", "sbtBrowDir6"}, true, [this] {
        // Big bitmaps are a part of bitmaps, so ticking this box ticks cbBmp_ as well. The rule of
        // cbBmp_ has to be applied by hand, because setChecked does not emit clicked and its
        // folder edit would stay grey. Unticking the big bitmaps leaves cbBmp_ as it is.
        if (cbBigBmp_->isChecked() && !cbBmp_->isChecked()) {
            cbBmp_->setChecked(true);
            ApplyRuleOf(cbBmp_);
        }
    });
    rule(cbAVI_, {"edAVIdir", "sbtAVIdir"}, true);
    rule(cbWav_, {"edWavDir", "sbtWAVdir"}, true);
    rule(cbEXE_, {"edEXEdir", "sbtEXEdir"}, true);
    rule(cbTxt_, {"edTxtDir", "sbtTxtDir"}, true);
    // For this box and the next one the folder edit and button change when the focus leaves the
    // box, not at the click.
    rule(cbHTM_, {"edHTMdir", "sbtHTMDir"}, false);
    rule(cbTLB_, {"edTLBdir", "sbtTLBdir"}, false);
    // The two conversions share one routine: either box updates both.
    rule(cbIcoBmp_, {"edIcoBmpDir", "lblIcoBmpDir", "sbtIcoBmpDir", "Shape1", "Label18", "cbIco3D"}, true,
         [this] { EnableDependents(RuleOf(cbDisabled_)); });
    // The partner is updated through EnableDependents and not ApplyRule. ApplyRule would run the
    // partner's extra function, which leads back here, and the two would call each other without
    // end.
    rule(cbDisabled_, {"lblDisabledDir", "sbtDisabledDir", "edDisabledDir"}, true,
         [this] { EnableDependents(RuleOf(cbIcoBmp_)); });
    rule(cbStr_, {"edStringDir", "sbtBrowStr", "cbSaveStrID"}, true);
    // Only the controls that depend on cbDlg_ alone are listed. Image analysis and the JPEG option
    // each need a second box as well, so ApplyFormRules sets those two.
    rule(cbDlg_, {"edDlgDir", "sbtBrowDlg", "cbSaveFrmTxt", "cbSaveFrmBmp"}, true, [this] { ApplyFormRules(); });
    // There are no direct dependents; the rule exists to update image analysis, and it does so
    // when the focus leaves the box.
    rule(cbSaveFrmTxt_, {}, false, [this] { ApplyFormRules(); });
    // Saving dialogs as JPEG needs both saving dialogs and their pictures.
    rule(cbSaveFrmBmp_, {}, true, [this] { ApplyFormRules(); });
    rule(cbMnu_, {"edMenuDir", "rbMnuTxt", "rbMnuRes", "sbtBrowMnu"}, true);
    rule(cbFnt_, {"edFontDir", "sbtBrowFnt"}, true);
    rule(cbRC_, {"edRCDataDir", "sbtBrowRC"}, true);
    rule(cbClean_, {"cbRecycle"}, true);

    for (const Rule& r : rules_) {
        // The filter goes on the rule boxes whatever their onClick value, so leaving a box applies
        // its rule again. This is the only trigger after opening for boxes that do not react to
        // clicks.
        r.box->installEventFilter(this);
        // The lambda keeps the box pointer and looks the rule up at each click. That way it does
        // not depend on where the Rule objects sit in the vector.
        if (r.onClick) connect(r.box, &QCheckBox::clicked, this, [this, box = r.box] { ApplyRuleOf(box); });
    }
}

// Sets the two options that need two boxes at once. With cbDlg_ ticked and cbSaveFrmTxt_ unticked,
// cbScanDFM_ is greyed and also cleared. cbSaveFrmJPG_ is only greyed when its conditions fail and
// keeps its tick, so the choice returns with the condition.
void TfrmCfgRes::ApplyFormRules() {
    bool dialogs = cbDlg_->isChecked();
    cbSaveFrmJPG_->setEnabled(dialogs && cbSaveFrmBmp_->isChecked());
    cbScanDFM_->setEnabled(dialogs && cbSaveFrmTxt_->isChecked());
    // Image analysis reads the text copies of forms: without them it is off.
    if (!cbSaveFrmTxt_->isChecked()) cbScanDFM_->setChecked(false);
}

// Changes only the enabled state, never a tick, and does not run the extra function. That is what
// lets two rules refresh each other.
void TfrmCfgRes::EnableDependents(const Rule& rule) {
    for (QWidget* w : rule.dependents) w->setEnabled(rule.box->isChecked());
}

// The extra function runs second so that it can refine or override what the direct dependents have
// just received.
void TfrmCfgRes::ApplyRule(const Rule& rule) {
    EnableDependents(rule);
    if (rule.extra) rule.extra();
}

const TfrmCfgRes::Rule& TfrmCfgRes::RuleOf(QCheckBox* box) const {
    // The result is dereferenced without a test, so the box must have an entry in rules_. This
    // matters when a rule is removed: calls that name its box have to go too. The reference is
    // valid as long as rules_ is not changed.
    return *std::find_if(rules_.begin(), rules_.end(), [box](const Rule& r) { return r.box == box; });
}

void TfrmCfgRes::ApplyRuleOf(QCheckBox* box) { ApplyRule(RuleOf(box)); }

// Fills the controls from `s`, except for the exclusion list, which is read from the settings
// file, and the base folder, which starts at the program folder each time. No rule is run by the
// box changes here; the constructor applies them afterwards.
void TfrmCfgRes::LoadControls(const AppSettings& s) {
    std::vector<std::string> excluded = ReadExcludedFiles(IniFile(SettingsFile()));
    QStringList lines;
    for (const std::string& entry : excluded)
        if (!entry.empty()) lines << Text(entry);
    // Empty entries were left out above, so the box shows one path per line without gaps.
    Memo1_->setPlainText(lines.join('\n'));

    for (const TextBinding& b : texts_) b.edit->setText(Text(s.*b.field));
    // An inverted row turns the value round, so a field of true gives an unticked box.
    // SaveControls turns it round again, and an untouched box writes back the value it was loaded
    // from.
    for (const CheckBinding& b : checks_) b.box->setChecked(b.inverted ? !(s.*b.field) : s.*b.field);
    // Clamping shows a stored size outside the range as the nearest bound: -5 appears as 0 and
    // 9000 as 5000, and OK then stores the number shown.
    spX_->setValue(std::clamp(s.MaxX, 0, kMaxBitmapSide));
    spY_->setValue(std::clamp(s.MaxY, 0, kMaxBitmapSide));
    // The explicit calls are needed for a size of 0. A new spin box already holds 0, so setting 0
    // changes no text, textChanged is not emitted and the number would stay black.
    RecolourSpin(spX_);
    RecolourSpin(spY_);
    tbJPG_->setValue(s.JPGQuality);
    // button() gives null for a number without a radio button. No choice is ticked then,
    // checkedId() stays at -1, and SaveControls leaves the field alone: an unknown DirMode of 7
    // survives OK unless the user picks a mode. The file name mode works the same way.
    if (QAbstractButton* b = rgDirMode_->button(s.DirMode)) b->setChecked(true);
    if (QAbstractButton* b = rgFilMode_->button(s.FilMode)) b->setChecked(true);
    // "..as plain text" is the engine's plain indented form (SaveMnuTxt
    // false); the resource script form is SaveMnuTxt true.
    (s.SaveMnuTxt ? rbMnuRes_ : rbMnuTxt_)->setChecked(true);
    Shape1_->SetValue(s.IcoBmpBG);
    edBaseDir_->setText(Text(ProgramFolder()));
    cbBrow1st_->setChecked(true);
    // A stored language that is not in the list gets an entry of its own, for instance "LANGID
    // 4242". Without it the box could not show the setting, and OK would replace it with whatever
    // entry was selected.
    int lang = cbResLang_->findData(s.ResLang);
    if (lang < 0) {
        cbResLang_->addItem(QStringLiteral("LANGID %1").arg(s.ResLang), s.ResLang);
        lang = cbResLang_->count() - 1;
    }
    cbResLang_->setCurrentIndex(lang);
}

// The reverse of LoadControls for the settings object. It touches no file, and the exclusion list
// and the first-user tips are handled in SaveToFile.
void TfrmCfgRes::SaveControls(AppSettings& s) const {
    for (const TextBinding& b : texts_) s.*b.field = b.edit->text().toStdString();
    for (const CheckBinding& b : checks_) s.*b.field = b.inverted ? !b.box->isChecked() : b.box->isChecked();
    // SpinNumber also turns an empty text into 0, so a cleared box means no limit.
    s.MaxX = SpinNumber(spX_);
    s.MaxY = SpinNumber(spY_);
    s.JPGQuality = tbJPG_->value();
    // The id is -1 while no choice is ticked. The test keeps that out of the settings, where only
    // the ids of the radio buttons make sense.
    if (rgDirMode_->checkedId() >= 0) s.DirMode = rgDirMode_->checkedId();
    if (rgFilMode_->checkedId() >= 0) s.FilMode = rgFilMode_->checkedId();
    s.SaveMnuTxt = rbMnuRes_->isChecked();
    s.IcoBmpBG = Shape1_->Value();
    // Must follow the loop over checks_, which has already stored the plain tick. The box can be
    // ticked and grey at once, for example after cbDlg_ was unticked, and the text copies may have
    // been unticked without the focus leaving their box. Analysis is stored as on only when all
    // three are ticked.
    s.ScanDFM = cbScanDFM_->isChecked() && cbDlg_->isChecked() && cbSaveFrmTxt_->isChecked();
    s.ResLang = cbResLang_->currentData().toInt();
}

std::vector<std::string> TfrmCfgRes::ExcludedLines() const {
    std::vector<std::string> lines;
    // split keeps empty parts, so "a", a blank line and "b" come back as three entries, and an
    // empty box as one empty string. A carriage return at the end of a line is cut off, since it
    // would become part of the path.
    for (QString line : Memo1_->toPlainText().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

// Writes the options, the tips switch and the exclusion list as one batch and returns whether the
// batch was committed. It expects `s` to hold the new values already, and it does not take them
// back on failure.
bool TfrmCfgRes::SaveToFile(AppSettings& s) {
    IniFile ini(SettingsFile());
    // Every key of one OK in one replacement of the file: a refused write
    // leaves the old file whole instead of half of the new options.
    ini.BeginBatch();
    try {
        WriteScanOptions(s, ini);
        ini.WriteBool(section::DFM_Info, key::DontShow, !cbBrow1st_->isChecked());
        // The exclusion text is kept in a local variable until the batch is committed. After a
        // failed write s.ExcludeList still has its old value, while the other fields of `s`
        // already hold the new ones.
        std::string excludeList = WriteExcludedFiles(ini, ExcludedLines());
        ini.CommitBatch();
        s.ExcludeList = excludeList;
        return true;
    } catch (const IniWriteError& e) {
        // The open batch has to be ended before the message appears. Only IniWriteError is caught
        // here; other exceptions leave the function without reaching this step.
        ini.AbandonBatch();
        Tell(this, PromptKind::Error,
             QString::fromUtf8(e.what()) +
                 QStringLiteral("\n\nThe settings file was left as it was: the new options apply until Trovex ends."));
        return false;
    }
}

// The common end of the OK button, Enter and Ctrl+Enter. The live settings change first, so the
// new options apply in this run even if the file cannot be written. The dialog closes in either
// case; none of the warnings can hold it open.
void TfrmCfgRes::accept() {
    AppSettings& s = Settings();
    SaveControls(s);
    // The folder warning is shown only after a successful write, so a failed one brings its error
    // message without this second one.
    if (SaveToFile(s)) CheckDisabledFolder();
    WarnAboutCleanup(s);
    QDialog::accept();
}

// Asks CleanupRefusal about each cleanup folder and lists the ones that have a reason against
// them. It runs on the settings just stored, and it only informs: neither the cleanup option nor a
// folder is changed.
void TfrmCfgRes::WarnAboutCleanup(const AppSettings& s) {
    if (!s.Cleanup) return;
    CleanupPlaces places = CurrentCleanupPlaces();
    QStringList refused;
    std::set<std::string> seen;
    for (const std::string& folder : CleanupFolders(s)) {
        std::string why = CleanupRefusal(s, folder, places);
        // Several kinds of output may share one folder, and the set makes sure it is listed once.
        // insert is reached only for a folder with a reason, and its second value is true the
        // first time: three kinds saved in /data/out give a single line.
        if (!why.empty() && seen.insert(folder).second) refused << Text(folder + " (" + why + ")");
    }
    if (refused.isEmpty()) return;
    Tell(this, PromptKind::Warning,
         QStringLiteral("Cleanup will leave these folders alone, because they hold more than extracted files:\n\n") +
             refused.join('\n'));
}

// Warns but corrects nothing, so a clash can still be saved. The texts are compared as typed apart
// from case: /out/Bmp and /out/bmp count as equal. It is called on leaving the field, after
// picking its folder and after a successful save.
void TfrmCfgRes::CheckDisabledFolder() {
    if (!cbDisabled_->isChecked()) return;
    QString disabled = edDisabledDir_->text();
    if (disabled.compare(edBmpDir_->text(), Qt::CaseInsensitive) == 0 ||
        disabled.compare(edIcoBmpDir_->text(), Qt::CaseInsensitive) == 0)
        Tell(this, PromptKind::Warning, Text(kDisabledWarning));
}

// Picks a folder for one edit. An output folder is replaced by the choice, while the search field
// collects folders and gets the choice added at its end.
void TfrmCfgRes::BrowseFolder(const FolderButton& folder) {
    const bool search = folder.edit == edSrchDir_;
    QString text = folder.edit->text();
    // The picker opens in the folder already entered if it exists. The search text may hold
    // several folders separated by semicolons, which is no single path, so that field starts from
    // the program folder.
    QString start = !search && !text.isEmpty() && QFileInfo(text).isDir() ? text : Text(ProgramFolder());
    QString chosen = pickFolder_(this, start);
    if (chosen.isEmpty()) return;
    // With "/data/a" in the field and "/data/b" chosen, the joined text is "/data/a;/data/b". An
    // empty search field takes the other branch and receives the choice alone, without a leading
    // semicolon.
    if (search && !text.isEmpty())
        folder.edit->setText(Text(CollapseRuns((text + ';' + chosen).toStdString(), ';')));
    else
        folder.edit->setText(chosen);
    // setText moves no focus, so the event filter does not notice the new folder and the check has
    // to be called here.
    if (folder.edit == edDisabledDir_) CheckDisabledFolder();
}

// Moves the output folders under a new base and keeps the last part of each. With /new chosen,
// "/old/Icons" becomes "/new/Icons"; an edit that is empty or ends in a slash becomes the base
// alone. Only the edits change, so Cancel still discards the move.
void TfrmCfgRes::ChangeBaseFolder() {
    QString text = edBaseDir_->text();
    QString start = !text.isEmpty() && QFileInfo(text).isDir() ? text : Text(ProgramFolder());
    QString chosen = pickFolder_(this, start);
    if (chosen.isEmpty()) return;
    // The question comes after the choice and before the first edit is touched, so answering no
    // leaves the dialog as it was.
    if (!AskYesNo(this, QStringLiteral("Change the base directory for ALL of Trovex's extraction directories?")))
        return;
    // The slash is added here so that a last component can be appended directly: "/new" becomes
    // "/new/".
    std::string base = CollapseRuns(chosen.toStdString() + "/", '/');
    edBaseDir_->setText(Text(base));
    // The search list stays: it names what to read, not where to write.
    for (QLineEdit* e : folderEdits_) e->setText(Text(base + LastComponent(e->text().toStdString())));
}

void TfrmCfgRes::ChooseColour() {
    QColor chosen = pickColour_(this, Shape1_->Colour());
    // A cancelled colour dialog returns an invalid colour, which must not replace the one in the
    // swatch.
    if (chosen.isValid()) Shape1_->SetColour(chosen);
}

// Greys the number when it stands for 0 and makes it black otherwise: "0" and "00" are silver,
// "12" is black. Changing the palette leaves the text alone, so textChanged does not call this
// again.
void TfrmCfgRes::RecolourSpin(QSpinBox* spin) {
    // An empty text keeps its colour until a number is typed.
    if (spin->text().trimmed().isEmpty()) return;
    QPalette p = spin->palette();
    p.setColor(QPalette::Text, SpinNumber(spin) == 0 ? kSilver : QColor(Qt::black));
    spin->setPalette(p);
}

// The row is set in the list and not in the stack: the list's signal then switches the page, and
// the highlighted row and the visible page stay together. Setting the stack directly would leave
// the highlight behind.
void TfrmCfgRes::ShowPage(int index) { pageList_->setCurrentRow(index); }
int TfrmCfgRes::CurrentPage() const { return pages_->currentIndex(); }
// The index must be that of an existing row, because item() returns null for others.
QString TfrmCfgRes::PageCaption(int index) const { return pageList_->item(index)->text(); }

void TfrmCfgRes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not on the main window.
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    // The first page's first box gets the focus at each showing, also when the same dialog object
    // is opened again.
    if (cbBmp_->isEnabled()) cbBmp_->setFocus();
}

// Sees the keys that the focused control did not use itself. For most controls F1, Enter and
// Escape are dealt with here; for those in noKeyHandler_ F1 and Escape go to QDialog, which still
// closes the dialog on Escape, and Enter is swallowed.
void TfrmCfgRes::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // find returns end when the widget is not in the list, so `handled` is true for ordinary
    // controls and also when no widget has the focus.
    bool handled = std::find(noKeyHandler_.begin(), noKeyHandler_.end(), focus) == noKeyHandler_.end();
    if (handled) {
        switch (event->key()) {
            case Qt::Key_F1: OpenHelp(QStringLiteral("options")); return;
            case Qt::Key_Return:
            // Both Enter keys confirm, the one on the main block (Key_Return) and the one on the
            // keypad (Key_Enter). The return keeps QDialog from handling the key a second time.
            case Qt::Key_Enter: accept(); return;
            case Qt::Key_Escape: reject(); return;
            default: break;
        }
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Without the key handler Enter does nothing here.
        return;
    }
    QDialog::keyPressEvent(event);
}

// Serves three kinds of watched widgets: the rule boxes, the disabled-images folder edit and the
// exclusion list. Focus changes are only observed and still reach the widget; the one event held
// back is Ctrl+Enter in the list.
bool TfrmCfgRes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the dialog counts; a message box
        // or another window taking the focus is no leaving of the box.
        auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The warning box opened from here takes the focus by activating another window, so
        // without this test its own appearance and similar window changes would count as leaving a
        // field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == edDisabledDir_) CheckDisabledFolder();
            // Finds the rule by its box; the disabled-images edit matches none and passes through.
            // Applying a rule changes widgets but not rules_, so the loop may go on over the same
            // vector.
            for (const Rule& r : rules_)
                if (r.box == watched) ApplyRule(r);
        }
    } else if (event->type() == QEvent::KeyPress && watched == Memo1_) {
        // Enter starts a new line in the list; Ctrl+Enter confirms.
        auto* key = static_cast<QKeyEvent*>(event);
        // Either Enter key counts, and other modifiers held along with Ctrl make no difference. A
        // plain Enter fails the test and goes on to the text edit.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            accept();
            // Returning true stops the event, so the text edit does not handle a key that has
            // already closed the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace trovex
