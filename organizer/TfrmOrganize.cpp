/*
 * Runs the window in which the files of a folder are looked through, copied, moved and trashed.
 * SystemTreeView1Click hands the source tree's folder to the file model, and each change of the
 * current row runs lbFilesClick, which fills the preview. Trashing, cloning, keeping and sending
 * files to a preset push a TriageStep that Undo can reverse; a copy by drag and drop pushes none.
 * The constructor builds the controls before FormCreate fills them. Widgets that need special
 * mouse, key or drop handling are watched by eventFilter, and done stores the last folder and the
 * layout.
 */
#include "TfrmOrganize.h"

#include <cstring>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "DuplicateFinder.h"
#include "FileListModel.h"
#include "FolderGuard.h"
#include "FreeName.h"
#include "OpenGuard.h"
#include "PictureLoader.h"
#include "PreviewRule.h"
#include "TextPreview.h"
#include "TfrmDuplicates.h"
#include "media/MediaBytes.h"
#include "media/MediaError.h"
#include "platform/FileTransfer.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "widgets/ClipDisplay.h"
#include "widgets/ClipPlayer.h"
#include "widgets/HelpBook.h"
#include "widgets/MediaPlayerBar.h"
#include "widgets/Prompt.h"
#include "widgets/WindowPlacement.h"

namespace trovex {

namespace {

constexpr char kAllGraphicMasks[] = "*.bmp;*.ico;*.cur;*.jpg;*.jpeg;*.wmf;*.avi";
// Captions and masks alternate, divided by "|", and SetFilterList reads them in pairs. Masks
// within a pair are divided by ";". The first pair is the one chosen at the start.
constexpr char kFilterList[] =
    "All graphic files|*.bmp;*.ico;*.cur;*.jpg;*.jpeg;*.wmf;*.avi|Bitmaps (*.BMP)|*.bmp|Icons (*.ICO)|*.ico|Cursors "
    "(*.CUR)|*.cur|JPEG images (*.JPG,*.JPEG)|*.jpg;*.jpeg|AVI clips (*.AVI)|*.avi|Dialog files "
    "(*.DFM,*.DLG)|*.dfm;*.dlg|Menu files (*.MNU)|*.mnu|Font files (*.TTF,*.FNT)|*.fnt;*.ttf|String files "
    "(*.TXT)|*.txt|Other resources|*.rc|All files (*.*)|*.*";
constexpr char kAllFilesFilter[] = "All files (*.*)|*.*";
constexpr char kThumbnailsKey[] = "Thumbnails";
// The cursor size of the desktop the cursors were made for.
constexpr int kCursorSide = 32;
// Steps Ctrl+Z can take back; older ones are forgotten (their files stay
// where the step put them, the trash included).
constexpr std::size_t kMaxUndoSteps = 1000;
// The first bytes the double-click check reads.
constexpr qint64 kOpenCheckBytes = 512;

// Name serves as the radio button's object name and also as its key in the settings file, so
// renaming one loses its stored state. Dir is a pointer to a member, so a click reads the folder
// from the settings as they are then.
struct CategoryInfo {
    const char* Name;
    const char* Caption;
    const char* Hint;
    std::string AppSettings::*Dir;
    bool Stored;  // its checked state is kept in [Organizer]
};

// The row number doubles as button id and, through a cast, as Category, so the rows must keep the
// order of that enum.
const CategoryInfo kCategories[TfrmOrganize::CategoryCount] = {
    {"rbBmps", "&Bitmaps", "click to change to Bitmap directory", &AppSettings::BmpDir, true},
    {"rbBigBmp", "Bi&g Bitmaps", "click to change to \"Big Bitmaps\" directory", &AppSettings::BigBMPDir, true},
    {"rbCursors", "&Cursors", "click to change to Cursors directory", &AppSettings::CurDir, true},
    {"rbIcons", "&Icons", "click to change to Icon directory", &AppSettings::IcoDir, true},
    {"rbJPGs", "&JPEG's", "click to change to JPG-files directory", &AppSettings::JPGDir, true},
    {"rbAVIs", "&AVI clips", "click to change to AVI clips-directory", &AppSettings::AVIDir, true},
    {"rbOthers", "&others", "click to change to the \"others\" directory", &AppSettings::RCDataDir, false},
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Paths are built as the folder, "/", the name, with runs of "/" collapsed.
QString JoinClean(const QString& folder, const QString& name) {
    // With "/" as the folder and "usr" as the name the plain join is "//usr", which collapses to
    // "/usr".
    return Q(CollapseRuns((folder + '/' + name).toStdString(), '/'));
}

QString Canonical(const QString& path) {
    // canonicalFilePath resolves links but is empty for a path that does not exist; then the
    // cleaned text stands in. Two spellings of one existing folder, one of them through a link,
    // thus compare as equal.
    QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(path) : c;
}

// The recycle bin: a grey bin with a lid, drawn so that it scales.
QPixmap BinPicture() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x44, 0x4b, 0x52), 1.2));
    p.setBrush(QColor(0xb8, 0xc2, 0xcc));
    QPolygonF body;
    body << QPointF(8, 9) << QPointF(24, 9) << QPointF(22.5, 30) << QPointF(9.5, 30);
    p.drawPolygon(body);
    p.drawRoundedRect(QRectF(6, 5.5, 20, 3.5), 1, 1);
    p.drawRect(QRectF(13, 3, 6, 2.5));
    for (qreal x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 12), QPointF(x, 27));
    return pm;
}

// Shifted digits arrive as the symbols of the keyboard layout. On X11 the
// key's scan code tells the digit whatever the layout (evdev codes 10-18
// are the keys 1-9); elsewhere the US layout's symbols are taken.
int ShiftedDigit(const QKeyEvent* event) {
    quint32 code = event->nativeScanCode();
    if (code >= 10 && code <= 18) return static_cast<int>(code) - 9;
    static const char kUsSymbols[] = "!@#$%^&*(";
    QString text = event->text();
    if (text.size() == 1) {
        // "#" stands at index 2 and gives 3. strchr also finds the closing zero, which is what
        // toLatin1 yields for a character outside Latin-1; the test of *hit turns that case down.
        const char* hit = std::strchr(kUsSymbols, text[0].toLatin1());
        if (hit && *hit) return static_cast<int>(hit - kUsSymbols) + 1;
    }
    return 0;
}

}  // namespace

TfrmOrganize::TfrmOrganize(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmOrganize"));
    setWindowTitle(QStringLiteral("Image Organizer"));
    // A token only this window's drags carry: drops from anywhere else are
    // refused, as the bin and the tree accept only the list and the picture.
    dragToken_ = QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                 QByteArray::number(reinterpret_cast<quintptr>(this), 16);
    // The token must exist before BuildControls, which hands it to the file model. FormCreate
    // comes last because it fills and restores the controls made here.
    BuildControls();
    FormCreate();
}

TfrmOrganize::~TfrmOrganize() = default;

// Blocks until the window closes and is true after OK alone. The last folder goes into the
// settings in either case, through done.
bool TfrmOrganize::ExecModal(QWidget* parent) {
    TfrmOrganize organizer(parent);
    organizer.SetHints(Settings().OrgTips);
    return organizer.exec() == QDialog::Accepted;
}

void TfrmOrganize::BuildControls() {
    // The text is stored beside its widget and not yet shown; SetHints turns all stored hints on
    // or off at once.
    auto hinted = [this](QWidget* w, const char* hint) {
        // The hints were written with CR LF line ends.
        hints_.emplace_back(w, QString::fromUtf8(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    };

    auto* top = new QHBoxLayout;
    categories_ = new QButtonGroup(this);
    for (int c = 0; c < CategoryCount; ++c) {
        auto* rb = new QRadioButton(QString::fromUtf8(kCategories[c].Caption), this);
        rb->setObjectName(QString::fromLatin1(kCategories[c].Name));
        hinted(rb, kCategories[c].Hint);
        categories_->addButton(rb, c);
        top->addWidget(rb);
        radios_[c] = rb;
        // setChecked emits no clicked, so RestoreLayout can set a button without opening its
        // folder.
        connect(rb, &QRadioButton::clicked, this, [this, c] { rbBmpsClick(static_cast<Category>(c)); });
    }
    top->addStretch(1);

    // The folder trees share one model of the file system.
    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs_->setReadOnly(true);
    dirs_->setRootPath(QStringLiteral("/"));
    auto makeTree = [this](const char* name) {
        auto* tree = new QTreeView(this);
        tree->setObjectName(QString::fromLatin1(name));
        tree->setModel(dirs_);
        for (int col = 1; col < dirs_->columnCount(); ++col) tree->hideColumn(col);
        tree->header()->hide();
        // Deep folders keep their names readable: the column grows with the
        // tree and scrolls sideways, instead of being cut at the view's edge.
        tree->header()->setStretchLastSection(false);
        tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        tree->setRootIndex(dirs_->index(QStringLiteral("/")));
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setAutoScroll(Settings().AutoScroll);
        tree->setMouseTracking(Settings().AutoScroll);
        return tree;
    };
    tree1_ = makeTree("SystemTreeView1");
    tree2_ = makeTree("SystemTreeView2");
    connect(tree1_, &QTreeView::clicked, this, [this] { SystemTreeView1Click(false); });
    connect(tree2_, &QTreeView::clicked, this, [this] { SystemTreeView1Click(true); });
    // The model lists folders in the background, and each batch of rows it
    // adds or sorts moves the rows below: a folder chosen for the user is
    // brought back into view after each, until the user takes over.
    keepTimer_ = new QTimer(this);
    // Starting a running timer sets it back to 30 ms, so a burst of new rows leads to one scroll
    // after the burst rather than one for each batch.
    keepTimer_->setSingleShot(true);
    keepTimer_->setInterval(30);
    connect(keepTimer_, &QTimer::timeout, this, [this] {
        for (QTreeView* tree : {tree1_, tree2_})
            if (keepInView_.contains(tree)) ScrollToCurrent(tree);
    });
    auto keep = [this] {
        if (!keepInView_.isEmpty()) keepTimer_->start();
    };
    connect(dirs_, &QFileSystemModel::rowsInserted, this, keep);
    connect(dirs_, &QFileSystemModel::layoutChanged, this, keep);
    connect(dirs_, &QFileSystemModel::directoryLoaded, this, keep);
    // Keys arrive at the tree itself, mouse and wheel events at its viewport, so both are watched.
    tree1_->installEventFilter(this);
    tree1_->viewport()->installEventFilter(this);
    // Drag events go to the viewport, where eventFilter answers them before the tree view sees
    // them.
    tree2_->viewport()->setAcceptDrops(true);
    tree2_->viewport()->installEventFilter(this);
    tree2_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree2_, &QTreeView::customContextMenuRequested, this, &TfrmOrganize::ShowDestinationMenu);

    cbFilt_ = new QComboBox(this);
    cbFilt_->setObjectName(QStringLiteral("cbFilt"));
    files_ = new FileListModel(this);
    files_->SetDragToken(dragToken_);
    files_->SetMasks(QString::fromLatin1(kAllGraphicMasks));
    lbFiles_ = new QListView(this);
    lbFiles_->setObjectName(QStringLiteral("lbFiles"));
    lbFiles_->setModel(files_);
    lbFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbFiles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbFiles_->setUniformItemSizes(true);
    // Items are laid out 500 at a time with the event loop running in between, so a folder of many
    // files does not freeze the window.
    lbFiles_->setLayoutMode(QListView::Batched);
    lbFiles_->setBatchSize(500);
    lbFiles_->setDragEnabled(true);
    lbFiles_->setDragDropMode(QAbstractItemView::DragOnly);
    lbFiles_->setDefaultDropAction(Qt::CopyAction);
    lbFiles_->installEventFilter(this);
    hinted(lbFiles_,
           "This list shows the files of above Source directory.\r\nMark and/or click files for the desired "
           "action,\r\noptionally drag file(s) to another directory\r\nor to the Recycle Bin.");
    // currentChanged follows the keyboard as well as the mouse, so moving through the list with
    // the arrow keys updates the preview too.
    connect(lbFiles_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { lbFilesClick(); });
    connect(lbFiles_, &QListView::doubleClicked, this, [this] { lbFilesDblClick(); });
    SetFilterList(QString::fromLatin1(kFilterList));
    connect(cbFilt_, &QComboBox::currentIndexChanged, this,
            [this] { files_->SetMasks(cbFilt_->currentData().toString()); });

    thumbButton_ = new QToolButton(this);
    thumbButton_->setObjectName(QStringLiteral("sbtThumbs"));
    thumbButton_->setText(QStringLiteral("&thumbnails"));
    thumbButton_->setCheckable(true);
    hinted(thumbButton_, "show the files as a grid of thumbnails");
    connect(thumbButton_, &QToolButton::toggled, this, &TfrmOrganize::SetThumbnailView);
    dupButton_ = new QPushButton(QStringLiteral("find d&uplicates"), this);
    dupButton_->setObjectName(QStringLiteral("sbtDuplicates"));
    hinted(dupButton_, "find files of identical content in the Source directory and its subdirectories");
    connect(dupButton_, &QPushButton::clicked, this, &TfrmOrganize::FindDuplicatesClick);

    auto* lblSource = new QLabel(QStringLiteral("&Source"), this);
    lblSource->setBuddy(tree1_);
    auto* left = new QVBoxLayout;
    left->addWidget(lblSource);
    left->addWidget(tree1_, 2);
    left->addWidget(cbFilt_);
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(thumbButton_);
    viewRow->addStretch(1);
    viewRow->addWidget(dupButton_);
    left->addLayout(viewRow);
    left->addWidget(lbFiles_, 3);

    auto button = [this, &hinted](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Enter always means OK, whichever button had the focus.
        b->setAutoDefault(false);
        hinted(b, hint);
        return b;
    };
    delDir_ = button("sbtDelDir", "de&lete dir", "delete the selected directory");
    mkDir_ = button("sbtMkDir", "c&reate dir", "create a new directory");
    clone_ = button("sbtClone", "clone", "create a second copy of the selected file");
    delFile_ = button("sbtDelFile", "delete", "delete the selected file");
    connect(delDir_, &QPushButton::clicked, this, &TfrmOrganize::sbtDelDirClick);
    connect(mkDir_, &QPushButton::clicked, this, &TfrmOrganize::sbtMkDirClick);
    connect(clone_, &QPushButton::clicked, this, &TfrmOrganize::sbtCloneClick);
    connect(delFile_, &QPushButton::clicked, this, &TfrmOrganize::sbtDelFileClick);
    pathLabel_ = new QLabel(this);
    pathLabel_->setObjectName(QStringLiteral("PathLabel"));
    pathLabel_->setWordWrap(true);
    // Folder names may contain "<" or "&"; as plain text they are shown unchanged instead of being
    // read as markup.
    pathLabel_->setTextFormat(Qt::PlainText);
    waitLabel_ = new QLabel(QStringLiteral("Please wait..."), this);
    waitLabel_->setObjectName(QStringLiteral("WaitLabel"));
    waitLabel_->hide();
    imgCrap_ = new QLabel(this);
    imgCrap_->setObjectName(QStringLiteral("imgCrap"));
    imgCrap_->setPixmap(BinPicture());
    imgCrap_->setFixedSize(36, 36);
    imgCrap_->setAlignment(Qt::AlignCenter);
    // A plain label has no drop handling of its own: this makes Qt deliver the drag events, and
    // the event filter answers them.
    imgCrap_->setAcceptDrops(true);
    imgCrap_->installEventFilter(this);
    hinted(imgCrap_, "drag file(s) of your choice to this copy of\r\nWindows' Recycle bin to delete them");

    auto* lblDest = new QLabel(QStringLiteral("&Destination"), this);
    lblDest->setBuddy(tree2_);
    auto* middle = new QVBoxLayout;
    middle->addWidget(lblDest);
    middle->addWidget(tree2_, 1);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(delDir_);
    dirRow->addWidget(mkDir_);
    middle->addLayout(dirRow);
    middle->addWidget(pathLabel_);
    middle->addWidget(waitLabel_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(clone_);
    fileRow->addWidget(delFile_);
    middle->addLayout(fileRow);
    middle->addWidget(imgCrap_, 0, Qt::AlignHCenter);

    lbFilename_ = new QLabel(this);
    lbFilename_->setObjectName(QStringLiteral("lbFilename"));
    QFont bold = lbFilename_->font();
    bold.setBold(true);
    lbFilename_->setFont(bold);
    lbFilename_->setTextFormat(Qt::PlainText);
    lbFormat_ = new QLabel(this);
    lbFormat_->setObjectName(QStringLiteral("lbFormat"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnImg"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnImg_ = panel;
    image1_ = new QLabel(panel);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setAlignment(Qt::AlignCenter);
    // A label otherwise asks for at least the size of its pixmap; the small fixed minimum lets the
    // panel shrink below the picture shown.
    image1_->setMinimumSize(16, 16);
    image1_->installEventFilter(this);
    infoArea_ = new QScrollArea(panel);
    infoArea_->setWidgetResizable(true);
    infoArea_->setFrameShape(QFrame::NoFrame);
    lblInfo_ = new QLabel(infoArea_);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo_->setTextFormat(Qt::PlainText);
    lblInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infoArea_->setWidget(lblInfo_);
    infoArea_->hide();
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(image1_, 1);
    panelLayout->addWidget(infoArea_, 1);
    // The panel is the player's display: a clip plays at its own size from
    // (2, 2) of the panel; the display covers the panel (see eventFilter).
    player_ = new ClipPlayer(this);
    display_ = new ClipDisplay(panel);
    display_->SetFit(ClipDisplay::Fit::Natural);
    display_->SetPlayer(player_);
    display_->hide();
    // The display lies over the panel outside its layout, so the filter passes each new panel size
    // on to it.
    panel->installEventFilter(this);
    mPlayer_ = new MediaPlayerBar(this);
    mPlayer_->SetPlayer(player_);
    mPlayer_->setCursor(Qt::PointingHandCursor);
    mPlayer_->hide();
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("sbtOK"));
    ok_->setDefault(true);
    hinted(ok_, "click here to close the Image Organizer");
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* right = new QVBoxLayout;
    right->addWidget(lbFilename_);
    right->addWidget(lbFormat_);
    right->addWidget(panel, 1);
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(mPlayer_);
    okRow->addStretch(1);
    okRow->addWidget(ok_);
    right->addLayout(okRow);

    columns_ = new QHBoxLayout;
    columns_->addLayout(left, 4);
    columns_->addLayout(middle, 3);
    columns_->addLayout(right, 4);
    left_ = left;

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Simply copy or delete images by dragging them with your mouse!"), this));
    bottom->addStretch(1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setTextFormat(Qt::PlainText);
    bottom->addWidget(status_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(columns_, 1);
    layout->addLayout(bottom);
}

// The default size is set before RestoreLayout so that a stored placement can replace it, and the
// last folder is opened at the end, when the view mode and the presets are back.
void TfrmOrganize::FormCreate() {
    const AppSettings& s = Settings();
    // The category folders exist before anyone looks for them; a folder
    // that cannot be made shows up as "Directory not found" on its click.
    for (const std::string* dir : {&s.BmpDir, &s.BigBMPDir, &s.CurDir, &s.JPGDir, &s.AVIDir, &s.WAVDir, &s.IcoDir,
                                   &s.FontDir, &s.StringDir, &s.RCDataDir})
        if (!dir->empty()) QDir().mkpath(Q(*dir));
    lbFilename_->clear();
    lbFormat_->clear();
    SetHints(s.OrgTips);

    // The form's own size is too small for three columns in today's fonts.
    setMinimumSize(505, 438);
    resize(780, 560);
    RestoreLayout();

    QString last = Q(s.LastDstDir);
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        SelectFolder(tree2_, last);
        OpenFolder(last);
    }
}

void TfrmOrganize::SetHints(bool on) {
    for (const auto& [widget, hint] : hints_) widget->setToolTip(on ? hint : QString());
}

void TfrmOrganize::SetFilterList(const QString& list) {
    // clear and addItem change the current index and would set masks halfway through; with signals
    // blocked, the call at the end sets them once.
    QSignalBlocker block(cbFilt_);
    cbFilt_->clear();
    QStringList parts = list.split('|');
    // "A|*.a|B|*.b" gives two entries, A with the data "*.a" and B with "*.b". The bound i + 1
    // drops a caption that has no mask behind it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) cbFilt_->addItem(parts[i], parts[i + 1]);
    cbFilt_->setCurrentIndex(0);
    files_->SetMasks(cbFilt_->currentData().toString());
}

// Selects and shows the folder in one tree without touching the file list. For an empty or missing
// folder, or one the model has no index for, it returns false and leaves the tree as it was.
bool TfrmOrganize::SelectFolder(QTreeView* tree, const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QModelIndex index = dirs_->index(path);
    if (!index.isValid()) return false;
    tree->setCurrentIndex(index);
    ScrollToCurrent(tree);
    keepInView_.insert(tree);
    return true;
}

void TfrmOrganize::ScrollToCurrent(QTreeView* tree) {
    tree->scrollTo(tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    // The names start at the left edge; a deep folder's tail may be cut.
    tree->horizontalScrollBar()->setValue(0);
}

QString TfrmOrganize::SelectedFolder(QTreeView* tree) const {
    QModelIndex index = tree->currentIndex();
    return index.isValid() ? dirs_->filePath(index) : QString();
}

// Selecting a folder from code emits no clicked signal, so the list is filled by a direct call.
// When the folder cannot be selected, the list and the preview stay as they are.
bool TfrmOrganize::OpenFolder(const QString& folder) {
    if (!SelectFolder(tree1_, folder)) return false;
    SystemTreeView1Click(false);
    return true;
}

void TfrmOrganize::rbBmpsClick(Category category) {
    pathLabel_->hide();
    waitLabel_->show();
    // Paint "Please wait..." before the folder is read; clicks wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QString dir = Q(Settings().*kCategories[category].Dir);
    if (SelectFolder(tree1_, dir)) {
        // This replaces the whole list of the box by one entry for all files, since a category
        // folder may hold types the graphic masks leave out.
        SetFilterList(QString::fromLatin1(kAllFilesFilter));
        SystemTreeView1Click(false);
    } else {
        Tell(this, PromptKind::Error, QStringLiteral("Directory not found. Please verify."));
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    waitLabel_->hide();
    pathLabel_->show();
}

// The label shows the source folder for a click in either tree. A click in the source tree also
// reloads the list; one in the destination tree leaves the list and the preview alone.
void TfrmOrganize::SystemTreeView1Click(bool onRightTree) {
    QString path = SelectedFolder(tree1_);
    pathLabel_->setText(QDir::toNativeSeparators(path));
    if (!onRightTree) {
        files_->SetFolder(path);
        ResetPreview();
        lbFilename_->clear();
    }
}

QString TfrmOrganize::PathText() const { return pathLabel_->text(); }
QString TfrmOrganize::FileNameText() const { return lbFilename_->text(); }
QString TfrmOrganize::FormatText() const { return lbFormat_->text(); }
QString TfrmOrganize::InfoText() const { return lblInfo_->text(); }
QString TfrmOrganize::StatusText() const { return status_->text(); }
bool TfrmOrganize::InfoVisible() const { return !infoArea_->isHidden(); }

int TfrmOrganize::CurrentRow() const {
    QModelIndex index = lbFiles_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

QStringList TfrmOrganize::SelectedNames() const {
    QModelIndexList rows = lbFiles_->selectionModel()->selectedRows();
    // The selection model need not return rows in list order, so they are sorted to work through
    // the files from top to bottom.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex& i : rows) names.append(files_->FileName(i.row()));
    return names;
}

QStringList TfrmOrganize::SelectedPaths() const {
    QStringList paths;
    for (const QString& name : SelectedNames()) paths.append(JoinClean(files_->Folder(), name));
    return paths;
}

// A row out of range is ignored, which covers an empty list. A new current row fires
// currentChanged and so loads the preview.
void TfrmOrganize::SelectRow(int row) {
    if (row < 0 || row >= files_->rowCount()) return;
    QModelIndex index = files_->index(row);
    lbFiles_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    lbFiles_->scrollTo(index);
}

// Brings the panel back to its empty state before another file or folder is shown. picture_ is
// emptied as well, which keeps the old picture from being dragged, since a drag from the panel
// needs one.
void TfrmOrganize::ResetPreview() {
    player_->Close();
    display_->hide();
    mPlayer_->hide();
    lblInfo_->clear();
    infoArea_->hide();
    image1_->clear();
    image1_->show();
    picture_ = QImage();
    previewed_ = PreviewKind::None;
    // The format of the file shown before is no longer true.
    lbFormat_->clear();
    // Loading follows in the same event, so an update put off until the event loop runs would
    // leave the old picture standing; repaint draws at once.
    pnImg_->repaint();
}

void TfrmOrganize::ShowPicture(const QImage& image) {
    // Keeps the image before it is shrunk for the panel; StartDrag makes its small drag picture
    // from it.
    picture_ = image;
    QPixmap pm = QPixmap::fromImage(image);
    // Centred at its own size; a picture larger than the panel is shrunk
    // into it, never enlarged.
    QSize room = image1_->contentsRect().size();
    // A 1200 x 900 picture in a room of 400 x 400 becomes 400 x 300. At 16 pixels or less, the
    // label's own minimum, the picture is set unscaled.
    if (room.width() > 16 && room.height() > 16 && (pm.width() > room.width() || pm.height() > room.height()))
        pm = pm.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image1_->setPixmap(pm);
}

// Runs for each new current row. The panel is reset first, so the early returns leave it empty:
// for no row, for a file that has vanished since the listing and for a kind without preview.
void TfrmOrganize::lbFilesClick() {
    ResetPreview();
    int row = CurrentRow();
    QString name = files_->FileName(row);
    lbFilename_->setText(name);
    if (name.isEmpty()) return;
    QString path = files_->FilePath(row);
    QFileInfo info(path);
    if (!info.exists()) return;
    PreviewKind kind = OrganizerPreviewKind(name);
    switch (kind) {
    case PreviewKind::Media:
        ShowMedia(path, info.size());
        return;
    case PreviewKind::Text:
        image1_->hide();
        lblInfo_->setText(TextPreviewOfFile(path));
        infoArea_->show();
        previewed_ = kind;
        return;
    case PreviewKind::Picture:
    case PreviewKind::Cursor:
    case PreviewKind::Dialog: {
        LoadedPicture loaded = LoadPicture(path, kind, kCursorSide);
        if (loaded.Image.isNull()) {
            // The preview stays as far as it got; the reason goes to the
            // status line, the beep tells that something is wrong.
            SetStatus(name + QStringLiteral(": ") + loaded.Error);
            QApplication::beep();
            return;
        }
        ShowPicture(loaded.Image);
        lbFormat_->setText(QStringLiteral("(%1 x %2)").arg(loaded.FullSize.width()).arg(loaded.FullSize.height()));
        previewed_ = kind;
        return;
    }
    case PreviewKind::None: return;
    }
}

// The bar appears before the file is opened and stays when that fails. previewed_ is set after
// Open has succeeded, so on failure it keeps the None that ResetPreview gave it.
void TfrmOrganize::ShowMedia(const QString& path, qint64 size) {
    mPlayer_->show();
    try {
        player_->Open(MediaBytes::MapFile(QFile::encodeName(path).toStdString()));
    } catch (const MediaError& e) {
        // The bar stays, with nothing to play; the reason goes to the
        // status line.
        SetStatus(QFileInfo(path).fileName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        QApplication::beep();
        return;
    }
    previewed_ = PreviewKind::Media;
    if (player_->HasVideo()) {
        image1_->hide();
        display_->setGeometry(pnImg_->rect());
        display_->show();
        display_->raise();
        lbFormat_->setText(QStringLiteral("%1 Frames").arg(player_->FrameCount()));
    } else {
        // A sound has no frames to count: its size stands there instead.
        lbFormat_->setText(QStringLiteral("%1 bytes").arg(QLocale().toString(size)));
    }
    player_->Play();
}

void TfrmOrganize::lbFilesDblClick() {
    QString path = files_->FilePath(CurrentRow());
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    QFile file(path);
    QByteArray head;
    // When the file cannot be read the head stays empty, and the extension and the MIME types
    // decide alone.
    if (file.open(QIODevice::ReadOnly)) head = file.read(kOpenCheckBytes);
    QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    // allAncestors leaves out the type itself, so it is put in front. A type that derives from a
    // listed one is refused through its ancestors.
    QStringList types = mime.allAncestors();
    types.prepend(mime.name());
    QString why = OpenRefusal(path, head, types);
    if (!why.isEmpty()) {
        Tell(this, PromptKind::Warning, why);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Moves the paths one by one and goes on after a failure, with one message for all failures at the
// end. The result holds just the items that reached the trash, so an undo step does not name a
// file that stayed.
std::vector<TrashedItem> TfrmOrganize::TrashPaths(const QStringList& paths) {
    std::vector<TrashedItem> trashed;
    QStringList failed;
    for (const QString& path : paths) {
        // A file that vanished meanwhile needs no trash.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) continue;
        try {
            trashed.push_back(MoveToTrash(QFile::encodeName(path).toStdString()));
        } catch (const TrashError& e) {
            failed.append(QString::fromUtf8(e.what()));
        }
    }
    if (!failed.isEmpty())
        Tell(this, PromptKind::Error,
             QStringLiteral("These could not be moved to the trash:\n") + failed.join(QLatin1Char('\n')));
    return trashed;
}

// Keeps the position rather than the file. With rows counted from 0, trashing row 4 of 10 brings
// the next file into row 4, which is then shown; after trashing row 9, min(9, 8) picks the new
// last row.
void TfrmOrganize::RefreshKeepingRow(int row) {
    files_->Refresh();
    int count = files_->rowCount();
    if (count == 0) {
        // An empty list has no row to select, so the preview is cleared by a direct call.
        lbFilesClick();
        return;
    }
    SelectRow(row < 0 ? 0 : std::min(row, count - 1));
}

void TfrmOrganize::PushStep(TriageStep step) {
    undo_.push_back(std::move(step));
    if (undo_.size() > kMaxUndoSteps) undo_.erase(undo_.begin());
}

void TfrmOrganize::SetStatus(const QString& text) { status_->setText(text); }

// Asks even for a single file, unlike TrashSelected, and also serves drops on the bin. The row is
// read before the files go, because RefreshKeepingRow needs the old position.
void TfrmOrganize::sbtDelFileClick() {
    QStringList paths = SelectedPaths();
    if (paths.isEmpty()) return;
    if (!AskYesNo(this, QStringLiteral("Do you really want to delete %1 File(s) ?").arg(paths.size()))) return;
    int row = CurrentRow();
    // Values in braces are computed from left to right, so the file name is read from the list
    // before TrashPaths moves anything.
    TriageStep step{TriageStep::Kind::Trash, files_->Folder(), files_->FileName(row), TrashPaths(paths), {}};
    if (!step.Trashed.empty()) {
        SetStatus(QStringLiteral("%1 file(s) moved to the trash (Ctrl+Z puts them back)").arg(step.Trashed.size()));
        // The step is moved away here, so the status text has to be built from it first.
        PushStep(std::move(step));
    }
    RefreshKeepingRow(row);
}

void TfrmOrganize::TrashSelected() {
    QStringList paths = SelectedPaths();
    if (paths.isEmpty()) return;
    // One file goes at once, as Ctrl+Z brings it back; more ask first.
    if (paths.size() > 1 &&
        !AskYesNo(this, QStringLiteral("Do you really want to delete %1 File(s) ?").arg(paths.size())))
        return;
    int row = CurrentRow();
    TriageStep step{TriageStep::Kind::Trash, files_->Folder(), files_->FileName(row), TrashPaths(paths), {}};
    if (!step.Trashed.empty()) {
        SetStatus(QStringLiteral("%1 moved to the trash (Ctrl+Z puts it back)")
                      .arg(paths.size() == 1 ? QFileInfo(paths[0]).fileName()
                                             : QStringLiteral("%1 files").arg(step.Trashed.size())));
        PushStep(std::move(step));
    }
    RefreshKeepingRow(row);
}

// Copies under the same names and goes on after a failure. Unlike SendToPreset it looks for no
// free name and pushes no undo step; the list and the selection stay as they are.
void TfrmOrganize::CopySelectedTo(const QString& target) {
    QStringList names = SelectedNames();
    if (names.isEmpty()) {
        Tell(this, PromptKind::Information, QStringLiteral("Please select at least one file in the list!"));
        return;
    }
    if (!AskYesNo(this, QStringLiteral("Copy %1 File(s) to %2 ?").arg(names.size()).arg(target))) return;
    QStringList failed;
    for (const QString& name : names) {
        QString from = JoinClean(files_->Folder(), name);
        QString to = JoinClean(target, name);
        try {
            CopyFileOver(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString());
        } catch (const FileTransferError& e) {
            failed.append(QString::fromUtf8(e.what()));
        }
    }
    if (!failed.isEmpty()) Tell(this, PromptKind::Error, failed.join(QLatin1Char('\n')));
    else SetStatus(QStringLiteral("%1 file(s) copied to %2").arg(names.size()).arg(target));
}

void TfrmOrganize::sbtDelDirClick() {
    QString folder = SelectedFolder(tree1_);
    // The refusal also covers an empty selection, so from here on folder is not empty. It is asked
    // for before the question, so that the user confirms nothing that would be turned down.
    QString why = DeleteDirRefusal(folder, Settings(), CurrentCleanupPlaces());
    if (!why.isEmpty()) {
        Tell(this, PromptKind::Error, why);
        return;
    }
    if (!AskYesNo(this, QStringLiteral("Do you really want to delete\n") + pathLabel_->text() +
                            QStringLiteral("\nand all of its files and subdirectories ?")))
        return;
    // The empty file name marks a step for a whole folder: Undo then opens that folder instead of
    // looking for a row.
    TriageStep step{TriageStep::Kind::Trash, folder, QString(), {}, {}};
    try {
        step.Trashed.push_back(MoveToTrash(QFile::encodeName(folder).toStdString()));
    } catch (const TrashError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
        return;
    }
    PushStep(std::move(step));
    SetStatus(QStringLiteral("%1 moved to the trash (Ctrl+Z puts it back)").arg(folder));
    // The source list still belongs to the trashed folder, so its parent is opened.
    OpenFolder(QFileInfo(folder).absolutePath());
}

void TfrmOrganize::sbtMkDirClick() {
    QString parent = SelectedFolder(tree1_);
    if (parent.isEmpty()) {
        Tell(this, PromptKind::Information, QStringLiteral("Please select a directory first."));
        return;
    }
    QString name = QStringLiteral("New Folder");
    if (!AskText(this, QStringLiteral("Create directory"),
                 QStringLiteral("Name of the new directory in\n%1:").arg(QDir::toNativeSeparators(parent)), name))
        return;
    name = name.trimmed();
    // A "/" would place the directory somewhere else than right in the chosen parent, and "." and
    // ".." name directories that exist.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains('/') ||
        name.contains(QChar(0))) {
        Tell(this, PromptKind::Error, QStringLiteral("\"%1\" is not a valid directory name.").arg(name));
        return;
    }
    QString path = JoinClean(parent, name);
    // exists follows links and is false for a link without a target, so isSymLink is asked as
    // well.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        Tell(this, PromptKind::Error, QStringLiteral("\"%1\" exists already.").arg(path));
        return;
    }
    if (!QDir().mkdir(path)) {
        Tell(this, PromptKind::Error, QStringLiteral("The directory \"%1\" could not be created.").arg(path));
        return;
    }
    // The new folder is ready as a destination.
    SelectFolder(tree2_, path);
    SetStatus(QStringLiteral("%1 created").arg(path));
}

// Copies the current file, not the whole selection, beside itself. "pic.bmp" becomes "pic
// (2).bmp", or "pic (3).bmp" when that is taken.
void TfrmOrganize::sbtCloneClick() {
    int row = CurrentRow();
    QString name = files_->FileName(row);
    if (name.isEmpty()) return;
    QString folder = files_->Folder();
    QString cloneName = CloneNameIn(folder, name);
    if (cloneName.isEmpty()) return;
    QString from = JoinClean(folder, name), to = JoinClean(folder, cloneName);
    try {
        CopyFileOver(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString());
    } catch (const FileTransferError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
        return;
    }
    // Recorded as a copy, so Undo removes the clone; folder and name lead it back to the original.
    PushStep({TriageStep::Kind::Copy, folder, name, {}, {{from, to}}});
    files_->Refresh();
    // The row is looked up after the refresh, since the list has to contain the new file first.
    SelectRow(files_->RowOf(cloneName));
    SetStatus(QStringLiteral("%1 cloned as %2").arg(name, cloneName));
}

// Steps to the next file and leaves the current one where it is. The Keep step carries no paths,
// so undoing it just goes back to that row. On the last row no step is pushed.
void TfrmOrganize::KeepAndNext() {
    int row = CurrentRow();
    if (row + 1 >= files_->rowCount()) {
        SetStatus(files_->rowCount() ? QStringLiteral("This is the last file.") : QString());
        return;
    }
    PushStep({TriageStep::Kind::Keep, files_->Folder(), files_->FileName(row), {}, {}});
    SelectRow(row + 1);
}

// Presets count from 1, the array from 0. Each file is sent separately: a failure is collected and
// the others still go.
void TfrmOrganize::SendToPreset(int number, bool copy) {
    if (number < 1 || number > kPresetCount) return;
    QString dir = presets_[number - 1];
    if (dir.isEmpty()) {
        SetStatus(QStringLiteral("Preset %1 is not set: right-click a folder of the Destination tree to set it.")
                      .arg(number));
        return;
    }
    QStringList names = SelectedNames();
    if (names.isEmpty()) return;
    QString folder = files_->Folder();
    // Both sides are resolved, so a preset that reaches the folder through a link is noticed.
    // Without this test FreeNameIn would find each name taken, and "pic.bmp" would be moved to
    // "pic (2).bmp" in its own folder.
    if (Canonical(dir) == Canonical(folder)) {
        SetStatus(QStringLiteral("The files are in preset %1's folder already.").arg(number));
        return;
    }
    int row = CurrentRow();
    TriageStep step{copy ? TriageStep::Kind::Copy : TriageStep::Kind::Move, folder, files_->FileName(row), {}, {}};
    QStringList failed;
    for (const QString& name : names) {
        QString from = JoinClean(folder, name);
        // The preset folder may hold a file of that name: never overwrite it.
        QString to = JoinClean(dir, FreeNameIn(dir, name));
        try {
            std::string f = QFile::encodeName(from).toStdString(), t = QFile::encodeName(to).toStdString();
            if (copy)
                CopyFileOver(f, t);
            else
                MoveFileTo(f, t);
            // Recorded after the transfer succeeded and with the name the file got, so Undo can
            // bring "pic (2).bmp" back as "pic.bmp".
            step.Transfers.emplace_back(from, to);
        } catch (const FileTransferError& e) {
            failed.append(QString::fromUtf8(e.what()));
        }
    }
    if (!failed.isEmpty()) Tell(this, PromptKind::Error, failed.join(QLatin1Char('\n')));
    if (step.Transfers.empty()) return;
    SetStatus(QStringLiteral("%1 %2 file(s) to %3 (Ctrl+Z takes it back)")
                  .arg(copy ? QStringLiteral("Copied") : QStringLiteral("Moved"))
                  .arg(step.Transfers.size())
                  .arg(dir));
    PushStep(std::move(step));
    // After a move the files have left the list, so the next one slides into the row; a copy
    // leaves this list unchanged.
    if (!copy) RefreshKeepingRow(row);
}

void TfrmOrganize::Undo() {
    if (undo_.empty()) {
        SetStatus(QStringLiteral("Nothing to undo."));
        return;
    }
    TriageStep step = std::move(undo_.back());
    // The step is taken off before it runs, so one that fails in part is reported and not tried
    // again.
    undo_.pop_back();
    QStringList failed;
    switch (step.What) {
    case TriageStep::Kind::Keep: break;
    case TriageStep::Kind::Trash:
        for (auto it = step.Trashed.rbegin(); it != step.Trashed.rend(); ++it) {
            try {
                RestoreFromTrash(*it);
            } catch (const TrashError& e) {
                failed.append(QString::fromUtf8(e.what()));
            }
        }
        break;
    case TriageStep::Kind::Move:
        for (auto it = step.Transfers.rbegin(); it != step.Transfers.rend(); ++it) {
            try {
                MoveFileTo(QFile::encodeName(it->second).toStdString(), QFile::encodeName(it->first).toStdString());
            } catch (const FileTransferError& e) {
                failed.append(QString::fromUtf8(e.what()));
            }
        }
        break;
    case TriageStep::Kind::Copy:
        // remove fails when the copy is gone already, which is as good as undone; a failure is
        // noted just when the file still exists.
        for (const auto& [from, to] : step.Transfers)
            if (!QFile::remove(to) && QFileInfo::exists(to)) failed.append(to);
        break;
    }
    if (!failed.isEmpty()) Tell(this, PromptKind::Error, QStringLiteral("Not undone:\n") + failed.join('\n'));
    SetStatus(QStringLiteral("Undone."));
    if (step.What == TriageStep::Kind::Trash && step.Name.isEmpty()) {
        // A folder came back: show it.
        OpenFolder(step.Folder);
        return;
    }
    // The user may have changed folders since the step; then its own folder is opened first,
    // otherwise a refresh is enough.
    if (step.Folder != files_->Folder()) OpenFolder(step.Folder);
    else files_->Refresh();
    int row = files_->RowOf(step.Name);
    if (row >= 0) SelectRow(row);
}

QString TfrmOrganize::Preset(int number) const {
    return number >= 1 && number <= kPresetCount ? presets_[number - 1] : QString();
}

// Saved at once and not with the layout. If the settings file cannot be written, the user is told
// and the preset still holds for this window.
void TfrmOrganize::SetPreset(int number, const QString& folder) {
    if (number < 1 || number > kPresetCount) return;
    presets_[number - 1] = folder;
    try {
        IniFile ini(SettingsFile());
        ini.WriteString(section::Organizer, "Preset" + std::to_string(number), folder.toStdString());
    } catch (const IniWriteError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    SetStatus(QStringLiteral("Preset %1: %2").arg(number).arg(folder));
}

void TfrmOrganize::ShowDestinationMenu(const QPoint& pos) {
    QModelIndex index = tree2_->indexAt(pos);
    if (!index.isValid()) return;
    QString folder = dirs_->filePath(index);
    QMenu menu(this);
    menu.addSection(QStringLiteral("Keys 1-9 move files here (Shift+1-9 copy)"));
    for (int n = 1; n <= kPresetCount; ++n) {
        QString now = presets_[n - 1].isEmpty() ? QStringLiteral("not set") : presets_[n - 1];
        // The digit is the entry's access key, so pressing 3 in the open menu sets preset 3.
        QAction* a = menu.addAction(QStringLiteral("Make it preset &%1 (now: %2)").arg(n).arg(now));
        connect(a, &QAction::triggered, this, [this, n, folder] { SetPreset(n, folder); });
    }
    menu.exec(tree2_->viewport()->mapToGlobal(pos));
}

void TfrmOrganize::SetThumbnailView(bool on) {
    // The button holds the state. A call from code with another value just sets the button, whose
    // toggled signal calls this method again; the second time the values agree and the work is
    // done once.
    if (thumbButton_->isChecked() != on) {
        thumbButton_->setChecked(on);  // comes back here through toggled
        return;
    }
    int row = CurrentRow();
    files_->SetThumbnails(on);
    if (on) {
        int side = FileListModel::kThumbnailSide;
        lbFiles_->setViewMode(QListView::IconMode);
        lbFiles_->setIconSize(QSize(side, side));
        lbFiles_->setGridSize(QSize(side + 24, side + 36));
        lbFiles_->setWordWrap(false);
        lbFiles_->setTextElideMode(Qt::ElideMiddle);
    } else {
        lbFiles_->setViewMode(QListView::ListMode);
        lbFiles_->setIconSize(QSize(16, 16));
        lbFiles_->setGridSize(QSize());
    }
    // The grid takes room from the source tree and the other columns.
    columns_->setStretch(0, on ? 6 : 4);
    left_->setStretch(left_->indexOf(tree1_), on ? 1 : 2);
    left_->setStretch(left_->indexOf(lbFiles_), on ? 5 : 3);
    // Icon mode makes the items movable inside the view; files are not.
    lbFiles_->setMovement(QListView::Static);
    lbFiles_->setResizeMode(QListView::Adjust);
    lbFiles_->setDragDropMode(QAbstractItemView::DragOnly);
    if (row >= 0) lbFiles_->scrollTo(files_->index(row));
}

void TfrmOrganize::FindDuplicatesClick() {
    QString folder = files_->Folder();
    if (folder.isEmpty()) return;
    // The range of 0 to 0 shows a busy bar until the first callback brings the total.
    QProgressDialog progress(QStringLiteral("Looking for duplicate files..."), QStringLiteral("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    std::vector<DuplicateGroup> groups = FindDuplicates(folder, [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        // Lets the Cancel button react while this method is still busy searching; returning false
        // asks FindDuplicates to stop.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    // Read before close, because closing a QProgressDialog counts as cancelling it.
    bool canceled = progress.wasCanceled();
    progress.close();
    if (canceled) return;
    if (groups.empty()) {
        Tell(this, PromptKind::Information,
             QStringLiteral("No duplicate files in %1 and its subdirectories.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    TfrmDuplicates dialog(folder, std::move(groups), this);
    if (dialog.exec() != QDialog::Accepted) return;
    int row = CurrentRow();
    // The marked files may lie in subfolders, but the step keeps the folder shown and its current
    // file, which Undo comes back to.
    TriageStep step{TriageStep::Kind::Trash, folder, files_->FileName(row), TrashPaths(dialog.MarkedFiles()), {}};
    if (!step.Trashed.empty()) {
        SetStatus(QStringLiteral("%1 duplicate(s) moved to the trash (Ctrl+Z puts them back)").arg(step.Trashed.size()));
        PushStep(std::move(step));
    }
    RefreshKeepingRow(row);
}

// Uses the same mimeData of the model as a drag from the list, token included, so the bin and the
// destination tree accept both alike. It carries the whole selection, not just the picture shown.
void TfrmOrganize::StartDrag() {
    QModelIndexList rows = lbFiles_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    auto* drag = new QDrag(image1_);
    drag->setMimeData(files_->mimeData(rows));
    if (!picture_.isNull()) drag->setPixmap(QPixmap::fromImage(picture_.scaled(48, 48, Qt::KeepAspectRatio)));
    drag->exec(Qt::CopyAction);
}

// Data counts as ours when reading its payload with this window's token yields at least one path;
// null data does not.
bool TfrmOrganize::OurDrag(const QMimeData* data) const {
    return data && !FileListModel::PathsOfPayload(data->data(QString::fromLatin1(FileListModel::kMimeType)), dragToken_)
                        .isEmpty();
}

bool TfrmOrganize::imgCrapDragOver(const QMimeData* data) const { return OurDrag(data); }

void TfrmOrganize::imgCrapDragDrop(const QMimeData* data) {
    // The data just proves where the drag comes from; the files trashed are those selected in the
    // list.
    if (OurDrag(data)) sbtDelFileClick();
}

QString TfrmOrganize::DropTargetAt(QPoint pos) const {
    QModelIndex index = tree2_->indexAt(pos);
    return index.isValid() ? dirs_->filePath(index) : QString();
}

bool TfrmOrganize::SystemTreeView2DragOver(QPoint pos, const QMimeData* data) {
    // Only a node with a folder under the pointer takes the files.
    if (!OurDrag(data) || DropTargetAt(pos).isEmpty()) return false;
    tree2_->setCurrentIndex(tree2_->indexAt(pos));
    return true;
}

void TfrmOrganize::SystemTreeView2DragDrop(QPoint pos, const QMimeData* data) {
    QString target = DropTargetAt(pos);
    if (OurDrag(data) && !target.isEmpty()) CopySelectedTo(target);
}

// Handles enter, move and drop for the bin and the destination tree. The enter and move events
// derive from QDropEvent, so one cast fits all three.
bool TfrmOrganize::HandleDrag(QObject* watched, QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    QPoint pos = drop->position().toPoint();
    bool onBin = watched == imgCrap_;
    if (event->type() == QEvent::Drop) {
        if (onBin)
            imgCrapDragDrop(drop->mimeData());
        else
            SystemTreeView2DragDrop(pos, drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    bool accepted = onBin ? imgCrapDragOver(drop->mimeData()) : SystemTreeView2DragOver(pos, drop->mimeData());
    if (accepted) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
    } else {
        drop->ignore();
    }
    // Handled either way, so the tree view's own drag code does not run.
    return true;
}

// Gets the keys of the file list before the list itself. A true result means the key is used up; a
// false one lets it pass on to the list.
bool TfrmOrganize::HandleTriageKey(QKeyEvent* event) {
    // Without the keypad flag, digits on the number pad count as plain digits.
    Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    int key = event->key();
    if (mods == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Right)) {
        KeepAndNext();
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Delete) {
        TrashSelected();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Z) {
        Undo();
        return true;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        SendToPreset(key - Qt::Key_0, mods == Qt::ShiftModifier);
        return true;
    }
    // On a US layout Shift+3 arrives as the key "#" and misses the test for digit keys, so the
    // digit is worked out here. 0 means no digit, and the key goes on to the list.
    if (mods == Qt::ShiftModifier) {
        if (int digit = ShiftedDigit(event)) {
            SendToPreset(digit, true);
            return true;
        }
    }
    return false;
}

// Sees the events of the watched widgets before they do. Returning true swallows an event; the
// cases that just take note of something break and let it through.
bool TfrmOrganize::eventFilter(QObject* watched, QEvent* event) {
    // The user's own hand on a tree ends keeping its folder in view.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
        event->type() == QEvent::KeyPress) {
        for (QTreeView* tree : {tree1_, tree2_})
            if (watched == tree || watched == tree->viewport()) keepInView_.remove(tree);
    }
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == pnImg_) display_->setGeometry(pnImg_->rect());
        break;
    case QEvent::KeyPress:
        // The list would otherwise take a typed digit as a search for a file name.
        if (watched == lbFiles_ && HandleTriageKey(static_cast<QKeyEvent*>(event))) return true;
        break;
    // While a key is held down the repeated releases are skipped, so running through the tree with
    // an arrow key reads the folder where it stops and not those on the way.
    case QEvent::KeyRelease:
        // A key released in the left tree acts as a click on it.
        if (watched == tree1_ && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) SystemTreeView1Click(false);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (watched == imgCrap_ || watched == tree2_->viewport()) return HandleDrag(watched, event);
        break;
    case QEvent::MouseButtonPress:
        if (watched == image1_) dragStart_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseMove:
        if (watched == image1_) {
            auto* move = static_cast<QMouseEvent*>(event);
            // A drag needs the left button, a picture and a move that reaches the desktop's drag
            // distance. From (10, 10) to (16, 14) the length is 6 + 4 = 10.
            if ((move->buttons() & Qt::LeftButton) && !picture_.isNull() &&
                (move->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance())
                StartDrag();
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmOrganize::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OpenHelp(QStringLiteral("organizer"));
        return;
    }
    // Ctrl+Z in the file list is taken by HandleTriageKey; this serves the other controls that let
    // the key pass.
    if (event->matches(QKeySequence::Undo)) {
        Undo();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmOrganize::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Scrolled before the trees had a size: again now that they have one.
    if (!keepInView_.isEmpty()) keepTimer_->start();
    // FormActivate: the file list gets the focus.
    if (lbFiles_->isEnabled()) lbFiles_->setFocus();
}

// accept, reject and the window's close button all end up here, so FormClose runs on each of these
// ways out, while the window still has its placement.
void TfrmOrganize::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TfrmOrganize::FormClose() {
    // Whatever the result; the main window writes it to the file after OK.
    // With no folder selected the last one stays.
    QString folder = SelectedFolder(tree1_);
    if (!folder.isEmpty()) Settings().LastDstDir = folder.toStdString();
    // A clip or sound stops with the window.
    player_->Close();
    SaveLayout();
}

// Presets are missing here because SetPreset writes them at once.
void TfrmOrganize::SaveLayout() {
    try {
        IniFile ini(SettingsFile());
        WriteWindowPlacement(ini, section::Organizer, *this);
        for (int c = 0; c < CategoryCount; ++c)
            if (kCategories[c].Stored) ini.WriteBool(section::Organizer, kCategories[c].Name, radios_[c]->isChecked());
        ini.WriteBool(section::Organizer, kThumbnailsKey, files_->Thumbnails());
    } catch (const IniWriteError&) {
        // A read-only settings file only costs the window its layout.
    }
}

// Puts back placement, category, presets and view mode. A missing key falls back to off or to an
// empty preset.
void TfrmOrganize::RestoreLayout() {
    IniFile ini(SettingsFile());
    if (!ReadWindowPlacement(ini, section::Organizer, *this)) {
        if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    }
    // The checked radio comes back without its click: the window opens on
    // LastDstDir.
    for (int c = 0; c < CategoryCount; ++c)
        if (kCategories[c].Stored && ini.ReadBool(section::Organizer, kCategories[c].Name, false))
            radios_[c]->setChecked(true);
    for (int n = 1; n <= kPresetCount; ++n)
        presets_[n - 1] = Q(ini.ReadString(section::Organizer, "Preset" + std::to_string(n), ""));
    // Called for either value: with false the unchecked button already agrees and the list mode is
    // set up directly, with true the call goes through the button.
    SetThumbnailView(ini.ReadBool(section::Organizer, kThumbnailsKey, false));
}

}  // namespace trovex
