/*
 * Edits the news options in a dialog of four tabs and stores them in the settings file. The
 * constructor builds the tabs, copies Settings() into the controls, loads the list file into
 * model_ and fills DstList_ with the saved groups. IncludeClicked copies marked groups from the
 * model to DstList_, ExcludeClicked takes them out again, and RefreshClicked fetches a new list
 * file from the server and reloads it. accept reads the controls back into Settings() and writes
 * options and groups in one batch. A model reset drops the marks and updates the buttons through a
 * signal.
 */
#include "TfrmCfgNNTP2.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <fstream>

#include "GroupListModel.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/NewsOptions.h"
#include "settings/PasswordSeal.h"
#include "settings/SettingsFile.h"
#include "widgets/ColourSwatch.h"
#include "widgets/HelpBook.h"
#include "widgets/Prompt.h"

namespace trovex {

namespace {

constexpr char kNoList[] =
    "No Newsgroup list found! Please refresh the list in the \"Newsgroups\" tab.\n\nBy the way, the Trovex doesn't "
    "only \"grab\" resources, it also\nsaves your computer's resources:\nto save harddisk space, you can also "
    "re-use the newsgroup list of\nanother program, as long as it stores the group names in plain\ntext format "
    "(without adding proprietary information). Simply enter\nits name in the configuration window.";
constexpr char kNothingMarked[] =
    "Apparently, no groups are subscribed for scans.\n\nSimply select groups by marking them with the mouse.\nYou "
    "can select multiple groups at once by holding the [Ctrl] key\nand clicking one group after each other.";
constexpr char kAuthHint[] =
    "The authentication options are used for news servers which require\r\na user name and password to access the "
    "newsgroups. If your news\r\nserver does not require a name and password, then you should leave\r\nthis option "
    "alone.";
// The list file of a new choice that does not exist yet gets one group.
constexpr char kFirstGroup[] = "alt.fractals.pictures";

// Reads the string as UTF-8, the counterpart of the toStdString calls that carry the controls'
// text back into the settings.
QString Text(const std::string& s) { return QString::fromStdString(s); }

QToolButton* FolderButton(QWidget* parent, const char* name, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    return b;
}

}  // namespace

TfrmCfgNNTP2::TfrmCfgNNTP2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmCfgNNTP2"));
    setWindowTitle(QStringLiteral("Trovex: Newsgroup Grabber Configuration"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setMinimumSize(460, 360);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The Browse methods and the swatches call these pickers through members instead of calling
    // the Qt dialogs directly. A cancelled pick comes back as an empty string or an invalid
    // colour, and the callers test for that.
    pickFolder_ = [](QWidget* p, const QString& start) { return QFileDialog::getExistingDirectory(p, QString(), start); };
    pickFile_ = [](QWidget* p, const QString& title, const QString& start, const QString& filter) {
        // A save dialog accepts a name that does not exist yet, which BrowseListFile needs to
        // create a list. The overwrite question is turned off because picking an existing file
        // here does not replace it.
        return QFileDialog::getSaveFileName(p, title, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    };
    pickColour_ = [](QWidget* p, const QColor& start) { return QColorDialog::getColor(start, p); };

    // Override cursors stack, so this call needs its matching restoreOverrideCursor further down.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(BuildBasicTab(), QStringLiteral("Basic setup"));
    tabs_->addTab(BuildPathTab(), QStringLiteral("Path settings"));
    tabs_->addTab(BuildLogicTab(), QStringLiteral("Processing logic"));
    tabs_->addTab(BuildGroupsTab(), QStringLiteral("Newsgroups"));

    sbtOK_ = new QPushButton(QStringLiteral("&OK"), this);
    sbtOK_->setObjectName(QStringLiteral("sbtOK"));
    sbtOK_->setToolTip(QStringLiteral("click to save this configuration"));
    // Push buttons in a QDialog are auto-default unless told otherwise. Enter is handled by
    // HandleKey here, so none of the buttons takes that role.
    sbtOK_->setAutoDefault(false);
    connect(sbtOK_, &QPushButton::clicked, this, &TfrmCfgNNTP2::accept);
    sbtCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    sbtCancel_->setObjectName(QStringLiteral("sbtCancel"));
    sbtCancel_->setToolTip(QStringLiteral("click to prevent saving configuation changes"));
    sbtCancel_->setAutoDefault(false);
    connect(sbtCancel_, &QPushButton::clicked, this, &TfrmCfgNNTP2::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sbtOK_);
    buttons->addWidget(sbtCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);

    // The order matters from here on: the tabs must exist before they are filled, and LoadListView
    // reads the file name that FillControls puts into edNewSrc_.
    FillControls();
    edSrch_->clear();
    // Setting a check box or radio button from code does not emit clicked, so the two handlers
    // that enable the dependent boxes are called by hand.
    NeedPassClicked();
    ImagerClicked();
    LoadListView();
    // The groups to scan are read straight from the settings file; they are not part of what
    // FillControls copies from Settings().
    for (const std::string& group : ReadNewsGroups(IniFile(SettingsFile()))) AddToDestination(Text(group));
    ShowRowCount();
    UpdateButtons();
    // Every box answers F1, Enter and Escape as the dialog does.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
            qobject_cast<QAbstractButton*>(w))
            w->installEventFilter(this);
    QApplication::restoreOverrideCursor();
    tabs_->setCurrentIndex(0);
    resize(560, 430);
    // Moves the top left corner so that the two centres meet. With 1920 x 1040 available at the
    // origin the screen centre is (959, 519), that of the 560 x 430 dialog is (279, 214), and the
    // dialog goes to (680, 305).
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    // The zero timer holds the message back until the event loop runs, after the constructor has
    // returned. With this as its context the call is dropped if the dialog is gone by then.
    if (!Settings().PassProblem.empty())
        QTimer::singleShot(0, this, [this] { Tell(this, PromptKind::Warning, Text(Settings().PassProblem)); });
}

TfrmCfgNNTP2::~TfrmCfgNNTP2() {
    // A refresh still under way is told to stop before the members it works with are destroyed.
    if (refresh_.Running()) refresh_.Abort();
}

// Creates the controls without values; FillControls sets those later. The page has no parent here,
// and addTab hands it to the tab widget, which then owns it. The other Build methods work the same
// way.
QWidget* TfrmCfgNNTP2::BuildBasicTab() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    edServer_ = new QLineEdit(page);
    edServer_->setObjectName(QStringLiteral("edServer"));
    edServer_->setToolTip(
        QStringLiteral("Enter the host name of your provider's news server here (for example news.example.net)."));
    auto* serverLabel = new QLabel(QStringLiteral("&News Server:"), page);
    // The buddy makes the label's shortcut letter move the focus to the box beside it.
    serverLabel->setBuddy(edServer_);
    g->addWidget(serverLabel, 0, 0);
    g->addWidget(edServer_, 0, 1, 1, 3);
    connect(edServer_, &QLineEdit::editingFinished, this, [this] { Settings().Server = edServer_->text().toStdString(); });

    spPort_ = new QSpinBox(page);
    spPort_->setObjectName(QStringLiteral("spPort"));
    spPort_->setRange(1, kMaxPort);
    spPort_->setToolTip(QStringLiteral("the news server's port: 119, or 563 for NNTPS"));
    auto* portLabel = new QLabel(QStringLiteral("&Port:"), page);
    portLabel->setBuddy(spPort_);
    cbTLS_ = new QCheckBox(QStringLiteral(" use &TLS (NNTPS, the server's certificate is checked)"), page);
    cbTLS_->setObjectName(QStringLiteral("cbTLS"));
    // The usual port follows the choice while the port is one of the usual two.
    connect(cbTLS_, &QCheckBox::toggled, this, [this](bool on) {
        // With 119 shown, ticking the box gives 563 and clearing it gives 119 again; a port such
        // as 1119 stays as typed.
        if (spPort_->value() == 119 || spPort_->value() == 563) spPort_->setValue(on ? 563 : 119);
    });
    g->addWidget(portLabel, 1, 0);
    g->addWidget(spPort_, 1, 1);
    g->addWidget(cbTLS_, 1, 2, 1, 2);

    auto* auth = new QGroupBox(page);
    auto* ag = new QGridLayout(auth);
    cbNeedPass_ = new QCheckBox(QStringLiteral("News Server requires authentication:"), auth);
    cbNeedPass_->setObjectName(QStringLiteral("cbNeedPass"));
    cbNeedPass_->setToolTip(QString::fromLatin1(kAuthHint));
    connect(cbNeedPass_, &QCheckBox::clicked, this, &TfrmCfgNNTP2::NeedPassClicked);
    edUser_ = new QLineEdit(auth);
    edUser_->setObjectName(QStringLiteral("edUser"));
    edPass_ = new QLineEdit(auth);
    edPass_->setObjectName(QStringLiteral("edPass"));
    edPass_->setEchoMode(QLineEdit::Password);
    // Leaving either box stores both values, so name and password stay a pair. With authentication
    // unticked both are stored empty, though the boxes keep their text.
    auto leaveLogin = [this] {
        AppSettings& s = Settings();
        bool on = cbNeedPass_->isChecked();
        s.Name = on ? edUser_->text().toStdString() : std::string();
        s.Pass = on ? edPass_->text().toStdString() : std::string();
    };
    connect(edUser_, &QLineEdit::editingFinished, this, leaveLogin);
    connect(edPass_, &QLineEdit::editingFinished, this, leaveLogin);
    auto* userLabel = new QLabel(QStringLiteral("&Username:"), auth);
    userLabel->setBuddy(edUser_);
    auto* passLabel = new QLabel(QStringLiteral("&Password:"), auth);
    passLabel->setBuddy(edPass_);
    ag->addWidget(cbNeedPass_, 0, 0, 1, 2);
    ag->addWidget(userLabel, 1, 0);
    ag->addWidget(edUser_, 1, 1);
    ag->addWidget(passLabel, 2, 0);
    ag->addWidget(edPass_, 2, 1);
    ag->addWidget(new QLabel(QStringLiteral("(leave empty if the host doesn't require authentication)"), auth), 3, 0, 1, 2);
    g->addWidget(auth, 2, 0, 1, 4);

    cbLogFile_ = new QCheckBox(QStringLiteral(" create &Logfile"), page);
    cbLogFile_->setObjectName(QStringLiteral("cbLogFile"));
    cbVerbose_ = new QCheckBox(QStringLiteral(" show verbose status message list"), page);
    cbVerbose_->setObjectName(QStringLiteral("cbVerbose"));
    cbRecycle_ = new QCheckBox(QStringLiteral(" use &Recycle Bin for deletions (global setting)"), page);
    cbRecycle_->setObjectName(QStringLiteral("cbRecycle"));
    g->addWidget(cbLogFile_, 3, 0, 1, 4);
    g->addWidget(cbVerbose_, 4, 0, 1, 4);
    g->addWidget(cbRecycle_, 5, 0, 1, 4);
    g->setRowStretch(6, 1);
    g->setColumnStretch(3, 1);
    return page;
}

QWidget* TfrmCfgNNTP2::BuildPathTab() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    edDLPath_ = new QLineEdit(page);
    edDLPath_->setObjectName(QStringLiteral("edDLPath"));
    auto* dlLabel = new QLabel(QStringLiteral("&Main download path:"), page);
    dlLabel->setBuddy(edDLPath_);
    sbtBrowDir1_ = FolderButton(page, "sbtBrowDir1", QStringLiteral("click to select directory"));
    connect(sbtBrowDir1_, &QToolButton::clicked, this, &TfrmCfgNNTP2::BrowseDownloadFolder);
    g->addWidget(dlLabel, 0, 0, 1, 2);
    g->addWidget(edDLPath_, 1, 0);
    g->addWidget(sbtBrowDir1_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("(Example:  C:\\Trovex\\Pictures\\alt.binaries.sports\\*.*)"), page), 2, 0, 1, 2);
    rbExpand_ = new QRadioButton(QStringLiteral("&save files in subdirectories named after group names"), page);
    rbExpand_->setObjectName(QStringLiteral("rbExpand"));
    rbNoExpand_ =
        new QRadioButton(QStringLiteral("&no directory expansion - place all images in main download directory"), page);
    rbNoExpand_->setObjectName(QStringLiteral("rbNoExpand"));
    // The group makes the two choices exclude each other whatever other radio buttons the page may
    // get.
    auto* expand = new QButtonGroup(page);
    expand->addButton(rbExpand_);
    expand->addButton(rbNoExpand_);
    g->addWidget(rbExpand_, 3, 0, 1, 2);
    g->addWidget(rbNoExpand_, 4, 0, 1, 2);
    edNewSrc_ = new QLineEdit(page);
    edNewSrc_->setObjectName(QStringLiteral("edNewSrc"));
    // The name is changed through the browse button, not by typing. RefreshClicked turns back on
    // just the controls it turned off itself, so this box stays disabled after a refresh.
    edNewSrc_->setEnabled(false);
    // Any change of the text, including the one made by FillControls, recolours the name by
    // whether the file exists.
    connect(edNewSrc_, &QLineEdit::textChanged, this, &TfrmCfgNNTP2::NewSrcChanged);
    sbtNewSrc_ = FolderButton(page, "sbtNewSrc", QStringLiteral("click to select the newsgroup list file"));
    connect(sbtNewSrc_, &QToolButton::clicked, this, &TfrmCfgNNTP2::BrowseListFile);
    g->addWidget(new QLabel(QStringLiteral("Newsgroup list name:"), page), 5, 0, 1, 2);
    g->addWidget(edNewSrc_, 6, 0);
    g->addWidget(sbtNewSrc_, 6, 1);
    g->setRowStretch(7, 1);
    return page;
}

QWidget* TfrmCfgNNTP2::BuildLogicTab() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    // The helper captures page and g by reference, which is fine while this method runs. The click
    // handler inside runs much later and therefore captures this and s by value.
    auto swatch = [&](const char* name, const char* caption, int row) {
        auto* s = new ColourSwatch(page);
        s->setObjectName(QString::fromLatin1(name));
        s->setFixedSize(24, 18);
        connect(s, &ColourSwatch::Clicked, this, [this, s] {
            QColor chosen = pickColour_(this, s->Colour());
            // A cancelled colour dialog returns an invalid colour, and the swatch then keeps the
            // one it has.
            if (chosen.isValid()) s->SetColour(chosen);
        });
        // Accepting focus lets Tab and the label's shortcut letter reach the swatch.
        s->setFocusPolicy(Qt::StrongFocus);
        auto* label = new QLabel(QString::fromLatin1(caption), page);
        label->setBuddy(s);
        g->addWidget(s, row, 0);
        g->addWidget(label, row, 1, 1, 3);
        return s;
    };
    Shape1_ = swatch("Shape1", "color for &message progress bar", 0);
    Shape2_ = swatch("Shape2", "color for &group progress bar", 1);

    spKBfrom_ = new QSpinBox(page);
    spKBfrom_->setObjectName(QStringLiteral("spKBfrom"));
    spKBfrom_->setRange(0, 999999);
    spKBto_ = new QSpinBox(page);
    spKBto_->setObjectName(QStringLiteral("spKBto"));
    // A spin box clamps what it is given: a stored upper limit of 0 shows as 10, and accept then
    // stores 10.
    spKBto_->setRange(10, 999999);
    spKBto_->setSingleStep(10);
    auto* sizeLabel = new QLabel(QStringLiteral("&Message size must be between:"), page);
    sizeLabel->setBuddy(spKBfrom_);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(sizeLabel);
    sizes->addWidget(spKBfrom_);
    sizes->addWidget(new QLabel(QStringLiteral("and"), page));
    sizes->addWidget(spKBto_);
    sizes->addWidget(new QLabel(QStringLiteral("KB"), page));
    sizes->addStretch(1);
    g->addLayout(sizes, 2, 0, 1, 4);

    auto* clicks = new QGroupBox(QStringLiteral("Open Image viewer on: "), page);
    auto* cl = new QHBoxLayout(clicks);
    rbSingle_ = new QRadioButton(QStringLiteral("single click"), clicks);
    rbSingle_->setObjectName(QStringLiteral("rbSingle"));
    rbDouble_ = new QRadioButton(QStringLiteral("double click"), clicks);
    rbDouble_->setObjectName(QStringLiteral("rbDouble"));
    cl->addWidget(rbSingle_);
    cl->addWidget(rbDouble_);
    g->addWidget(clicks, 3, 0, 1, 4);

    auto* viewer = new QGroupBox(QStringLiteral("Open Image viewer on: "), page);
    auto* vl = new QGridLayout(viewer);
    const char* captions[] = {"use internal image viewer", "use associated program", "use program defined below"};
    auto* kinds = new QButtonGroup(viewer);
    // The index i doubles as the value of ImagerType: FillControls picks the button by it and
    // accept stores it. Reordering the captions would change the meaning of saved settings.
    for (int i = 0; i < 3; ++i) {
        rbImager_[i] = new QRadioButton(QString::fromLatin1(captions[i]), viewer);
        rbImager_[i]->setObjectName(QStringLiteral("rbImager%1").arg(i));
        kinds->addButton(rbImager_[i], i);
        vl->addWidget(rbImager_[i], i, 0, 1, 2);
        connect(rbImager_[i], &QRadioButton::clicked, this, &TfrmCfgNNTP2::ImagerClicked);
    }
    edImager_ = new QLineEdit(viewer);
    edImager_->setObjectName(QStringLiteral("edImager"));
    sbtImager_ = FolderButton(viewer, "sbtImager", QStringLiteral("click to select the image viewer program"));
    connect(sbtImager_, &QToolButton::clicked, this, &TfrmCfgNNTP2::BrowseImager);
    vl->addWidget(edImager_, 3, 0);
    vl->addWidget(sbtImager_, 3, 1);
    g->addWidget(viewer, 4, 0, 1, 4);
    g->setRowStretch(5, 1);
    g->setColumnStretch(3, 1);
    return page;
}

QWidget* TfrmCfgNNTP2::BuildGroupsTab() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    model_ = new GroupListModel(this);
    vstSource_ = new QTableView(page);
    vstSource_->setObjectName(QStringLiteral("vstSource"));
    vstSource_->setModel(model_);
    // Rows of one fixed height in a table: the view asks only for the rows it
    // shows and never walks them all (a list view lays out every row on each
    // load and each filter keystroke, which a million groups make slow).
    vstSource_->horizontalHeader()->hide();
    vstSource_->horizontalHeader()->setStretchLastSection(true);
    vstSource_->verticalHeader()->hide();
    vstSource_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vstSource_->verticalHeader()->setDefaultSectionSize(vstSource_->fontMetrics().height() + 4);
    vstSource_->setShowGrid(false);
    vstSource_->setWordWrap(false);
    // Tab moves on to the next control instead of walking through the rows.
    vstSource_->setTabKeyNavigation(false);
    vstSource_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstSource_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // UpdateButtons uses IncludeBtn_ and DstList_, which are created further down, so the model
    // must not be reset before this method has finished. The first reset comes with LoadListView
    // in the constructor.
    connect(model_, &QAbstractItemModel::modelReset, this, &TfrmCfgNNTP2::UpdateButtons);
    auto* srcLabel = new QLabel(QStringLiteral("&Available Newsgroups:"), page);
    srcLabel->setBuddy(vstSource_);
    edSrch_ = new QLineEdit(page);
    edSrch_->setObjectName(QStringLiteral("edSrch"));
    edSrch_->setPlaceholderText(QStringLiteral("search"));
    // SearchChanged writes to lblStatus_, also created below, so the search box must stay
    // untouched until the tab is complete.
    connect(edSrch_, &QLineEdit::textChanged, this, &TfrmCfgNNTP2::SearchChanged);

    IncludeBtn_ = new QPushButton(QStringLiteral(">"), page);
    IncludeBtn_->setObjectName(QStringLiteral("IncludeBtn"));
    IncludeBtn_->setToolTip(QStringLiteral("add selected newsgroups to the list of\r\nNewsgroups which will be searched"));
    IncludeBtn_->setAutoDefault(false);
    connect(IncludeBtn_, &QPushButton::clicked, this, &TfrmCfgNNTP2::IncludeClicked);
    ExcludeBtn_ = new QPushButton(QStringLiteral("<"), page);
    ExcludeBtn_->setObjectName(QStringLiteral("ExcludeBtn"));
    ExcludeBtn_->setToolTip(QStringLiteral("remove selected newsgroups from the\r\nlist of Newsgroups that will be searched"));
    ExcludeBtn_->setAutoDefault(false);
    connect(ExcludeBtn_, &QPushButton::clicked, this, &TfrmCfgNNTP2::ExcludeClicked);
    for (QPushButton* b : {IncludeBtn_, ExcludeBtn_}) b->setFixedWidth(32);

    DstList_ = new QListWidget(page);
    DstList_->setObjectName(QStringLiteral("DstList"));
    DstList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(DstList_, &QListWidget::itemSelectionChanged, this, &TfrmCfgNNTP2::UpdateButtons);
    auto* dstLabel = new QLabel(QStringLiteral("Newsgroups to &scan:"), page);
    dstLabel->setBuddy(DstList_);

    lblStatus_ = new QLabel(page);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 100);
    progress_->hide();
    sbtRefreshNG_ = new QPushButton(QStringLiteral("&refresh"), page);
    sbtRefreshNG_->setObjectName(QStringLiteral("sbtRefreshNG"));
    sbtRefreshNG_->setToolTip(QStringLiteral("fetch the list of newsgroups from the news server"));
    sbtRefreshNG_->setAutoDefault(false);
    connect(sbtRefreshNG_, &QPushButton::clicked, this, &TfrmCfgNNTP2::RefreshClicked);
    sbtAbort_ = new QPushButton(QStringLiteral("&abort"), page);
    sbtAbort_->setObjectName(QStringLiteral("sbtAbort"));
    sbtAbort_->setToolTip(QStringLiteral("abort newsgroup retrieval"));
    sbtAbort_->setAutoDefault(false);
    sbtAbort_->hide();
    connect(sbtAbort_, &QPushButton::clicked, this, &TfrmCfgNNTP2::AbortClicked);

    g->addWidget(srcLabel, 0, 0);
    g->addWidget(dstLabel, 0, 2);
    g->addWidget(vstSource_, 1, 0, 3, 1);
    // The lists span grid rows 1 to 3. Aligning this button to the bottom of row 1 and the next to
    // the top of row 2 brings the pair together between them.
    g->addWidget(IncludeBtn_, 1, 1, Qt::AlignBottom);
    g->addWidget(ExcludeBtn_, 2, 1, Qt::AlignTop);
    g->addWidget(DstList_, 1, 2, 3, 1);
    g->addWidget(edSrch_, 4, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus_, 1);
    bottom->addWidget(progress_, 1);
    // The refresh and abort buttons share this place: RefreshClicked hides one while it shows the
    // other.
    bottom->addWidget(sbtRefreshNG_);
    bottom->addWidget(sbtAbort_);
    g->addLayout(bottom, 5, 0, 1, 3);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    return page;
}

void TfrmCfgNNTP2::FillControls() {
    const AppSettings& s = Settings();
    edServer_->setText(Text(s.Server));
    // Without a stored port the usual one for the connection is shown: 563 with TLS, 119 without.
    spPort_->setValue(s.Port > 0 ? s.Port : (s.TLS ? 563 : 119));
    // The toggled handler would swap the port just set. A stored pair of TLS and port 119 would
    // turn into 563 merely by opening the dialog.
    cbTLS_->blockSignals(true);
    cbTLS_->setChecked(s.TLS);
    cbTLS_->blockSignals(false);
    // There is no separate setting for this box: a stored user name means that the server wants a
    // login.
    cbNeedPass_->setChecked(!s.Name.empty());
    edUser_->setText(Text(s.Name));
    edPass_->setText(Text(s.Pass));
    cbLogFile_->setChecked(s.LogFile);
    cbVerbose_->setChecked(s.Verbose);
    cbRecycle_->setChecked(s.Recycle);
    edDLPath_->setText(Text(s.DL_Path));
    (s.SaveExpand ? rbExpand_ : rbNoExpand_)->setChecked(true);
    edNewSrc_->setText(Text(s.NewSrc));
    Shape1_->SetValue(s.MsgGaugeCol);
    Shape2_->SetValue(s.GrpGaugeCol);
    spKBfrom_->setValue(static_cast<int>(s.KBfrom));
    spKBto_->setValue(static_cast<int>(s.KBTo));
    (s.ImgSingle ? rbSingle_ : rbDouble_)->setChecked(true);
    // An out-of-range number from the settings still selects a button: -1 gives the first, 7 the
    // last.
    rbImager_[std::clamp(s.ImagerType, 0, 2)]->setChecked(true);
    edImager_->setText(Text(s.Imager));
}

// Disabling the boxes keeps their text, so ticking the option again brings back what was typed.
// Whether the text counts is decided by the check box when it is read.
void TfrmCfgNNTP2::NeedPassClicked() {
    bool on = cbNeedPass_->isChecked();
    edUser_->setEnabled(on);
    edPass_->setEnabled(on);
}

void TfrmCfgNNTP2::ImagerClicked() {
    // Just the third choice runs a program named here. With the other two the path is greyed out
    // but kept, and accept stores it all the same.
    bool program = rbImager_[2]->isChecked();
    edImager_->setEnabled(program);
    sbtImager_->setEnabled(program);
}

void TfrmCfgNNTP2::NewSrcChanged() {
    QPalette p = edNewSrc_->palette();
    // An empty name counts as not existing and also selects red.
    QColor colour = QFileInfo::exists(edNewSrc_->text()) ? QColor(Qt::black) : QColor(Qt::red);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::Disabled, QPalette::Text, colour);
    edNewSrc_->setPalette(p);
}

void TfrmCfgNNTP2::BrowseDownloadFolder() {
    QString chosen = pickFolder_(this, edDLPath_->text());
    // A cancelled dialog returns an empty string, which must not wipe the path.
    if (!chosen.isEmpty()) edDLPath_->setText(chosen);
}

void TfrmCfgNNTP2::BrowseImager() {
    QString chosen = pickFile_(this, QStringLiteral("Enter your preferred image viewer:"), QStringLiteral("/"),
                               QStringLiteral("Image browsers (*.exe);;All files (*)"));
    // The picker is a save dialog and can return a name that does not exist, so the choice must
    // prove to be a regular file before it is taken.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile()) edImager_->setText(chosen);
}

void TfrmCfgNNTP2::BrowseListFile() {
    QString chosen = pickFile_(this, QStringLiteral("Select your preferred Newsgroup listing:"), edNewSrc_->text(),
                               QStringLiteral("Text files (*.lst *.txt *.dat);;All files (*)"));
    // An existing file is taken at once; for a new name the question decides. After a cancel or a
    // No the box keeps its earlier name, and the steps below work with that one.
    if (!chosen.isEmpty() &&
        (QFileInfo::exists(chosen) ||
         AskYesNo(this, QStringLiteral("The file ") + chosen + QStringLiteral(" does not exist. Create it?")))) {
        edNewSrc_->setText(chosen);
        Settings().NewSrc = chosen.toStdString();
    }
    const std::string path = edNewSrc_->text().toStdString();
    if (!path.empty() && !QFileInfo::exists(edNewSrc_->text())) {
        // Binary mode keeps the line end as written; text mode on Windows would turn it into
        // \r\r\n. The temporary stream closes at the end of this statement, so the file is
        // complete before LoadListView reads it.
        std::ofstream(path, std::ios::binary) << kFirstGroup << "\r\n";
        // The text of the box has not changed, so no signal comes; the call turns the name from
        // red to black now that the file exists.
        NewSrcChanged();
    }
    // The list shown is the one the box names.
    LoadListView();
    ShowRowCount();
}

void TfrmCfgNNTP2::LoadListView() {
    // Without the block, clearing the box would run SearchChanged and rebuild the old list's rows
    // just before Load replaces them.
    edSrch_->blockSignals(true);
    edSrch_->clear();
    edSrch_->blockSignals(false);
    // Load resets the model whatever the result, which drops the marks and runs UpdateButtons. A
    // failure ends in a message, not an exception, so callers go on to show the row count.
    switch (model_->Load(edNewSrc_->text().toStdString())) {
    case GroupList::LoadResult::Ok: break;
    case GroupList::LoadResult::Missing: Tell(this, PromptKind::Warning, QString::fromLatin1(kNoList)); break;
    case GroupList::LoadResult::Unreadable:
        Tell(this, PromptKind::Error, QStringLiteral("Couldn't allocate enough memory."));
        break;
    }
}

QString TfrmCfgNNTP2::ServerText() const { return edServer_->text(); }

void TfrmCfgNNTP2::ShowRowCount() {
    // RowCount counts the rows on show, so this text fits when no filter is set; SearchChanged
    // words the filtered count differently.
    lblStatus_->setText(QString::number(model_->List().RowCount()) + QStringLiteral(" Newsgroups at ") + ServerText());
}

void TfrmCfgNNTP2::SearchChanged(const QString& text) {
    // An emptied box shows every group again, however it was emptied.
    if (!text.isEmpty()) {
        // Each keystroke resets the model and drops the marks, so groups marked under one search
        // must be included before the next one is typed.
        model_->SetFilter(text);
        lblStatus_->setText(QString::number(model_->List().RowCount()) + QStringLiteral(" Newsgroups matching filter."));
    } else {
        model_->ClearFilter();
        ShowRowCount();
    }
}

void TfrmCfgNNTP2::UpdateButtons() {
    // Rows on show are enough to enable the button, marked or not; IncludeClicked explains itself
    // when nothing is marked.
    IncludeBtn_->setEnabled(model_->rowCount() > 0);
    ExcludeBtn_->setEnabled(!DstList_->selectedItems().isEmpty());
}

void TfrmCfgNNTP2::AddToDestination(const QString& name) {
    // Sorted as the list box sorted: without regard to letter case.
    int at = 0;
    while (at < DstList_->count() && QString::compare(DstList_->item(at)->text(), name, Qt::CaseInsensitive) <= 0) ++at;
    // Names that compare equal are passed over, so a new one lands behind them. With alt.art and
    // Alt.Music in the list, alt.fractals stops at Alt.Music and goes in at 1. This relies on the
    // list being sorted already, which holds because names are added nowhere else.
    DstList_->insertItem(at, name);
}

void TfrmCfgNNTP2::IncludeClicked() {
    // Row numbers refer to the filtered list as it stands, so the filter must not change before
    // the loop below is done.
    std::vector<std::size_t> marked = model_->MarkedRows();
    if (marked.empty()) {
        Tell(this, PromptKind::Information, QString::fromLatin1(kNothingMarked), QStringLiteral("Information"));
        return;
    }
    progress_->setValue(0);
    progress_->show();
    const std::size_t count = model_->List().RowCount();
    for (std::size_t row : marked) {
        std::string_view line = model_->List().Row(row);
        // A string_view need not end in a null byte, so the length is passed along.
        QString name = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        // The search is exact, including letter case, and keeps a group already chosen from being
        // added twice.
        if (DstList_->findItems(name, Qt::MatchExactly).isEmpty()) AddToDestination(name);
        // The bar follows the position in the whole list, not the number of marked rows, and moves
        // only at rows 29, 59, 89 and so on. Row 299 of 1000 gives 299 * 100 / 1000 = 29.
        if (row % 30 == 29) {
            progress_->setValue(static_cast<int>(row * 100 / count));
            // The loop does not return to the event loop, so the bar has to be painted at once to
            // be seen moving.
            progress_->repaint();
        }
    }
    progress_->hide();
    model_->ClearMarks();
    UpdateButtons();
}

void TfrmCfgNNTP2::ExcludeClicked() {
    // Counting down keeps the remaining indexes right, since taking an item out shifts those
    // behind it. takeItem hands over ownership, hence the delete.
    for (int i = DstList_->count() - 1; i >= 0; --i)
        if (DstList_->item(i)->isSelected()) delete DstList_->takeItem(i);
    UpdateButtons();
}

// Run returns its result directly, so this method stays on the stack until the fetch has ended,
// and a click on the abort button reaches AbortClicked in the meantime. The server's list goes to
// the file named in the path tab and is shown from there.
void TfrmCfgNNTP2::RefreshClicked() {
    // Only "&abort" stays usable while the list arrives.
    std::vector<QWidget*> disabled;
    for (QWidget* w : findChildren<QWidget*>()) {
        bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                       qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                       qobject_cast<QTabBar*>(w);
        // Only controls that were enabled are noted. Otherwise restore would also turn on those
        // that were off before, such as the list name or the login boxes of a server without
        // authentication.
        if (control && w != sbtAbort_ && w->isEnabled()) {
            w->setEnabled(false);
            disabled.push_back(w);
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = [&] {
        sbtAbort_->hide();
        sbtRefreshNG_->show();
        for (QWidget* w : disabled) w->setEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    // Emptying a filled box runs SearchChanged, which lifts the filter even though the box is
    // disabled by now.
    edSrch_->clear();

    // Server, port, TLS and login come from the controls, so a server can be tried before the
    // dialog is confirmed. The certificate file and the timeout have no control here and come from
    // the settings; a timeout of 0 or less becomes 60 seconds.
    NntpClient::Endpoint server;
    server.host = ServerText().trimmed();
    server.port = static_cast<quint16>(spPort_->value());
    server.tls = cbTLS_->isChecked();
    server.caFile = Text(Settings().CAFile);
    server.timeoutSeconds = Settings().Timeout > 0 ? Settings().Timeout : 60;
    // With authentication unticked, empty strings are passed even if the disabled boxes still hold
    // text.
    std::string user = cbNeedPass_->isChecked() ? edUser_->text().toStdString() : std::string();
    std::string pass = cbNeedPass_->isChecked() ? edPass_->text().toStdString() : std::string();
    const std::string listFile = edNewSrc_->text().toStdString();

    sbtRefreshNG_->hide();
    sbtAbort_->show();
    GroupListRefresh::Result result = refresh_.Run(server, user, pass, listFile);
    if (result == GroupListRefresh::Result::Refreshed) {
        Status("Reloading " + std::to_string(refresh_.Counter()) + " groups..");
        // The old rows leave the view before the new file is read.
        model_->Clear();
        LoadListView();
        // The refresh may have created the file while its name stayed the same, so the colour is
        // checked by hand.
        NewSrcChanged();
        sbtRefreshNG_->show();
        ShowRowCount();
        Tell(this, PromptKind::Information,
             QString::number(model_->List().RowCount()) + QStringLiteral(" Newsgroups found!"), QStringLiteral("Done."));
    } else if (result == GroupListRefresh::Result::Failed) {
        // Puts the row count back over the last status text. A result that is neither Refreshed
        // nor Failed leaves the label as it stands.
        ShowRowCount();
    }
    // Runs after the closing message, so the controls stay disabled until that has been answered.
    restore();
}

void TfrmCfgNNTP2::AbortClicked() { refresh_.Abort(); }

void TfrmCfgNNTP2::Status(const std::string& text) {
    lblStatus_->setText(Text(text));
    // Painting at once shows the text even when the caller goes straight on with long work, as
    // RefreshClicked does before reloading.
    lblStatus_->repaint();
}

bool TfrmCfgNNTP2::Confirm(const std::string& title, const std::string& text) {
    return AskYesNo(this, Text(text), Text(title));
}

void TfrmCfgNNTP2::Message(NewsMessageKind kind, const std::string& title, const std::string& text) {
    // Kinds other than Error and Warning are shown as plain information.
    PromptKind k = kind == NewsMessageKind::Error     ? PromptKind::Error
                   : kind == NewsMessageKind::Warning ? PromptKind::Warning
                                                      : PromptKind::Information;
    Tell(this, k, Text(text), Text(title));
}

void TfrmCfgNNTP2::accept() {
    AppSettings& s = Settings();
    s.Server = edServer_->text().toStdString();
    bool login = cbNeedPass_->isChecked();
    s.Name = login ? edUser_->text().toStdString() : std::string();
    s.Pass = login ? edPass_->text().toStdString() : std::string();
    // The password now comes from the box, so an earlier problem with the stored one must not be
    // announced again when the dialog next opens.
    s.PassProblem.clear();
    s.DL_Path = edDLPath_->text().toStdString();
    s.SaveExpand = rbExpand_->isChecked();
    s.KBfrom = spKBfrom_->value();
    s.KBTo = spKBto_->value();
    s.Verbose = cbVerbose_->isChecked();
    s.Imager = edImager_->text().toStdString();
    s.NewSrc = edNewSrc_->text().toStdString();
    s.LogFile = cbLogFile_->isChecked();
    s.ImgSingle = rbSingle_->isChecked();
    s.Recycle = cbRecycle_->isChecked();
    s.MsgGaugeCol = Shape1_->Value();
    s.GrpGaugeCol = Shape2_->Value();
    // The buttons exclude each other, so one index is stored; if none were checked, the earlier
    // value would stay.
    for (int i = 0; i < 3; ++i)
        if (rbImager_[i]->isChecked()) s.ImagerType = i;
    s.Port = spPort_->value();
    s.TLS = cbTLS_->isChecked();

    std::vector<std::string> groups;
    for (int i = 0; i < DstList_->count(); ++i) groups.push_back(DstList_->item(i)->text().toStdString());
    IniFile ini(SettingsFile());
    try {
        // One replacement of the file: all the options, or none of them.
        ini.BeginBatch();
        WriteNewsOptions(s, ini);
        WriteNewsGroups(ini, groups);
        // The commit stands inside the try block, so a failure while replacing the file is handled
        // like one while collecting the values.
        ini.CommitBatch();
    } catch (const std::exception& e) {
        ini.AbandonBatch();
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    // The dialog closes even when writing failed and the message was shown; Settings() already
    // holds the new values for the running program.
    QDialog::accept();
}

bool TfrmCfgNNTP2::HandleKey(QKeyEvent* event) {
    // Enter on the number pad carries KeypadModifier and must count as Enter. With Ctrl, Alt or
    // Meta held the key is left to others: Shift+Enter accepts, Ctrl+Enter returns false.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
    switch (event->key()) {
    case Qt::Key_F1: OpenHelp(QStringLiteral("newsgroups")); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: accept(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

void TfrmCfgNNTP2::keyPressEvent(QKeyEvent* event) {
    // Keys that HandleKey does not claim get the usual dialog treatment.
    if (!HandleKey(event)) QDialog::keyPressEvent(event);
}

// Sees the events of the boxes and buttons before they do, so F1, Enter and Escape act on the
// dialog whichever of them has the focus. The selection after a mouse click is put off by a zero
// timer because the search box handles the release only after this filter returns.
bool TfrmCfgNNTP2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleKey(key)) return true;
    } else if (watched == edSrch_ && event->type() == QEvent::MouseButtonRelease) {
        // A click into the search box selects its whole text.
        QTimer::singleShot(0, edSrch_, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCfgNNTP2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event also comes when a minimized window is restored, which can happen while
    // RefreshClicked has the server box disabled.
    if (edServer_->isEnabled()) edServer_->setFocus();
}

}  // namespace trovex
