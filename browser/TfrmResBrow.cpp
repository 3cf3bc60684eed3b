/*
 * Drives the resource browser's window. A file picked in the folder tree goes through OpenFile
 * into a new tExeImage, BuildTree mirrors its items as tree nodes, and a selected node is given a
 * viewer and a page. Nodes and list rows hold bare pointers into the image, so ClearView has to
 * empty them before image_ is reset. A save lets events run while it works; saving_ makes OpenFile
 * and closeEvent put their requests off until SaveItem has ended.
 */
#include "TfrmResBrow.h"

#include <climits>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "BrowserArt.h"
#include "HexView.h"
#include "TfrmInfoBrow.h"
#include "TfrmInfoDFM.h"
#include "dialogs/DialogHost.h"
#include "dialogs/DialogResources.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLanguage.h"
#include "grab/FormImages.h"
#include "grab/GrabHost.h"
#include "grab/GrabStats.h"
#include "grab/OutputNaming.h"
#include "media/MediaBytes.h"
#include "media/MediaKind.h"
#include "platform/FolderWalk.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "view/ItemContent.h"
#include "view/ItemSaving.h"
#include "view/ItemTables.h"
#include "view/SaveHost.h"
#include "view/TempFiles.h"
#include "view/ViewerChoice.h"
#include "widgets/Art.h"
#include "widgets/ClipDisplay.h"
#include "widgets/ClipPlayer.h"
#include "widgets/MediaPlayerBar.h"
#include "widgets/PixmapImage.h"
#include "widgets/PreviewPanel.h"
#include "widgets/Prompt.h"
#include "widgets/SoundButton.h"

namespace trovex {

namespace {

// The folder tree's height and the width of the panel of both trees, and
// the least of each the window accepts from the settings file.
constexpr int kDirTreeHeight = 170;
constexpr int kTreesWidth = 185;
constexpr int kPlayerBarHeight = 24;
// The role under which tree nodes and list rows keep the address of their item; DataOf packs it
// and ItemOf unpacks it.
constexpr int kItemRole = Qt::UserRole + 1;
// How long the folder tree keeps a new selection in view while it reads.
constexpr qint64 kScrollFollowMs = 3000;

const char kNoFileYet[] = "You can select an EXE/DLL/.. file to browse\nin the Window to the left.";
const char kUnknownFormat[] = "Unknown file format or damaged file.";
const char kNoResources[] = "This file contains no resources to view.";
const char kDamaged[] =
    "This file is compressed or damaged.\nThe Resource-Browser will try to show the content tree, but at least "
    "some of the contents won't be displayed correctly.";
const char kOneFileOnly[] = "Could not accept more than one file.";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// "%x" of a number the model gives as a 32-bit integer: negative ones show
// their two's complement.
QString Hex(std::int64_t v) {
    // A negative number is cut to 32 bits first, so -1 gives FFFFFFFF and not sixteen digits.
    // Other numbers keep all 64 bits: 255 gives FF and 4294967296 gives 100000000.
    std::uint64_t u = v < 0 ? static_cast<std::uint32_t>(v) : static_cast<std::uint64_t>(v);
    return QString::number(u, 16).toUpper();
}

// Shows the wait cursor for as long as the object lives, so an early return or an exception takes
// it off too. Qt stacks these cursors, which lets DropFiles hold one around OpenFile's own. A copy
// would take off a cursor it never put on, hence no copying.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// What the form-picture extraction needs of the outside world: its
// messages as message boxes.
class FormImagesHost : public GrabHost {
public:
    explicit FormImagesHost(QWidget* window) : window_(window) {}
    bool Confirm(const std::string& text) override { return AskYesNo(window_, Q(text)); }
    void ShowMessage(MessageKind kind, const std::string& text) override { Tell(window_, PromptKindOf(kind), Q(text)); }
    // Moves nothing and returns false for every name.
    bool MoveToTrash(const std::string&) override { return false; }

private:
    // Parent of the message boxes, not owned; it has to outlive the host, which FindEmbeddedImages
    // keeps as a local.
    QWidget* window_;
};

// The sample program the browser offers when nothing else is remembered:
// in the program's folder, beside the executable, or in the shared data of
// an installed copy.
QString SpecimoPath() {
    std::string exe = ExecutableFolder();
    // The first candidate that is a regular file wins. The names are joined to the folders without
    // a separator, so both folder strings have to end in one. An empty result makes FormShow fall
    // back to the program's folder.
    for (const std::string& candidate :
         {ProgramFolder() + "Specimo.EXE", exe + "Specimo.EXE", exe + "../share/trovex/Specimo.EXE"}) {
        QFileInfo f(Q(candidate));
        if (f.isFile()) return f.absoluteFilePath();
    }
    return {};
}

// The masks of a filter entry as the folder model takes them: "*.*" means
// every file, with or without an extension.
QStringList ModelMasks(const QString& masks) {
    // Blanks around a mask are dropped and empty parts skipped: "*.exe; *.dll;;*.*" becomes
    // "*.exe", "*.dll" and "*".
    QStringList out;
    for (const QString& m : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << (m.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : m.trimmed());
    return out;
}

// Tells whether one of the masks lets the name through, so that SelectInDirTree can turn down a
// hidden file before it asks the model for an index. One matching mask is enough.
bool MaskShows(const QString& masks, const QString& fileName) {
    std::string name = fileName.toStdString();
    for (const QString& m : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (MatchesMask(name, m.trimmed().toStdString())) return true;
    return false;
}

// The pointer travels as a plain number and carries no ownership: it is good only while the image
// that made the item lives. A variant without a value gives null.
tExeObjItem* ItemOf(const QVariant& v) { return reinterpret_cast<tExeObjItem*>(v.value<quintptr>()); }
QVariant DataOf(tExeObjItem* item) { return QVariant::fromValue(reinterpret_cast<quintptr>(item)); }

// Files of /proc and /sys look regular but are made up as they are read.
bool InKernelFileSystem(const std::string& path) {
    // Links are resolved first, so a link elsewhere that leads into /proc is caught as well. The
    // closing slash of the roots keeps "/procedure.txt" out of the match. A path that does not
    // resolve gives false; the callers' own stat deals with missing files.
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return false;
    std::string_view r = resolved;
    for (std::string_view root : {"/proc/", "/sys/"})
        if (r.substr(0, root.size()) == root) return true;
    return false;
}

// A null item gives false, since dynamic_cast of null is null; ListChanged relies on that when no
// row is selected.
bool IsResource(tExeObjItem* item) { return dynamic_cast<tResourceItem*>(item) != nullptr; }

// The items the save command writes: resources that are not lists, and the
// nodes of "EXE Objects" that show a table.
bool IsSaveable(tExeObjItem* item) {
    // Null is tested first, so a caller can pass on a selection without looking at it.
    if (!item || item->IsList()) return false;
    return IsResource(item) || item->NodeKind == kNodeHeader || item->NodeKind == kNodeSectionTable;
}

// The file timestamp of the version table, in the user's locale.
std::string LocalTimestamp(std::int64_t seconds) {
    // Takes seconds since the start of 1970 in UTC and gives local time, as a short date, a blank
    // and a long time. ShowContent and SaveItem both pass this function on, so a table shown and
    // the same table saved format their time alike.
    QDateTime t = QDateTime::fromSecsSinceEpoch(seconds);
    QLocale locale;
    return (locale.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
            locale.toString(t.time(), QLocale::LongFormat))
        .toStdString();
}

// The save dialog's preview: the picture or text of the file the user
// points at. Only regular files are read (a pipe would never end).
void AddSavePreview(QFileDialog& dialog) {
    // Counts on the grid layout of Qt's own file dialog, which RunSaveDialog asks for. A dialog
    // laid out in another way is left without a preview.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) return;
    auto* preview = new PreviewPanel(&dialog);
    preview->setObjectName(QStringLiteral("SavePreview"));
    preview->setMinimumWidth(160);
    // A new column to the right of those present, as tall as all the rows together.
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        // Emptied before the test, so that pointing at a folder or a pipe leaves a blank panel and
        // not the picture of the file before. The stat follows links, so a link to a regular file
        // is previewed.
        preview->ClearPreview();
        struct stat st {};
        std::string p = path.toStdString();
        if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !InKernelFileSystem(p)) preview->ShowFile(path);
    });
}

// The extension of the first mask of a filter entry ("Hex dump (*.hex)"
// gives "hex"), which the dialog appends to a name typed without one.
QString SuffixOfFilter(const QString& filter) {
    // The last bracket is searched, so brackets earlier in the caption do no harm; the 3 added
    // below skips "(*." itself. With no such mask the result is empty and RunSaveDialog uses the
    // page's default extension.
    qsizetype open = filter.lastIndexOf(QLatin1String("(*."));
    if (open < 0) return {};
    QString suffix;
    for (QChar c : filter.mid(open + 3)) {
        // The first mask ends at a semicolon, a blank or the bracket: "(*.jpg;*.jpeg)" stops after
        // jpg.
        if (c == QLatin1Char(')') || c == QLatin1Char(';') || c == QLatin1Char(' ')) break;
        suffix += c;
    }
    // The result is in upper case, whatever the entry has: "(*.hex)" gives "HEX".
    return suffix.toUpper();
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TfrmResBrow::TfrmResBrow(const QString& startFile, QWidget* parent)
    : QWidget(parent), startFile_(startFile) {
    setObjectName(QStringLiteral("TfrmResBrow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mainSplit_ = new QSplitter(Qt::Horizontal, this);
    mainSplit_->setHandleWidth(3);
    mainSplit_->setChildrenCollapsible(false);
    // Order matters here: CreateRightSide also makes the toolbar actions, and CreateMenus connects
    // its commands to the tree made by CreateLeftSide.
    CreateLeftSide(mainSplit_);
    CreateRightSide(mainSplit_);
    // With stretch 0 and 1 the trees keep their width when the window grows and the pages take the
    // rest.
    mainSplit_->setStretchFactor(0, 0);
    mainSplit_->setStretchFactor(1, 1);
    layout->addWidget(mainSplit_, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panel_[i] = new QLabel(statusBar_);
        panel_[i]->setTextFormat(Qt::PlainText);
        panel_[i]->setFixedWidth(i == 0 ? 150 : 500);
        statusBar_->addWidget(panel_[i]);
    }
    layout->addWidget(statusBar_);
    CreateMenus();

    const AppSettings& s = Settings();
    QStringList filter = Q(s.OpenFilter).split(QLatin1Char('|'));
    // The setting is a chain of caption and masks: "Programs|*.exe;*.dll|All|*.*" makes two
    // entries. A last caption without masks is dropped by the i + 1 test.
    for (qsizetype i = 0; i + 1 < filter.size(); i += 2) cbFilter_->addItem(filter[i], filter[i + 1]);
    if (cbFilter_->count() == 0) cbFilter_->addItem(QStringLiteral("All files (*.*)"), QStringLiteral("*.*"));
    cbFilter_->setCurrentIndex(0);
    // Connected only after the box is filled, so filling it does not set masks; the first mask is
    // set by hand below.
    connect(cbFilter_, &QComboBox::currentIndexChanged, this,
            [this] { SetDirMask(cbFilter_->currentData().toString()); });

    ShowInfo(QString::fromLatin1(kNoFileYet));
    dirTree_->setAutoScroll(s.AutoScroll);
    SetDirMask(cbFilter_->currentData().toString());
    // The toggle pair's state is stored on closing; it comes back here.
    bool native = IniFile(SettingsFile()).ReadBool(section::Config, key::Brow_NativeSave, false);
    // The two actions form an exclusive group, so checking one clears the other.
    Action(native ? "sbtNative" : "sbtJPG")->setChecked(true);

    // Run returns only when the notice is done with. The start file is opened later, by FormShow
    // at the first show of the window.
    TfrmInfoBrow welcome(this);
    welcome.Run();
}

// The members go before the child widgets, which QWidget's destructor deletes. Without this body
// the tree, the list and the hex view would outlive the image they point into.
TfrmResBrow::~TfrmResBrow() {
    // Nothing may point into the image once it is gone.
    ClearView();
    image_.reset();
}

void TfrmResBrow::CreateLeftSide(QSplitter* split) {
    pnTrees_ = new QWidget(split);
    pnTrees_->setObjectName(QStringLiteral("pnTrees"));
    auto* v = new QVBoxLayout(pnTrees_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* top = new QHBoxLayout;
    cbFilter_ = new QComboBox(pnTrees_);
    cbFilter_->setObjectName(QStringLiteral("cbFilter"));
    cbFilter_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFilter_->setMinimumContentsLength(8);
    auto* home = new QToolButton(pnTrees_);
    home->setObjectName(QStringLiteral("btnHome"));
    home->setIcon(BrowserIcon(BrowserGlyph::Home));
    home->setToolTip(QStringLiteral("your home folder"));
    home->setAutoRaise(true);
    connect(home, &QToolButton::clicked, this, [this] {
        QString h = Q(HomeFolder());
        // SelectInDirTree opens just the folders above the target, and no signal comes when the
        // home folder is already current, so the folder itself is expanded here.
        if (SelectInDirTree(h)) dirTree_->expand(dirTree_->currentIndex());
    });
    top->addWidget(cbFilter_, 1);
    top->addWidget(home);
    v->addLayout(top);

    treeSplit_ = new QSplitter(Qt::Vertical, pnTrees_);
    treeSplit_->setChildrenCollapsible(false);
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setReadOnly(true);
    // AllDirs lists folders whatever the name masks say, so that a mask such as "*.exe" does not
    // cut off the way to the files below them.
    dirModel_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
    // Files that fail the masks are hidden rather than shown greyed.
    dirModel_->setNameFilterDisables(false);
    dirModel_->setRootPath(QStringLiteral("/"));
    dirTree_ = new QTreeView(treeSplit_);
    dirTree_->setObjectName(QStringLiteral("DirTree"));
    dirTree_->setModel(dirModel_);
    // Leaves the name as the only column of the model in view.
    for (int c = 1; c < dirModel_->columnCount(); ++c) dirTree_->hideColumn(c);
    dirTree_->setHeaderHidden(true);
    // Deep folders scroll sideways rather than being cut short.
    dirTree_->header()->setStretchLastSection(false);
    dirTree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    dirTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dirTree_->setMinimumHeight(40);
    connect(dirTree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        // The tree opens a folder as it is selected.
        if (dirModel_->isDir(i)) dirTree_->expand(i);
        // Folders arrive here as well; OpenFile returns for them and the last file stays on show.
        OpenFile(dirModel_->filePath(i));
    });
    // A click on the row that is already current sends no currentChanged, so clicks are followed
    // too. For a new regular file both signals come, and the second OpenFile stops at its test for
    // the same path. A click also means the user has taken over, which ends the scrolling after
    // the selection.
    connect(dirTree_, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        scrollPending_ = false;
        OpenFile(dirModel_->filePath(i));
    });
    // The model reads and sorts folders in the background, moving the rows
    // under a fresh selection: it is brought back into view until the user
    // takes over or a few seconds have passed.
    auto bringIntoView = [this] {
        if (!scrollPending_) return;
        if (scrollSince_.elapsed() > kScrollFollowMs) {
            scrollPending_ = false;
            return;
        }
        // Put off to the next turn of the event loop, so the model has finished moving its rows.
        // The flag is tested again there, as a click may have come in between.
        QTimer::singleShot(0, this, [this] {
            if (scrollPending_ && dirTree_->currentIndex().isValid())
                dirTree_->scrollTo(dirTree_->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    };
    connect(dirModel_, &QFileSystemModel::directoryLoaded, this, bringIntoView);
    connect(dirModel_, &QFileSystemModel::layoutChanged, this, bringIntoView);
    connect(dirModel_, &QFileSystemModel::rowsInserted, this, bringIntoView);

    treeView_ = new QTreeWidget(treeSplit_);
    treeView_->setObjectName(QStringLiteral("TreeView"));
    treeView_->setHeaderHidden(true);
    treeView_->setColumnCount(1);
    treeView_->setContextMenuPolicy(Qt::CustomContextMenu);
    treeView_->setIconSize(QSize(16, 16));
    connect(treeView_, &QTreeWidget::currentItemChanged, this, [this] { TreeChanged(); });
    connect(treeView_, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* n) {
        // Only a node with children has a folder to open or close; an empty list keeps the icon
        // AddTreeLevel gave it.
        if (n->childCount() > 0) n->setIcon(0, ItemIcon(kIconFolderOpen));
    });
    connect(treeView_, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* n) {
        if (n->childCount() > 0) n->setIcon(0, ItemIcon(kIconFolderClosed));
    });
    connect(treeView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (treeView_->currentItem()) {
            // The row under the mouse becomes current before the menu opens, so its save command
            // is about the row clicked. A click on empty ground keeps the current row.
            if (QTreeWidgetItem* under = treeView_->itemAt(pos)) treeView_->setCurrentItem(under);
        }
        UpdateSaveFromMenus();
        popTV_->exec(treeView_->viewport()->mapToGlobal(pos));
    });
    treeSplit_->addWidget(dirTree_);
    treeSplit_->addWidget(treeView_);
    treeSplit_->setStretchFactor(0, 0);
    treeSplit_->setStretchFactor(1, 1);
    v->addWidget(treeSplit_, 1);
    split->addWidget(pnTrees_);
}

void TfrmResBrow::CreateRightSide(QSplitter* split) {
    auto* right = new QWidget(split);
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    toolbar_ = new QToolBar(right);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    v->addWidget(toolbar_);
    CreateToolbar();

    pcViewer_ = new QTabWidget(right);
    pcViewer_->setObjectName(QStringLiteral("pcViewer"));
    v->addWidget(pcViewer_, 1);

    // Browser: the children of a list node.
    listStack_ = new QStackedWidget;
    // One model feeds both the report view and the icon view, so FillList fills it once for every
    // list style.
    listModel_ = new QStandardItemModel(0, 3, this);
    listModel_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Offset"), QStringLiteral("Size")});
    reportView_ = new QTreeView(listStack_);
    reportView_->setObjectName(QStringLiteral("ListView"));
    reportView_->setModel(listModel_);
    reportView_->setRootIsDecorated(false);
    reportView_->setUniformRowHeights(true);
    reportView_->setAllColumnsShowFocus(true);
    reportView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reportView_->header()->setSectionsClickable(false);
    reportView_->setColumnWidth(0, 120);
    reportView_->setColumnWidth(1, 105);
    reportView_->setColumnWidth(2, 105);
    iconView_ = new QListView(listStack_);
    iconView_->setObjectName(QStringLiteral("ListViewIcons"));
    iconView_->setModel(listModel_);
    // Both views share one selection model, so ListChanged and SelectedListItem need not know
    // which of them is in front.
    iconView_->setSelectionModel(reportView_->selectionModel());
    iconView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconView_->setMovement(QListView::Static);
    iconView_->setResizeMode(QListView::Adjust);
    listSelection_ = reportView_->selectionModel();
    listStack_->addWidget(reportView_);
    listStack_->addWidget(iconView_);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(reportView_), static_cast<QAbstractItemView*>(iconView_)}) {
        view->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
            UpdateSaveFromMenus();
            popList_->exec(view->viewport()->mapToGlobal(pos));
        });
    }
    // The current row and the selection can change one without the other, so both signals are
    // followed. ListChanged goes by the selection alone and may run twice for one click.
    connect(listSelection_, &QItemSelectionModel::currentChanged, this, [this] { ListChanged(); });
    connect(listSelection_, &QItemSelectionModel::selectionChanged, this, [this] { ListChanged(); });
    pages_[int(Page::Browser)] = listStack_;

    strViewer_ = new QPlainTextEdit;
    strViewer_->setObjectName(QStringLiteral("StrViewer"));
    strViewer_->setReadOnly(true);
    strViewer_->setLineWrapMode(QPlainTextEdit::NoWrap);
    strViewer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    strViewer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(strViewer_, &QPlainTextEdit::textChanged, this, [this] { UpdateCopy(); });
    connect(strViewer_, &QPlainTextEdit::selectionChanged, this, [this] { UpdateCopy(); });
    pages_[int(Page::Strings)] = strViewer_;

    label1_ = new QLabel;
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setMargin(8);
    pages_[int(Page::Information)] = label1_;

    auto* media = new QWidget;
    auto* mv = new QVBoxLayout(media);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->setSpacing(0);
    pnMedTop_ = new QWidget(media);
    pnMedTop_->setObjectName(QStringLiteral("pnMed_Top"));
    pnMedTop_->setFixedHeight(kPlayerBarHeight);
    // The bar has no layout: eventFilter places the player and the format text whenever the bar
    // changes its size.
    pnMedTop_->installEventFilter(this);
    // One player serves the buttons of the bar and the display below it, so ShowClip and
    // CloseMedia have a single object to open and close.
    player_ = new ClipPlayer(this);
    mPlayer_ = new MediaPlayerBar(pnMedTop_);
    mPlayer_->SetLook(BrowserIcon(BrowserGlyph::Play), BrowserIcon(BrowserGlyph::Pause),
                      BrowserIcon(BrowserGlyph::StopPlay), QSize(kPlayerBarHeight, kPlayerBarHeight - 2));
    mPlayer_->SetPlayer(player_);
    lbFormat_ = new QLabel(pnMedTop_);
    lbFormat_->setObjectName(QStringLiteral("lbFormat"));
    lbFormat_->setTextFormat(Qt::PlainText);
    pnMedTop_->hide();
    auto* pnMPlayer = new QWidget(media);
    pnMPlayer->setObjectName(QStringLiteral("pnMPlayer"));
    auto* pv = new QVBoxLayout(pnMPlayer);
    pv->setContentsMargins(0, 0, 0, 0);
    img1_ = new QLabel(pnMPlayer);
    img1_->setObjectName(QStringLiteral("Img1"));
    img1_->setAlignment(Qt::AlignCenter);
    // A picture larger than the panel is cut, never stretched, and never
    // makes the window grow.
    img1_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    img1_->hide();
    pv->addWidget(img1_);
    // A clip is stretched into (2, 2, width - 4, height) of the panel.
    display_ = new ClipDisplay(pnMPlayer);
    display_->SetFit(ClipDisplay::Fit::Stretch);
    display_->SetPlayer(player_);
    display_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    display_->hide();
    pv->addWidget(display_);
    mv->addWidget(pnMedTop_);
    mv->addWidget(pnMPlayer, 1);
    pages_[int(Page::Multimedia)] = media;

    // A sound's play/stop button sits above its dump.
    auto* hexPage = new QWidget;
    auto* hv = new QVBoxLayout(hexPage);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->setSpacing(0);
    soundButton_ = new SoundButton(hexPage);
    soundButton_->hide();
    hexViewer_ = new HexView(hexPage);
    hexViewer_->setObjectName(QStringLiteral("HexViewer"));
    connect(hexViewer_, &HexView::SelectionChanged, this, [this] { UpdateCopy(); });
    hv->addWidget(soundButton_);
    hv->addWidget(hexViewer_, 1);
    pages_[int(Page::HexView)] = hexPage;

    lvFileInfo_ = new QTreeWidget;
    lvFileInfo_->setObjectName(QStringLiteral("lvFileInfo"));
    lvFileInfo_->setRootIsDecorated(false);
    lvFileInfo_->setUniformRowHeights(true);
    lvFileInfo_->setAllColumnsShowFocus(true);
    lvFileInfo_->setMouseTracking(true);
    lvFileInfo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages_[int(Page::FileInfo)] = lvFileInfo_;

    // The titles stand in the order of the Page values: pages_ is filled by those values, and
    // ShowPage uses them as tab indexes. A new page has to be put in at the same place in each,
    // and the loops that run to 6 adjusted.
    const char* titles[] = {"Browser", "Strings", "Information", "Multimedia", "Hex view", "File info"};
    for (int i = 0; i < 6; ++i) pcViewer_->addTab(pages_[i], QString::fromLatin1(titles[i]));
    // Connected after the tabs are in, so adding the first one does not run PageChanged on a
    // half-built window.
    connect(pcViewer_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    split->addWidget(right);
}

void TfrmResBrow::CreateToolbar() {
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // With a black window colour the toolbar keeps its plain look.
    if (toolbar_->palette().color(QPalette::Window) != Qt::black) {
        QImage paper = ToolbarWallpaper(64, 28);
        // The wallpaper is not tiled: its colours in rows 0 and 26 become the two ends of a
        // gradient, which fits a toolbar of any height.
        toolbar_->setStyleSheet(QStringLiteral("QToolBar { border: none; background: qlineargradient(x1:0, y1:0, "
                                               "x2:0, y2:1, stop:0 %1, stop:1 %2); }")
                                    .arg(paper.pixelColor(0, 0).name(), paper.pixelColor(0, 26).name()));
    }
    // The object name is what Action finds a command by, so a name changed here has to be changed
    // at each lookup too. The hint serves as text and as tool tip.
    auto add = [this](const char* name, BrowserGlyph glyph, const char* hint) {
        auto* a = new QAction(BrowserIcon(glyph), QString::fromLatin1(hint), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromLatin1(hint));
        toolbar_->addAction(a);
        return a;
    };
    auto* styles = new QActionGroup(this);
    const struct {
        const char* Name;
        BrowserGlyph Glyph;
        const char* Hint;
        ListStyle Style;
    } views[] = {
        {"SpeedButton2", BrowserGlyph::LargeIcons, "display large icons..", ListStyle::LargeIcons},
        {"SpeedButton3", BrowserGlyph::SmallIcons, "display small icons..", ListStyle::SmallIcons},
        {"SpeedButton4", BrowserGlyph::ListStyle, "display resource item list..", ListStyle::List},
        {"SpeedButton5", BrowserGlyph::Details, "display including resource item details..", ListStyle::Report},
    };
    for (const auto& v : views) {
        QAction* a = add(v.Name, v.Glyph, v.Hint);
        a->setCheckable(true);
        styles->addAction(a);
        // Copied out of the loop's table, which is gone by the time the action is triggered.
        ListStyle style = v.Style;
        connect(a, &QAction::triggered, this, [this, style] { SetListStyle(style); });
    }
    // Checking an action does not send triggered, so SetListStyle does not run here. It could not:
    // the list views are made after the toolbar. The report view is the first one added to the
    // stack and so starts in front.
    Action("SpeedButton5")->setChecked(true);
    toolbar_->addSeparator();
    QAction* find = add("sbtFindImg", BrowserGlyph::FindImages, "find embedded images..");
    // Only ShowContent enables it, when it has put a form's text on the Strings page.
    find->setEnabled(false);
    connect(find, &QAction::triggered, this, &TfrmResBrow::FindEmbeddedImages);
    connect(add("sbtSelAll", BrowserGlyph::SelectAll, "select all.."), &QAction::triggered, this,
            &TfrmResBrow::SelectAll);
    QAction* copy = add("sbtCopy", BrowserGlyph::Copy, "copy..");
    copy->setEnabled(false);
    connect(copy, &QAction::triggered, this, &TfrmResBrow::Copy);
    QAction* save = add("sbtSave", BrowserGlyph::Save, "save/extract the currently displayed resource..");
    save->setEnabled(false);
    connect(save, &QAction::triggered, this, &TfrmResBrow::SaveItem);
    toolbar_->addSeparator();
    auto* pair = new QActionGroup(this);
    for (auto [name, glyph, hint] :
         {std::tuple{"sbtJPG", BrowserGlyph::Jpg, "convert images to JPG format when saving"},
          std::tuple{"sbtNative", BrowserGlyph::Native, "save images in their native format (.ico, .bmp, etc.)"}}) {
        QAction* a = add(name, glyph, hint);
        a->setCheckable(true);
        pair->addAction(a);
    }
    Action("sbtJPG")->setChecked(true);
}

void TfrmResBrow::CreateMenus() {
    popTV_ = new QMenu(this);
    popTV_->setObjectName(QStringLiteral("popTV"));
    saveTV_ = popTV_->addAction(QStringLiteral("&Save/extract item.."), this, &TfrmResBrow::SaveItem);
    popTV_->addAction(QStringLiteral("   &expand tree.."), treeView_, &QTreeView::expandAll);
    popTV_->addAction(QStringLiteral("   &collapse tree.."), treeView_, &QTreeView::collapseAll);
    popList_ = new QMenu(this);
    popList_->setObjectName(QStringLiteral("popList"));
    saveList_ = popList_->addAction(QStringLiteral("&Save/extract item.."), this, &TfrmResBrow::SaveItem);
    // Nothing is selected yet, so the button and both menu entries start disabled.
    SetSaveEnabled(false);
}

// Gives null for a name that no action has. SetSaveEnabled, PageChanged and UpdateCopy test for
// that; the other callers count on the toolbar being complete.
QAction* TfrmResBrow::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

// ---------------------------------------------------------------------------
// Showing and closing

void TfrmResBrow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window gets this event each time it is shown again; the sizes and the start file are dealt
    // with at the first one only.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmResBrow::FormShow() {
    AppSettings& s = Settings();
    {
        IniFile ini(SettingsFile());
        // The constant is both the default and the lower bound: a stored 50 becomes 170, a stored
        // 300 stays.
        int h = std::max(kDirTreeHeight, ini.ReadInteger(section::Config, key::BrowseDirH, kDirTreeHeight));
        int w = std::max(kTreesWidth, ini.ReadInteger(section::Config, key::BrowseDirW, kTreesWidth));
        // Leaves the lower tree at least 60 pixels, less the handle, even where the splitter is
        // still small: with h = 300 and a height of 320, total is 360. QSplitter fits the two
        // sizes to its real height.
        int total = std::max(treeSplit_->height(), h + 60);
        treeSplit_->setSizes({h, total - h - treeSplit_->handleWidth()});
        int across = std::max(mainSplit_->width(), w + 200);
        mainSplit_->setSizes({w, across - w - mainSplit_->handleWidth()});
    }
    // The next start begins at the program's folder, unless the browser
    // closes normally and stores the folder tree's selection.
    std::string folder = ProgramFolder();
    // This writes to the settings file, while the choice below reads s.LastDirScan from the
    // settings held in memory. A failed write is reported and the browser goes on.
    try {
        IniFile(SettingsFile()).WriteString(section::Config, key::LastDirScan, folder);
    } catch (const IniWriteError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    bool everyFile = false;
    if (!startFile_.isEmpty()) {
        QString file = QFileInfo(startFile_).absoluteFilePath();
        // Opened directly and not by way of the tree, since the mask may hide the file. When the
        // tree then asks for the same path, OpenFile returns at once.
        OpenFile(file);
        // The tree shows where the file lies, every file when the mask
        // would hide it.
        if (!SelectInDirTree(file)) {
            // Keeps the last step below from setting the filter box's mask again, which would hide
            // the start file once more.
            everyFile = true;
            SetDirMask(QStringLiteral("*.*"));
            SelectInDirTree(file);
        }
    } else if (!s.LastDirScan.empty() && QFileInfo::exists(Q(s.LastDirScan))) {
        SelectInDirTree(Q(s.LastDirScan));
    } else if (QString specimo = SpecimoPath(); !specimo.isEmpty()) {
        SelectInDirTree(specimo);
    } else {
        SelectInDirTree(Q(folder));
    }
    if (!everyFile) SetDirMask(cbFilter_->currentData().toString());
    setAcceptDrops(true);
}

void TfrmResBrow::closeEvent(QCloseEvent* event) {
    if (saving_) {
        // A running export stops after its current file; the window closes
        // then.
        stopSaving_ = true;
        // Makes SaveItem close the window when it is done; without it the user's wish to close
        // would be lost with this event.
        closeAfterSave_ = true;
        event->ignore();
        return;
    }
    DeleteTempFiles();
    try {
        IniFile ini(SettingsFile());
        QModelIndex current = dirTree_->currentIndex();
        // With no current row an empty path is stored, and FormShow passes over an empty
        // LastDirScan to the sample program.
        ini.WriteString(section::Config, key::LastDirScan,
                        current.isValid() ? dirModel_->filePath(current).toStdString() : std::string());
        ini.WriteInteger(section::Config, key::BrowseDirH, dirTree_->height());
        ini.WriteInteger(section::Config, key::BrowseDirW, pnTrees_->width());
        ini.WriteBool(section::Config, key::Brow_NativeSave, Action("sbtNative")->isChecked());
    } catch (const IniWriteError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    // Reached after a failed write as well: settings that cannot be stored do not keep the window
    // open.
    event->accept();
}

// ---------------------------------------------------------------------------
// The folder tree and dropped files

QString TfrmResBrow::DirMask() const { return dirMask_; }

// The masks are kept as given for MaskShows, and translated for the model. The filter box is not
// touched, so after a start file or a drop has forced "*.*" it can show another entry than the one
// in force.
void TfrmResBrow::SetDirMask(const QString& masks) {
    dirMask_ = masks;
    dirModel_->setNameFilters(ModelMasks(masks));
}

// Selecting also opens: setCurrentIndex sends currentChanged, whose slot calls OpenFile before
// this returns. The result is false when the path does not exist, the mask hides the file or the
// model has no index for it, and the callers then widen the mask.
bool TfrmResBrow::SelectInDirTree(const QString& path) {
    QString clean = QFileInfo(path).absoluteFilePath();
    QFileInfo info(clean);
    if (!info.exists()) return false;
    // Folders are not tested, as the masks apply to files alone.
    if (info.isFile() && !MaskShows(dirMask_, info.fileName())) return false;
    QModelIndex index = dirModel_->index(clean);
    if (!index.isValid()) return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) dirTree_->expand(up);
    dirTree_->setCurrentIndex(index);
    dirTree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Starts the few seconds in which the tree follows the selection while the model is still
    // reading folders.
    scrollPending_ = true;
    scrollSince_.start();
    return dirTree_->currentIndex() == index;
}

void TfrmResBrow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Without acceptance here Qt sends no drop. One address that is not a local file turns down
    // the whole drag; several local files are let through, and DropFiles answers them with a
    // message.
    if (!data->hasUrls()) return;
    // Only files of this machine can be opened.
    for (const QUrl& url : data->urls())
        if (!url.isLocalFile()) return;
    event->acceptProposedAction();
}

void TfrmResBrow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    DropFiles(paths);
}

// Takes exactly one path: more are refused with a message and none is ignored.
void TfrmResBrow::DropFiles(const QStringList& paths) {
    if (paths.size() > 1) {
        Tell(this, PromptKind::Information, QString::fromLatin1(kOneFileOnly));
        return;
    }
    if (paths.isEmpty()) return;
    WaitCursor wait;
    // Opened first, as the mask may hide the file from the tree; selecting it afterwards finds the
    // path already open.
    OpenFile(paths.front());
    if (!SelectInDirTree(paths.front())) {
        // The mask hides the file: the tree shows every file from now on.
        SetDirMask(QStringLiteral("*.*"));
        SelectInDirTree(paths.front());
    }
}

// ---------------------------------------------------------------------------
// Opening a file

void TfrmResBrow::OpenFile(const QString& path) {
    // Goes from the cheap refusals to the real work: a running save, a folder, a thing that is no
    // regular file, the file already on show. During a save only the latest path is kept, so a
    // second pick replaces the first.
    if (saving_) {
        // The image stays until the running save has ended.
        openAfterSave_ = path;
        return;
    }
    std::string p = path.toStdString();
    struct stat st {};
    bool exists = ::stat(p.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return;  // a folder: the view keeps the last file
    // Pipes, devices and the kernel's pseudo files are no files to browse:
    // reading them would block or never end.
    if (!exists || !S_ISREG(st.st_mode) || InKernelFileSystem(p)) {
        ClearView();
        image_.reset();
        // Forgotten, so that picking the file shown last opens it anew instead of stopping at the
        // comparison below.
        openedFile_.clear();
        ShowInfo(QString());
        return;
    }
    // The tree's two signals, FormShow and DropFiles can ask twice for one path. As the path is
    // noted before the image is built, a file that failed to open stops here too and brings no
    // second error box.
    if (path == openedFile_) return;
    setWindowTitle(path);
    update();
    openedFile_ = path;
    // The list, the tree and the viewers let go of the old image before it
    // is freed, whatever becomes of the new one.
    ClearView();
    image_.reset();
    WaitCursor wait;
    try {
        // If the constructor throws, image_ stays null from the reset above, and the path stays
        // noted as opened.
        image_ = std::make_unique<tExeImage>(p, PreferredLangId(Settings().ResLang));
    } catch (const std::exception& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
        ShowInfo(QString::fromLatin1(kUnknownFormat));
        return;
    }
    // An unknown header is a status and not an exception: the image is kept, but no tree is built
    // from it.
    if (image_->Status == StatusUnknownHeader)
        ShowInfo(QString::fromLatin1(kUnknownFormat));
    else
        BuildTree();
}

// Clearing can move the current node about while the nodes go. The flag makes TreeChanged ignore
// that, or it would show items of an image on its way out.
void TfrmResBrow::ClearTree() {
    clearingTree_ = true;
    treeView_->clear();
    clearingTree_ = false;
}

// Empties whatever may point into the image, and has to run while the image is still alive:
// removing rows can change the selection and send ListChanged, which reads the selected item.
void TfrmResBrow::ClearView() {
    ClearTree();
    listModel_->removeRows(0, listModel_->rowCount());
    hexViewer_->Clear();
    strViewer_->clear();
    lvFileInfo_->clear();
    img1_->clear();
    img1_->hide();
    lbFormat_->clear();
    pnMedTop_->hide();
    CloseMedia();
    DeleteTempFiles();
    for (QLabel* panel : panel_) panel->clear();
    Action("sbtFindImg")->setEnabled(false);
    SetSaveEnabled(false);
}

void TfrmResBrow::BuildTree() {
    listModel_->removeRows(0, listModel_->rowCount());
    treeView_->clearSelection();
    ClearTree();
    if (!image_) return;
    try {
        // The inner handler saves the part that was read and passes the exception on; the outer
        // one gives the warning. That way the user is warned once, also when AddTreeLevel itself
        // throws on the way.
        try {
            image_->GetResources();
        } catch (const std::exception&) {
            // The model keeps what it read before the damage (and the
            // headers); that part is shown after the warning.
            if (image_->ResourceList) AddTreeLevel(nullptr, nullptr);
            throw;
        }
        AddTreeLevel(nullptr, nullptr);
    } catch (const std::exception&) {
        Tell(this, PromptKind::Warning, QString::fromLatin1(kDamaged));
        // After damage no node is selected for the user, and the title stays the bare path
        // OpenFile set.
        return;
    }
    if (image_->Status == StatusNoFile) {
        ShowInfo(QString::fromLatin1(kNoResources));
        return;
    }
    setWindowTitle(QStringLiteral("Browsing %1 (%2)").arg(openedFile_, QString::fromLatin1(ImageKindName(image_->Kind))));
    treeView_->setFocus();
    // A current node is what fills the pages, by way of TreeChanged. An image without items leaves
    // the tree empty and selects nothing.
    if (treeView_->topLevelItemCount() > 0) treeView_->setCurrentItem(treeView_->topLevelItem(0));
}

// Adds one list and, by calling itself, the lists below it. A null owner stands for the image's
// top list and a null parent for the root of the tree, so the first call needs an image whose
// ResourceList exists.
void TfrmResBrow::AddTreeLevel(tExeObjItem* owner, QTreeWidgetItem* parent) {
    tExeObjList* list = owner ? owner->GetList() : image_->ResourceList.get();
    for (tExeObjItem* item : list->GetItems()) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeView_);
        node->setText(0, Q(item->GetName()));
        node->setData(0, kItemRole, DataOf(item));
        if (item->IsList()) {
            node->setIcon(0, ItemIcon(0));
            AddTreeLevel(item, node);
            // Known only after the level below is built: a list with children gets the closed
            // folder, an empty one keeps icon 0.
            if (node->childCount() > 0) node->setIcon(0, ItemIcon(kIconFolderClosed));
        } else {
            node->setIcon(0, ItemIcon(ItemIconIndex(*item)));
        }
    }
}

// ---------------------------------------------------------------------------
// Selections

tExeObjItem* TfrmResBrow::SelectedTreeItem() const {
    QTreeWidgetItem* node = treeView_->currentItem();
    return node ? ItemOf(node->data(0, kItemRole)) : nullptr;
}

tExeObjItem* TfrmResBrow::SelectedListItem() const {
    QModelIndexList rows = listSelection_->selectedRows();
    if (rows.isEmpty()) return nullptr;
    return ItemOf(listModel_->item(rows.front().row())->data(kItemRole));
}

bool TfrmResBrow::SaveableTreeItem() const { return IsSaveable(SelectedTreeItem()); }

tExeObjItem* TfrmResBrow::ItemToSave() const {
    // The tree comes first. When its node is a list, which is not saveable, the row selected in
    // the list view is tried instead; with neither the result is null.
    if (SaveableTreeItem()) return SelectedTreeItem();
    tExeObjItem* row = SelectedListItem();
    return IsSaveable(row) ? row : nullptr;
}

void TfrmResBrow::SetSaveEnabled(bool enabled) {
    if (QAction* save = Action("sbtSave")) save->setEnabled(enabled);
    if (saveTV_) saveTV_->setEnabled(enabled);
    if (saveList_) saveList_->setEnabled(enabled);
}

// The menus are shared by tree and list, so they go by ItemToSave, the same choice SaveItem makes,
// and not by one of the two selections.
void TfrmResBrow::UpdateSaveFromMenus() { SetSaveEnabled(ItemToSave() != nullptr); }

void TfrmResBrow::TreeChanged() {
    if (clearingTree_) return;
    // Shown before the save state is set: refilling the list can send ListChanged, which sets that
    // state by the list's row. The tree's item has the last word this way.
    ShowSelection();
    if (!clearingTree_) SetSaveEnabled(SaveableTreeItem());
}

void TfrmResBrow::ListChanged() {
    DeleteTempFiles();
    tExeObjItem* item = SelectedListItem();
    SetSaveEnabled(IsSaveable(item));
    // Also leaves when no row is selected, as null is no resource. The status panels and the dump
    // then stay as they were.
    if (!IsResource(item)) return;
    try {
        if (item->IsList()) return;
        panel_[0]->clear();
        panel_[1]->setText(QStringLiteral(" Offset: %1  Size: %2").arg(Hex(item->GetOffset()), Hex(item->GetSize())));
        // The page is not turned: the list stays in front, and the row's bytes wait on the "Hex
        // view" tab.
        ShowHexDump(*item);
    } catch (const std::exception& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
}

bool TfrmResBrow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == reportView_ || watched == iconView_)) {
        // The list takes the focus with its first row chosen.
        if (listModel_->rowCount() > 1 && !listSelection_->hasSelection()) {
            QModelIndex first = listModel_->index(0, 0);
            // The whole row is selected, since SelectedListItem looks for fully selected rows. A
            // list of a single row is left unselected by the test above.
            listSelection_->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    if (event->type() == QEvent::Resize && watched == pnMedTop_) {
        // The player's right edge sits in the middle of the bar, the clip's
        // format to its right.
        int w = pnMedTop_->width();
        // In a bar 600 wide a player 90 wide goes to x = 210 and ends at 300; the text starts at
        // 308 and is 292 wide. In a bar narrower than twice the player, x stops at 0.
        mPlayer_->move(std::max(0, w / 2 - mPlayer_->width()), 1);
        lbFormat_->setGeometry(w / 2 + 8, 0, std::max(0, w / 2 - 8), kPlayerBarHeight);
    }
    // The events are only watched: the base returns false, so the views and the bar still get
    // them.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Pages

void TfrmResBrow::ShowPage(Page page) {
    if (page != currentPage_) {
        // The current tab goes last, so the widget never passes through a
        // page that is about to be hidden.
        pcViewer_->setTabVisible(int(page), true);
        pcViewer_->setCurrentIndex(int(page));
        for (int i = 0; i < 6; ++i)
            if (i != int(page)) pcViewer_->setTabVisible(i, false);
        currentPage_ = page;
    }
    bool hex = !(page == Page::Information && !label1_->text().isEmpty());
    pcViewer_->setTabVisible(int(Page::HexView), hex || page == Page::HexView);
    // Needed even when the page is the same as before: the user may have turned to the "Hex view"
    // tab, which leaves currentPage_ alone.
    pcViewer_->setCurrentIndex(int(page));
    // Called by hand, because the tab widget sends no signal when its current tab stays the same.
    PageChanged();
}

void TfrmResBrow::ShowInfo(const QString& text) {
    ShowPage(Page::Information);
    label1_->setText(text);
}

QString TfrmResBrow::InfoText() const { return label1_->text(); }

// The panel is 0 or 1; the index is not checked.
QString TfrmResBrow::StatusText(int panel) const { return panel_[panel]->text(); }

void TfrmResBrow::PageChanged() {
    int active = pcViewer_->currentIndex();
    // These two pages hold selectable text, so "select all" is offered there alone.
    bool text = active == int(Page::HexView) || active == int(Page::Strings);
    if (QAction* all = Action("sbtSelAll")) all->setEnabled(text);
    UpdateCopy();
}

void TfrmResBrow::UpdateCopy() {
    QAction* copy = Action("sbtCopy");
    if (!copy) return;
    // The Strings page and the hex view each keep a selection of their own, so the tab in front
    // decides, and not currentPage_, which knows nothing of a tab the user picked.
    int active = pcViewer_->currentIndex();
    if (active == int(Page::Strings))
        copy->setEnabled(strViewer_->textCursor().hasSelection());
    else if (active == int(Page::HexView))
        copy->setEnabled(hexViewer_->HasSelection());
    else
        copy->setEnabled(false);
}

void TfrmResBrow::SelectAll() {
    int active = pcViewer_->currentIndex();
    if (active == int(Page::HexView)) {
        hexViewer_->SelectAll();
    } else if (active == int(Page::Strings)) {
        strViewer_->selectAll();
    } else {
        return;
    }
    Action("sbtCopy")->setEnabled(true);
}

void TfrmResBrow::Copy() {
    int active = pcViewer_->currentIndex();
    if (active == int(Page::HexView)) hexViewer_->Copy();
    if (active == int(Page::Strings)) strViewer_->copy();
}

void TfrmResBrow::SetListStyle(ListStyle style) {
    listStyle_ = style;
    // In the order of the ListStyle values, which index it: large icons, small icons, list,
    // report.
    const char* names[] = {"SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5"};
    Action(names[int(style)])->setChecked(true);
    // The report has a view of its own; the other three styles are settings of the one icon view.
    if (style == ListStyle::Report) {
        listStack_->setCurrentWidget(reportView_);
        return;
    }
    // QListView adapts properties that are still unset to its view mode, so the mode comes first
    // and the rest is then set outright.
    iconView_->setViewMode(style == ListStyle::LargeIcons ? QListView::IconMode : QListView::ListMode);
    iconView_->setIconSize(style == ListStyle::LargeIcons ? QSize(32, 32) : QSize(16, 16));
    // With wrapping on, the list style fills columns from top to bottom, while both icon styles
    // fill rows from left to right.
    iconView_->setFlow(style == ListStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
    iconView_->setWrapping(true);
    iconView_->setMovement(QListView::Static);
    iconView_->setResizeMode(QListView::Adjust);
    // Large icons get cells of 96 by 64, which lines up captions of unequal length; an empty size
    // switches the grid off.
    iconView_->setGridSize(style == ListStyle::LargeIcons ? QSize(96, 64) : QSize());
    listStack_->setCurrentWidget(iconView_);
}

void TfrmResBrow::DeleteTempFiles() { DeleteTempFile(aviTempFile_); }

// ---------------------------------------------------------------------------
// Showing an item

void TfrmResBrow::ShowSelection() {
    // First takes away what the last item left: its sound or clip, its picture and its temporary
    // file. This happens before the null test, so losing the selection clears them too.
    lbFormat_->clear();
    CloseMedia();
    mPlayer_->hide();
    pnMedTop_->hide();
    DeleteTempFiles();
    img1_->clear();
    img1_->hide();
    Action("sbtFindImg")->setEnabled(false);
    tExeObjItem* item = SelectedTreeItem();
    if (!item) return;
    bool resource = IsResource(item);
    // Stays None when ChooseViewer itself throws, so ShownKindOf below has a defined value to work
    // with.
    ViewerKind kind = ViewerKind::None;
    try {
        kind = ChooseViewer(*item);
        if (kind == ViewerKind::List)
            FillList(*item);
        else
            ShowContent(*item, kind);
    } catch (const std::exception& e) {
        // The pages stay as far as they were filled.
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    shownKind_ = ShownKindOf(kind, resource, shownKind_);
    // A handler of its own, so that an item whose viewer failed still gets its offset, its size
    // and its dump. It runs after the viewer, because for a list the object count is read from the
    // rows FillList has just made.
    try {
        ShowStatus(*item);
    } catch (const std::exception& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
}

void TfrmResBrow::FillList(tExeObjItem& list) {
    listModel_->removeRows(0, listModel_->rowCount());
    for (tExeObjItem* child : list.GetList()->GetItems()) {
        ListRow row = ListRowOf(*child);
        int icon = ItemIconIndex(*child);
        // The same rule as in the tree: a list with contents shows a closed folder, an empty one
        // icon 0.
        if (child->IsList()) icon = child->GetList()->Count() > 0 ? kIconFolderClosed : 0;
        auto* name = new QStandardItem(ItemIcon(icon), Q(row.Caption));
        // Only the first column carries the pointer, and SelectedListItem reads it there.
        name->setData(DataOf(child), kItemRole);
        listModel_->appendRow({name, new QStandardItem(Q(row.Offset)), new QStandardItem(Q(row.Size))});
    }
    ShowPage(Page::Browser);
}

void TfrmResBrow::ShowContent(tExeObjItem& item, ViewerKind kind) {
    const TimestampFormat timestamp = LocalTimestamp;
    switch (kind) {
    case ViewerKind::Bitmap:
    case ViewerKind::Icon:
    case ViewerKind::Cursor:
    case ViewerKind::Jpeg: {
        // Read before anything is shown: if this throws, the page in front stays and ShowSelection
        // reports the error.
        ItemContent c = ReadItemContent(item, kind, timestamp);
        img1_->setPixmap(QPixmap::fromImage(ImageOfPixmap(c.Picture)));
        img1_->show();
        ShowPage(Page::Multimedia);
        break;
    }
    case ViewerKind::Menu:
    case ViewerKind::StringTable:
    case ViewerKind::Form: {
        ItemContent c = ReadItemContent(item, kind, timestamp);
        QStringList lines;
        for (const std::string& l : c.Lines) lines << Q(l);
        strViewer_->setPlainText(lines.join(QLatin1Char('\n')));
        // Puts a long text back to its first line.
        strViewer_->moveCursor(QTextCursor::Start);
        ShowPage(Page::Strings);
        if (kind == ViewerKind::Form) {
            // Enabled once the form's text is on the page, because FindEmbeddedImages works from
            // that text and not from the item.
            Action("sbtFindImg")->setEnabled(true);
            TfrmInfoDFM notice(this);
            // Comes last: the notice holds this call until it is dismissed, and the form is
            // already on its page behind it.
            notice.Run();
        }
        break;
    }
    case ViewerKind::Version: {
        ItemContent c = ReadItemContent(item, kind, timestamp);
        // A file without version information leaves the page as it is.
        if (c.Rows.empty()) break;
        ShowPage(Page::FileInfo);
        std::vector<QStringList> rows;
        for (const ViewRow& r : c.Rows) rows.push_back({Q(r.Caption), Q(r.Value)});
        // The second column takes what the first leaves: 380 in a page 500 wide, and 60 at the
        // least. The page is shown first, so the width read is that of the page in view.
        FillFileInfo({{"Version property", 110}, {"Value", std::max(60, lvFileInfo_->width() - 120)}}, rows);
        break;
    }
    case ViewerKind::Header: {
        ShowPage(Page::FileInfo);
        std::vector<QStringList> rows;
        for (const ViewRow& r : ReadItemContent(item, kind, timestamp).Rows) rows.push_back({Q(r.Caption), Q(r.Value)});
        FillFileInfo({{"Property", 180}, {"Value", 320}}, rows);
        break;
    }
    case ViewerKind::Sections: {
        ShowPage(Page::FileInfo);
        std::vector<QStringList> rows;
        for (const auto& section : ReadItemContent(item, kind, timestamp).Sections) {
            // One table row for each section, with cells in the order in which they come; they
            // have to match kSectionColumns.
            rows.emplace_back();
            for (const std::string& cell : section) rows.back() << Q(cell);
        }
        std::vector<std::pair<const char*, int>> columns;
        for (const char* h : kSectionColumns) columns.emplace_back(h, 70);
        FillFileInfo(columns, rows);
        break;
    }
    case ViewerKind::None:
        // Another item of "EXE Objects": the page keeps its table.
        ShowPage(Page::FileInfo);
        break;
    case ViewerKind::Dialog: ShowDialogPreview(item); break;
    case ViewerKind::Avi: ShowClip(item); break;
    case ViewerKind::Hex:
        // Only the button is dealt with here. The bytes reach the hex view a little later, when
        // ShowSelection calls ShowStatus.
        ShowSoundButton(item);
        ShowPage(Page::HexView);
        break;
    // ShowSelection sends lists to FillList, so nothing is left to do for them here.
    case ViewerKind::List: break;
    }
}

void TfrmResBrow::FillFileInfo(const std::vector<std::pair<const char*, int>>& columns,
                               const std::vector<QStringList>& rows) {
    // One update for the whole table.
    lvFileInfo_->setUpdatesEnabled(false);
    // The old rows go before the column count changes, so none of them is fitted to the new table.
    lvFileInfo_->clear();
    lvFileInfo_->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const auto& [title, width] : columns) headers << QString::fromLatin1(title);
    lvFileInfo_->setHeaderLabels(headers);
    for (std::size_t i = 0; i < columns.size(); ++i) lvFileInfo_->setColumnWidth(static_cast<int>(i), columns[i].second);
    // Made with the view as parent, a row belongs to it; the next clear deletes it.
    for (const QStringList& row : rows) new QTreeWidgetItem(lvFileInfo_, row);
    lvFileInfo_->setUpdatesEnabled(true);
}

void TfrmResBrow::ShowDialogPreview(tExeObjItem& item) {
    // Blanks the page first, so the text of an earlier item does not stand beside the new preview.
    ShowInfo(QString());
    // The cast is unchecked: ChooseViewer may give the Dialog kind to resources only.
    auto& resource = static_cast<tResourceItem&>(item);
    DialogHost::Preview preview = DialogHost::Show(openedFile_.toStdString(), resource.ResourceLookupName(),
                                                   PreferredLangId(Settings().ResLang));
    if (!preview.Info.empty()) ShowInfo(Q(preview.Info));
}

void TfrmResBrow::ShowClip(tExeObjItem& item) {
    std::vector<std::uint8_t> bytes = item.FileImage();
    // The member has the name before the file is written, so DeleteTempFiles knows of it even if
    // the write fails. The write in turn comes before Open, to which the bytes are moved.
    aviTempFile_ = MakeTempFileName("AVI");
    WriteTempFile(aviTempFile_, bytes.data(), bytes.size());
    ShowPage(Page::Multimedia);
    mPlayer_->show();
    pnMedTop_->show();
    // A clip that cannot be opened is an error for the error box; the bar
    // stays as far as it was filled.
    player_->Open(MediaBytes::Own(std::move(bytes)));
    display_->show();
    player_->Play();
    lbFormat_->setText(QStringLiteral("%1 Frames").arg(player_->FrameCount()));
}

void TfrmResBrow::ShowSoundButton(tExeObjItem& item) {
    // WAVE, MIDI and MP3 resources get a play/stop button above the dump;
    // other data (and sounds that do not decode) only the dump.
    std::vector<std::uint8_t> bytes = item.FileImage();
    // Tested while the bytes are still here; the next line gives them away. On a return the button
    // stays hidden, as CloseMedia left it.
    if (!IsSoundKind(MediaKindOf(ByteView(bytes.data(), bytes.size())))) return;
    if (soundButton_->SetSound(MediaBytes::Own(std::move(bytes)))) soundButton_->show();
}

void TfrmResBrow::CloseMedia() {
    // Runs at each selection and before an image goes, so that neither a clip nor a sound plays on
    // for an item no longer shown.
    player_->Close();
    display_->hide();
    soundButton_->Clear();
    soundButton_->hide();
}

void TfrmResBrow::ShowStatus(tExeObjItem& item) {
    if (item.IsList()) {
        // The count is that of the rows in the list, so FillList has to have run for this item.
        panel_[0]->setText(QStringLiteral(" %1 object(s)").arg(listModel_->rowCount()));
        panel_[1]->setText(QStringLiteral(" Offset: %1").arg(Hex(item.GetOffset())));
        return;
    }
    panel_[0]->clear();
    // Both numbers are hexadecimal: an offset of 4096 and a size of 255 read "1000" and "FF".
    panel_[1]->setText(QStringLiteral(" Offset: %1  Size: %2").arg(Hex(item.GetOffset()), Hex(item.GetSize())));
    ShowHexDump(item);
}

void TfrmResBrow::ShowHexDump(tExeObjItem& item) {
    WaitCursor wait;
    // The view lets go of the last item's bytes before the new ones are fetched, so it keeps
    // nothing old if that fails.
    hexViewer_->Clear();
    // The view borrows the image's mapping where it can: the tree, the list
    // and the viewers are emptied before the image goes.
    std::vector<std::uint8_t> storage;
    ByteView bytes = FileImageOf(item, storage);
    // Bytes that lie in the local storage have to move into the view, or it would point at freed
    // memory after this call. Others belong to the image and are only looked at. The empty test
    // matters because an empty vector may have a null address, as may an empty view.
    if (bytes.Data() == storage.data() && !storage.empty())
        hexViewer_->SetData(std::move(storage));
    else
        hexViewer_->SetView(bytes);
}

// ---------------------------------------------------------------------------
// Toolbar commands

void TfrmResBrow::FindEmbeddedImages() {
    if (!Action("sbtFindImg")->isEnabled()) return;
    GrabStats stats;
    {
        // The inner block ends before the result is told, so the message box does not come up
        // under a wait cursor.
        WaitCursor wait;
        std::vector<std::string> lines;
        // The lines are taken back from the Strings page, where ShowContent put the form's text.
        for (const QString& l : strViewer_->toPlainText().split(QLatin1Char('\n'))) lines.push_back(l.toStdString());
        FormImagesHost host(this);
        ExtractFormImages(lines, Action("sbtJPG")->isChecked(), std::string(), Settings(), stats, host);
    }
    // The counters start anew at each call, so the sum is about this form alone.
    if (stats.BitmapsSaved + stats.IconsSaved != 0)
        Tell(this, PromptKind::Information,
             QStringLiteral("A total of %1 Bitmaps and %2 Icons has been found and saved to the appropriate directories.")
                 .arg(stats.BitmapsSaved)
                 .arg(stats.IconsSaved));
    else
        Tell(this, PromptKind::Error, QStringLiteral("No images found in this form."));
}

// ---------------------------------------------------------------------------
// Saving

namespace {

// The save command's questions and messages as message boxes, a clip
// export's progress in `lbFormat` and in a window-modal progress dialog:
// until the export ends, no click reaches the browser or the main window.
class BrowserSaveHost : public SaveHost {
public:
    // Keeps references to the display and the stop flag, so both have to outlive the host.
    // SaveItem passes its own members, and a closeEvent during the export changes the very flag
    // that FrameProgress reads.
    BrowserSaveHost(QWidget* window, QLabel* status, const ClipDisplay& display, const bool& stop)
        : window_(window), status_(status), display_(display), stop_(stop) {}

    bool Confirm(const std::string& text) override { return AskYesNo(window_, Q(text)); }
    void ShowMessage(MessageKind kind, const std::string& text) override { Tell(window_, PromptKindOf(kind), Q(text)); }
    bool FrameProgress(int index, int files, const std::string& status) override {
        status_->setText(Q(status));
        // Events run only once the progress window shows; the bar says
        // which file is being written from the first one on.
        status_->repaint();
        // Made at the first frame, so a save that writes no frames has no dialog.
        if (!progress_) {
            progress_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, files, window_);
            progress_->setObjectName(QStringLiteral("SaveProgress"));
            progress_->setWindowTitle(QStringLiteral("Saving frames"));
            progress_->setWindowModality(Qt::WindowModal);
            // Without these two the dialog would hide and reset itself on reaching its last value,
            // while the export may still be at work.
            progress_->setAutoClose(false);
            progress_->setAutoReset(false);
            // Short exports end before the dialog would appear.
            progress_->setMinimumDuration(kProgressDelayMs);
        }
        progress_->setLabelText(Q(status));
        // For a modal dialog setValue also lets events run. That is how the cancel button, and a
        // close request for the browser, can get through during an export.
        progress_->setValue(index);
        // False ends the export: either the window wants to close or the user has cancelled.
        return !stop_ && !progress_->wasCanceled();
    }
    // The frame as the player's panel shows it, at the panel's size.
    Pixmap FramePicture(const Pixmap& frame) override {
        QSize size = display_.size();
        // A panel with no area has nothing to render at, so the frame is passed on as it is.
        if (size.isEmpty()) return frame;
        return ToPixmap(display_.Render(size, ImageOfPixmap(frame)));
    }

private:
    static constexpr int kProgressDelayMs = 500;
    QWidget* window_;
    QLabel* status_;
    const ClipDisplay& display_;
    const bool& stop_;
    std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace

QString TfrmResBrow::RunSaveDialog(const QString& proposedName) {
    bool hexTab = pcViewer_->currentIndex() == int(Page::HexView);
    SaveDialogSetup setup = SaveDialogFor(currentPage_, shownKind_, hexTab);
    // Built from pointer and length, since a string view need not end in a zero.
    QStringList parts = QString::fromLatin1(setup.Filter.data(), qsizetype(setup.Filter.size())).split(QLatin1Char('|'));
    QStringList filters;
    // Only the captions go to Qt, which reads the masks from their brackets; the mask parts of the
    // pairs are skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The save asks once about the files it will really write, which for a
    // clip are other names than the one accepted here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    dialog.setDirectory(Q(ProgramFolder()));
    dialog.setNameFilters(filters);
    // Entries count from 1, and a default of 0 means the one used last. That one may come from a
    // page with more entries: 4 on a page with two falls back to 1. The setup has to give at least
    // one entry, as the list is read without a check.
    int entry = setup.DefaultEntry > 0 ? setup.DefaultEntry : lastSaveEntry_;
    if (entry < 1 || entry > filters.size()) entry = 1;
    dialog.selectNameFilter(filters[entry - 1]);
    // A name typed without an extension gets the chosen entry's, as the
    // system's dialog does; the page's default extension where it has none.
    QString defaultExt = QString::fromLatin1(setup.DefaultExtension.data(), qsizetype(setup.DefaultExtension.size()));
    // Holds the default extension by value, as it is copied into the connection below.
    auto suffixFor = [defaultExt](const QString& filter) {
        QString suffix = SuffixOfFilter(filter);
        return suffix.isEmpty() ? defaultExt : suffix;
    };
    dialog.setDefaultSuffix(suffixFor(filters[entry - 1]));
    // The suffix set above fits the first entry only; this keeps it in step when the user picks
    // another.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, suffixFor](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
    dialog.selectFile(proposedName);
    AddSavePreview(dialog);
    QString path;
    // A handler stands in for the modal loop: it gets the finished dialog and returns the path,
    // empty for a cancelled save.
    if (saveDialogHandler_) {
        path = saveDialogHandler_(dialog);
    } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        path = dialog.selectedFiles().front();
    }
    // A cancelled dialog leaves the remembered entry alone. A filter that is not found gives index
    // -1, so 0, which is raised to 1.
    if (!path.isEmpty()) lastSaveEntry_ = std::max<int>(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return path;
}

void TfrmResBrow::SaveItem() {
    // Events run during a clip export, so the command could come a second time; one save at a time
    // is let through.
    if (saving_) return;
    tExeObjItem* item = ItemToSave();
    if (!item) {
        Tell(this, PromptKind::Error, QString::fromLatin1(kNothingToSave));
        return;
    }
    // The proposed name is the tree node's caption (a group's when the item
    // is a row of its list), made one harmless file name.
    QTreeWidgetItem* node = treeView_->currentItem();
    QString proposed = node ? Q(SafeFileName(node->text(0).toStdString())) : QString();
    QString path = RunSaveDialog(proposed);
    if (path.isEmpty()) return;
    // From here on OpenFile only notes its path and closeEvent only asks for a stop, which keeps
    // the image, and item with it, alive during the save. It is set after the dialog, so a
    // cancelled save leaves no trace.
    saving_ = true;
    // Cleared for each save, or a stop asked of an earlier one would end this one at its first
    // frame.
    stopSaving_ = false;
    SetSaveEnabled(false);
    // What the bar said before a clip export wrote its progress there.
    const QString format = lbFormat_->text();
    try {
        BrowserSaveHost host(this, lbFormat_, *display_, stopSaving_);
        SaveResult result = SaveItemAs(*item, {currentPage_, shownKind_, path.toStdString(), LocalTimestamp}, host);
        // A negative frame count leaves the label as it is.
        if (result.Frames >= 0) lbFormat_->setText(QStringLiteral("%1 Frames").arg(result.Frames));
    } catch (const std::exception& e) {
        // The export may have left its progress in the label, so a failure puts the earlier text
        // back.
        lbFormat_->setText(format);
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    // Reached after a reported failure as well. Were it skipped, each later open and close would
    // be put off for good.
    saving_ = false;
    UpdateSaveFromMenus();
    // A wish to close goes before a file waiting to be opened.
    if (closeAfterSave_) {
        closeAfterSave_ = false;
        // Posted rather than called, so the window closes only after this method has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    } else if (!openAfterSave_.isEmpty()) {
        // Empties the member as it is read, so the same path is not opened again after the next
        // save.
        QString next = std::exchange(openAfterSave_, QString());
        QTimer::singleShot(0, this, [this, next] { OpenFile(next); });
    }
}

}  // namespace trovex
