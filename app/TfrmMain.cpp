/*
 * Builds the main window around an MDI client area and runs its commands. The actions are created
 * first under fixed names, and the menus, toolbars and state updates find them again by those
 * names. Commands that open a job window go through StartJob, which closes the old job windows,
 * puts in the new one and runs a scan or newsgroup session inside its own call, while jobRunning_
 * keeps a second one from starting. The settings record carries the pending folder, the file and
 * the stop flag between this window and the job. Closing the window during a job sets that flag
 * and is repeated once the job has returned.
 */
#include "TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <utility>

#include "AboutBox.h"
#include "TfrmCfgRes.h"
#include "TfrmGrab.h"
#include "UpdateWindowHost.h"
#include "WindowFactory.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "update/Check4Updates.h"
#include "update/TWebFileInfo.h"
#include "widgets/Art.h"
#include "widgets/HelpBook.h"
#include "widgets/Prompt.h"

namespace trovex {

namespace {

constexpr char kStopHint[] = "stop the current scanning process";
constexpr char kStatusWelcome[] =
    "Welcome! Here you can find context sensitive help to most of the options Trovex provides.";
constexpr char kCrashAdvice[] =
    "It seems as if your last directory/disk scan has resulted in an irregular program termination, which is "
    "often caused by damaged or incompatible files (not following the Windows file format specifications), "
    "memory corruption, not enough disk space in Windows' Temp directory or the Windows swap file filling up "
    "your harddisk.\n\nHere is what you can do to avoid such problems at your next \"scan\":\n- enable creation "
    "of a logfile and use it to find out which file the Trovex tried to analyze during the last session\n- try "
    "another scan and find out if it is the same file on which the error occured\n- if yes: exclude this file "
    "from being scanned in the options window\n- if not: try disabling detection of certain file types (e.g., "
    "just scan for icons)\n- just scan certain directories instead of complete disks\n- try disabling certain "
    "or all conversion features";
constexpr char kCrashReport[] =
    "If the problem stays, please tell us about it: write to support@trovex.example.org with a detailed "
    "description of what you did, your settings and the last lines of the log file.";

// The toolbar's state as the settings file keeps it.
constexpr char kToolbarStateKey[] = "State";

// Holds the date format in a function-local static, so it is constructed on first use, whichever
// caller comes first. An empty string means that no format has been worked out yet.
QString& ShortDateFormatStore() {
    static QString format;
    return format;
}

}  // namespace

// Replaces the first two-digit year by a four-digit one: "M/d/yy" becomes "M/d/yyyy". A format
// with no "yy", or one that already has "yyyy" such as "dd.MM.yyyy", comes back unchanged; without
// the second test "yyyy" would grow to six letters.
QString WidenShortYear(const QString& format) {
    if (!format.contains(QStringLiteral("yy")) || format.contains(QStringLiteral("yyyy"))) return format;
    QString out = format;
    out.replace(out.indexOf(QStringLiteral("yy")), 2, QStringLiteral("yyyy"));
    return out;
}

// Fills the store on the first call, so the format is available even before a main window exists.
// Later calls return the stored text and do not follow a change of locale by themselves.
QString ProgramShortDateFormat() {
    if (ShortDateFormatStore().isEmpty())
        ShortDateFormatStore() = WidenShortYear(QLocale().dateFormat(QLocale::ShortFormat));
    return ShortDateFormatStore();
}

// The order of the steps matters. Menus and toolbars look up actions that CreateActions has made,
// LoadLayout restores toolbars that must already exist, and UpdateActionStates needs the client
// area as well as the stop button.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), webInfo_(std::make_unique<TWebFileInfo>()) {
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("Trovex"));
    setWindowIcon(AppIcon());
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setMinimumSize(602, 460);
    resize(800, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect avail = screen->availableGeometry();
        // Aims at 900 x 660, leaves 40 pixels of the screen free and never goes below the minimum
        // size. An available area of 800 x 600 gives 760 x 560; one of 1920 x 1040 gives the full
        // 900 x 660.
        resize(std::max(602, std::min(900, avail.width() - 40)), std::max(460, std::min(660, avail.height() - 40)));
        move(avail.center() - rect().center());
    }

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("ClientArea"));
    // The tile repeats across the whole client area as the window grows.
    mdi_->setBackground(QBrush(QPixmap::fromImage(BackgroundTile())));
    setCentralWidget(mdi_);
    // Sub-windows are also activated while StartJob is swapping toolbar actions and while the
    // window is closing. The flag keeps those activations from updating a half-changed toolbar.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        if (updatesAttached_) UpdateActionStates();
    });

    // Hint windows: pale yellow.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(0xf3, 0xf3, 0xa0));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);

    // Sets the format anew from the current locale, replacing whatever an earlier call of
    // ProgramShortDateFormat has stored.
    ShortDateFormatStore() = WidenShortYear(QLocale().dateFormat(QLocale::ShortFormat));

    CreateActions();
    CreateMenus();
    CreateToolbars();
    CreateStatusBar();

    bool loaded = true;
    try {
        LoadSettings();
    } catch (const std::exception& e) {
        // The window opens with what was done up to here.
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
        // Without loaded settings the crash check and the saved layout are skipped. The steps
        // after them still run, so the recent menu is then empty and disabled.
        loaded = false;
    }
    if (loaded) {
        CrashRecoveryCheck();
        LoadLayout();
    }
    RebuildRecentMenu();
    UpdateActionStates();
    QTimer::singleShot(1500, this, [this] {
        update();
        // Without a window manager no window is ever activated; the splash
        // must not stay for the whole run.
        emit Activated();
    });
}

// The base class destroys the child windows after this body has run; clearing the flag first turns
// the activation handler into a no-op.
TfrmMain::~TfrmMain() { updatesAttached_ = false; }

// Creates an action and registers it under `name`, the key by which Action() finds it. A null hint
// leaves the tool tip and status tip empty, an empty key sets no shortcut, and a negative glyph
// number sets no icon.
QAction* TfrmMain::MakeAction(const char* name, const char* caption, const char* hint, const QKeySequence& key,
                              int glyph) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromUtf8(name));
    if (hint) {
        a->setToolTip(QString::fromUtf8(hint));
        a->setStatusTip(QString::fromUtf8(hint));
    } else {
        a->setToolTip(QString());
    }
    if (!key.isEmpty()) a->setShortcut(key);
    if (glyph >= 0) a->setIcon(GlyphIcon(static_cast<Glyph>(glyph)));
    // A shortcut works only when its action belongs to a widget. Adding the action to the window
    // keeps the key alive even for commands whose menu entry is a separate copy.
    addAction(a);
    return a;
}

void TfrmMain::CreateActions() {
    // MakeAction takes the glyph as an int so that a negative number can stand for none; this
    // converts the enum value for it.
    auto g = [](Glyph glyph) { return static_cast<int>(glyph); };
    QAction* a;
    a = MakeAction("aScanAll", "&Global search in configured directories/drives",
                   "Scan defined directories and/or drives", QKeySequence(QStringLiteral("Ctrl+S")), g(Glyph::ScanAll));
    connect(a, &QAction::triggered, this, [this] { StartJob(Job::ScanAll); });
    a = MakeAction("aScanDir", "Scan single &directory", "scan a specific directory",
                   QKeySequence(QStringLiteral("Ctrl+D")), g(Glyph::ScanDir));
    connect(a, &QAction::triggered, this, [this] { StartJob(Job::ScanDir); });
    a = MakeAction("aScanFile", "Scan single &file", "scan a specific file", QKeySequence(QStringLiteral("Ctrl+F")),
                   g(Glyph::ScanFile));
    connect(a, &QAction::triggered, this, [this] { StartJob(Job::ScanFile); });
    a = MakeAction("aResBrow", "Browse a file's contents", "browse the \"hidden\" resources of a file..",
                   QKeySequence(), g(Glyph::ResBrow));
    connect(a, &QAction::triggered, this, [this] { StartJob(Job::ResBrow); });
    // A placeholder for the stop button at rest: it does nothing, so it is
    // disabled.
    MakeAction("aStop", "&stop processing", nullptr, QKeySequence(), g(Glyph::Stop))->setEnabled(false);
    a = MakeAction("aScanNG", "Scan specified Internet &Newsgroups",
                   "scans defined Internet Newsgroups for images, sounds,..", QKeySequence(QStringLiteral("Ctrl+N")),
                   g(Glyph::ScanNG));
    connect(a, &QAction::triggered, this, [this] { StartJob(Job::ScanNG); });
    a = MakeAction("aOrganizer", "Image &Organizer", "manage and organize your images",
                   QKeySequence(QStringLiteral("Ctrl+O")), g(Glyph::Organizer));
    connect(a, &QAction::triggered, this, [this] {
        bool accepted = false;
        // Two results come back: the return value tells whether an organizer could be run at all,
        // and `accepted` whether its outcome is to be kept. The folder is stored only when both
        // are true.
        if (!factory_ || !factory_->ExecOrganizer(this, accepted))
            NotInThisBuild(QStringLiteral("The image organizer"));
        else if (accepted)
            StoreLastDstDir();
    });
    a = MakeAction("aResConfig", "File scanning options ...", "set options for local file scannings", QKeySequence(),
                   g(Glyph::ResConfig));
    connect(a, &QAction::triggered, this, [this] {
        TfrmCfgRes options(this);
        options.exec();
    });
    a = MakeAction("aWebConfig", "Internet scanning options ...", "set options for Internet scannings",
                   QKeySequence(), g(Glyph::WebConfig));
    connect(a, &QAction::triggered, this, [this] {
        if (!factory_ || !factory_->ExecNewsOptions(this))
            NotInThisBuild(QStringLiteral("The Internet scanning options"));
    });
    a = MakeAction("aHelp", "Trovex &Help", "detailled help and information about this program..",
                   QKeySequence(Qt::Key_F1), g(Glyph::Help));
    connect(a, &QAction::triggered, this, [this] { OpenHelp(QString(), this); });
    a = MakeAction("aCheck4Updates", "&check for updates..", "check if newer versions are ready for download..",
                   QKeySequence(), g(Glyph::Updates));
    connect(a, &QAction::triggered, this, &TfrmMain::Check4Updates);
    a = MakeAction("aMailingList", "&subscribe to the Mailing-List..",
                   "get an email if there are important news (0-1 monthly)", QKeySequence(), g(Glyph::MailingList));
    // The project's page in the help book tells how to follow its news.
    connect(a, &QAction::triggered, this, [this] { OpenHelp(QStringLiteral("mailing-list"), this); });
    a = MakeAction("aAbout", "&About..", "Program information", QKeySequence(), g(Glyph::About));
    connect(a, &QAction::triggered, this, [this] {
        AboutBox about(this);
        about.exec();
    });
    a = MakeAction("aQuit", "&Quit", "close Trovex", QKeySequence(QStringLiteral("Alt+X")), g(Glyph::Quit));
    connect(a, &QAction::triggered, this, &QWidget::close);
}

// Returns null for an unknown name, and the callers here use the result without a test, so a name
// must match its MakeAction call exactly. The grab window's actions reuse some of these names;
// findChild returns the match closest to this window, which is its own action.
QAction* TfrmMain::Action(const char* name) const { return findChild<QAction*>(QString::fromUtf8(name)); }

// Finds a toolbar button by the name given in CreateToolbars. The button keeps that name when
// StartJob gives it another action, so the lookup does not depend on the action shown.
QToolButton* TfrmMain::Button(const char* name) const {
    return findChild<QToolButton*>(QString::fromUtf8(name));
}

void TfrmMain::CreateMenus() {
    // A menu entry of its own, so that its caption can differ from the
    // action's while everything else follows the action.
    auto mirror = [this](QMenu* menu, QAction* action, const QString& caption) {
        auto* item = menu->addAction(action->icon(), caption);
        item->setShortcut(action->shortcut());
        item->setShortcutContext(Qt::WidgetShortcut);  // the action itself owns the key
        item->setStatusTip(action->statusTip());
        item->setEnabled(action->isEnabled());
        // Icon, key and status tip are copied once, at creation. The enabled state is the property
        // kept in step afterwards, through this connection.
        connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
        connect(item, &QAction::triggered, action, &QAction::trigger);
    };
    QMenu* res = menuBar()->addMenu(QStringLiteral("&Resource scanning"));
    mirror(res, Action("aScanAll"), QStringLiteral("&Global search in configured local directories/drives"));
    mirror(res, Action("aScanDir"), QStringLiteral("Scan single &directory on local disk"));
    res->addAction(Action("aScanFile"));
    res->addAction(Action("aResBrow"));
    recentMenu_ = res->addMenu(GlyphIcon(Glyph::Recent), QStringLiteral("recent scans..."));
    recentMenu_->setObjectName(QStringLiteral("ResHist"));
    res->addSeparator();
    res->addAction(Action("aScanNG"));
    res->addSeparator();
    res->addAction(Action("aQuit"));
    QMenu* util = menuBar()->addMenu(QStringLiteral("&Utilities"));
    util->addAction(Action("aOrganizer"));
    util->addSeparator();
    util->addAction(Action("aResConfig"));
    util->addAction(Action("aWebConfig"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action("aHelp"));
    help->addSeparator();
    help->addAction(Action("aCheck4Updates"));
    help->addAction(Action("aMailingList"));
    help->addSeparator();
    help->addAction(Action("aAbout"));
}

void TfrmMain::CreateToolbars() {
    auto bar = [this](const QString& name) {
        auto* tb = addToolBar(name);
        // saveState and restoreState identify a toolbar by its object name, so a renamed bar would
        // no longer find its stored position.
        tb->setObjectName(name);
        tb->setMovable(true);
        tb->setIconSize(QSize(18, 18));
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tb->setContentsMargins(3, 3, 3, 3);
        // The wallpaper, unless the bar has been made black.
        if (tb->palette().color(QPalette::Window) != Qt::black) {
            // Two pixels of the wallpaper, one from the top row and one from row 32 of its 34,
            // become the ends of a vertical gradient that fits a bar of any height.
            QImage paper = ToolbarWallpaper(64, 34);
            tb->setStyleSheet(QStringLiteral("QToolBar { border: none; background: qlineargradient(x1:0, y1:0, "
                                             "x2:0, y2:1, stop:0 %1, stop:1 %2); }")
                                  .arg(paper.pixelColor(0, 0).name(), paper.pixelColor(0, 32).name()));
        }
        return tb;
    };
    auto button = [](QToolBar* tb, const char* name, QAction* action) {
        auto* b = new QToolButton(tb);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoRaise(true);
        b->setFixedSize(24, 23);
        if (action) b->setDefaultAction(action);
        tb->addWidget(b);
        return b;
    };
    mainBar_ = bar(QStringLiteral("Main"));
    button(mainBar_, "siScanAll", Action("aScanAll"));
    button(mainBar_, "siScanDir", Action("aScanDir"));
    button(mainBar_, "siScanFile", Action("aScanFile"));
    button(mainBar_, "siBrowFile", Action("aResBrow"));
    button(mainBar_, "siScanNG", Action("aScanNG"));
    mainBar_->addSeparator();
    QToolButton* stop = button(mainBar_, "siStop", Action("aStop"));
    // setDefaultAction copies the action's tool tip, and an action without one offers its caption
    // instead. The button at rest is meant to show none, so the tip is cleared after the action
    // has been set.
    stop->setToolTip(QString());
    toolBar_ = bar(QStringLiteral("Tool"));
    button(toolBar_, "siOrganize", Action("aOrganizer"));
    toolBar_->addSeparator();
    button(toolBar_, "siConfig", Action("aResConfig"));
    button(toolBar_, "siConfigWeb", Action("aWebConfig"));
    button(toolBar_, "siHelp", Action("aHelp"));
    button(toolBar_, "siAbout", Action("aAbout"));
    toolBar_->addSeparator();
    button(toolBar_, "siQuit", Action("aQuit"));
}

void TfrmMain::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette pal = bar->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    bar->setPalette(pal);
    bar->setStatusTip(QString::fromLatin1(kStatusWelcome));
}

// Shows the crash advice when the settings file holds false for the last run's success. A missing
// entry reads as true, so a first start stays silent.
void TfrmMain::CrashRecoveryCheck() {
    try {
        IniFile ini(SettingsFile());
        if (ini.ReadBool(section::Config, key::LastSuccess, true)) return;
        Tell(this, PromptKind::Warning,
             QString::fromLatin1(kCrashAdvice) + QStringLiteral("\n\n") + QString::fromLatin1(kCrashReport));
        // Resets the mark after the message, so that the same crash is not reported again at the
        // next start.
        ini.WriteBool(section::Config, key::LastSuccess, true);
    } catch (const IniWriteError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
}

// Reads back what SaveLayout wrote. The toolbar state is binary and is kept as hex text, two
// characters for a byte; an empty entry leaves the bars as CreateToolbars placed them.
void TfrmMain::LoadLayout() {
    IniFile ini(SettingsFile());
    recent_.Load(ini, section::RecentScans);
    QByteArray state =
        QByteArray::fromHex(QByteArray::fromStdString(ini.ReadString(section::MainToolbar, kToolbarStateKey, "")));
    if (!state.isEmpty()) restoreState(state);
}

// The values are written in sequence, and the first write that throws skips the ones after it. The
// failure is not shown, because this runs while the window is closing.
void TfrmMain::SaveLayout() {
    try {
        IniFile ini(SettingsFile());
        ini.WriteInteger(section::MainProperties, "PixelsPerInch", logicalDpiY());
        ini.WriteString(section::MainToolbar, kToolbarStateKey, saveState().toHex().toStdString());
        recent_.Save(ini, section::RecentScans);
    } catch (const IniWriteError&) {
        // A read-only settings file keeps the old layout; nothing is lost.
    }
}

// Builds the submenu from scratch out of the recent list, so it has to be called after each change
// of that list. With no entries the submenu is disabled.
void TfrmMain::RebuildRecentMenu() {
    recentMenu_->clear();
    for (const QString& entry : recent_.Entries()) {
        QAction* item = recentMenu_->addAction(entry);
        item->setStatusTip(entry);
        // The entry is captured by value: the handler runs long after this loop, when the list it
        // came from may have changed.
        connect(item, &QAction::triggered, this, [this, entry] { OpenRecent(entry); });
    }
    recentMenu_->setEnabled(!recent_.IsEmpty());
}

void TfrmMain::AddRecent(const QString& entry) {
    recent_.Add(entry);
    RebuildRecentMenu();
}

// Puts the folder into PendingScanDir before the job starts, which makes the grab window scan it
// without opening the folder chooser.
void TfrmMain::OpenRecent(const QString& entry) {
    AppSettings& s = Settings();
    if (QFileInfo(entry).isDir()) {
        s.PendingScanDir = entry.toStdString();
        StartJob(Job::ScanDir);
    }
    // StartJob can return before a scan has used the folder. Left in place, it would make the next
    // plain directory command scan it without asking.
    s.PendingScanDir.clear();
    s.CurrentFile.clear();
}

// Returns the first sub-window content that is a grab window, or null when none is open. StartJob
// uses it to keep that window for the next scan.
TfrmGrab* TfrmMain::Grab() const {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* grab = qobject_cast<TfrmGrab*>(sub->widget())) return grab;
    return nullptr;
}

void TfrmMain::UpdateActionStates() {
    // The order is part of the logic: without a current job window the loop below enables the
    // first six, aQuit to aHelp, and leaves the three scan commands at the end as they are.
    static const char* const kJobBound[] = {"aQuit",      "aResConfig", "aWebConfig", "aAbout",   "aOrganizer",
                                            "aHelp",      "aScanFile",  "aScanDir",   "aScanAll"};
    // currentSubWindow still names the last active child when another application has the focus;
    // activeSubWindow would give null then.
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    // The grab window and the newsgroup grabber are job windows; the browser
    // joins them when it exists.
    bool jobChild = !mdi_->subWindowList().isEmpty() && sub &&
                    (qobject_cast<TfrmGrab*>(sub->widget()) || (newsWindow_ && sub->widget() == newsWindow_));
    QToolButton* stop = Button("siStop");
    if (jobChild) {
        // StopFlag has two roles: setting it asks a job to stop, and while it stays set the
        // commands count as free. A running job has it cleared, which disables all nine commands
        // and gives the stop button its hint.
        bool idle = Settings().StopFlag;
        for (const char* name : kJobBound) Action(name)->setEnabled(idle);
        stop->setToolTip(idle ? QString() : QString::fromLatin1(kStopHint));
    } else {
        for (int i = 0; i < 6; ++i) Action(kJobBound[i])->setEnabled(true);
        stop->setToolTip(QString());
    }
}

void TfrmMain::Check4Updates() {
    UpdateWindowHost host(this);
    // The member function hides the free function of the same name, so the call has to be
    // qualified with the namespace.
    trovex::Check4Updates(*webInfo_, host, Settings(), LongVersion(ProgramVersion()));
}

void TfrmMain::NotInThisBuild(const QString& what) {
    Tell(this, PromptKind::Information, what + QStringLiteral(" is not part of this version of Trovex yet."));
}

void TfrmMain::StoreLastDstDir() {
    // The organizer has put its source folder into the settings record.
    try {
        IniFile ini(SettingsFile());
        ini.WriteString(section::Config, key::LastDstDir, Settings().LastDstDir);
    } catch (const IniWriteError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
}

// Runs one job from start to end. Scans and newsgroup sessions return here only when they are
// over, but they process events meanwhile, so a menu click can call this again; jobRunning_ turns
// such a call away. The resource browser is just opened and left to the user.
void TfrmMain::StartJob(Job job) {
    if (jobRunning_) return;
    // Every job starts alone: the old job windows go first, unless one
    // refuses (a scan still winding down). A scan runs in the grab window
    // that is already open: its log and preview stay as they are when the
    // user cancels the folder or file chooser, and go only when the next
    // scan really starts.
    bool scan = job == Job::ScanAll || job == Job::ScanDir || job == Job::ScanFile;
    // Null for jobs other than scans, so an open grab window is then closed along with the rest.
    TfrmGrab* kept = scan ? Grab() : nullptr;
    QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    for (qsizetype i = subs.size() - 1; i >= 0; --i)
        if (!kept || subs[i]->widget() != kept) subs[i]->close();
    QCoreApplication::processEvents();
    // One window may remain when the grab window is kept, none otherwise. A higher count means
    // that a window refused to close, and the new job is dropped.
    if (mdi_->subWindowList().size() != (kept ? 1 : 0)) return;
    if (job == Job::ScanNG || job == Job::ResBrow) {
        // These windows come from their own folders through the factory.
        QWidget* child = nullptr;
        // Takes the file name and empties the member in one step, so a later browse command does
        // not open the same file again.
        QString file = std::exchange(browseFile_, QString());
        if (factory_) child = job == Job::ResBrow ? factory_->CreateBrowser(file) : factory_->CreateNewsGrab();
        if (!child) {
            NotInThisBuild(job == Job::ResBrow ? QStringLiteral("The resource browser")
                                               : QStringLiteral("The newsgroup grabber"));
            return;
        }
        AddJobWindow(child);
        if (job == Job::ScanNG) {
            // Has to be set before UpdateActionStates, which recognises the newsgroup window by
            // comparing it with this member.
            newsWindow_ = child;
            if (QAction* stop = factory_->NewsStopAction(child)) Button("siStop")->setDefaultAction(stop);
            // The session clears the stop flag as it starts; the commands follow it from here.
            Settings().StopFlag = false;
        }
        UpdateActionStates();
        // Announced before the session begins, because the call that runs it does not return until
        // the session has ended.
        emit JobWindowReady(child);
        if (job == Job::ScanNG) {
            // The session runs inside this call, as the scans do.
            jobRunning_ = true;
            factory_->RunNewsSession(child);
            jobRunning_ = false;
            RestoreToolbar();
            UpdateActionStates();
            if (closeAfterJob_) QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }

    // Activation updates and painting are held back while the window is added and the buttons
    // change their actions. Both are switched on again before the scan starts, or its progress
    // would not be drawn.
    updatesAttached_ = false;
    setUpdatesEnabled(false);
    TfrmGrab* grab = kept;
    if (!grab) {
        // Created without a parent; AddJobWindow places it in a sub-window, which then owns it.
        // The signals are connected just for a new window, since connecting a kept one again would
        // deliver each signal twice.
        grab = new TfrmGrab;
        AddJobWindow(grab);
        // Closing the frame asks the grab window first; a refused close keeps both.
        connect(grab, &TfrmGrab::StatusHint, this, [this](const QString& hint) { statusBar()->showMessage(hint); });
        connect(grab, &TfrmGrab::ScanningChanged, this, [this] { UpdateActionStates(); });
    }
    // For the length of the job the buttons carry the grab window's own actions: the stop button
    // then reaches the engine, and all four follow the enabled states that SetScanning sets.
    Button("siStop")->setDefaultAction(grab->StopAction());
    Button("siScanAll")->setDefaultAction(grab->ScanAllAction());
    Button("siScanDir")->setDefaultAction(grab->ScanDirAction());
    Button("siScanFile")->setDefaultAction(grab->ScanFileAction());
    UpdateActionStates();
    updatesAttached_ = true;
    setUpdatesEnabled(true);
    emit JobWindowReady(grab);

    jobRunning_ = true;
    AppSettings& s = Settings();
    switch (job) {
    case Job::ScanAll: grab->ScanAll(); break;
    case Job::ScanDir:
        grab->ScanDir();
        // ScanDir leaves the scanned folder in PendingScanDir, whether it was preset or chosen;
        // after a cancelled chooser the field is empty and nothing joins the recent list. Clearing
        // it afterwards makes the next directory scan ask again.
        if (!s.PendingScanDir.empty()) AddRecent(QString::fromStdString(s.PendingScanDir));
        s.PendingScanDir.clear();
        break;
    case Job::ScanFile:
        grab->ScanFile();
        // CurrentFile works the same way for single files: it is empty after a cancelled dialog,
        // and has to be cleared so that the next file scan asks.
        if (!s.CurrentFile.empty()) AddRecent(QString::fromStdString(s.CurrentFile));
        s.CurrentFile.clear();
        break;
    default: break;
    }
    jobRunning_ = false;
    RestoreToolbar();
    UpdateActionStates();
    // The close that closeEvent refused during the job is repeated here. The zero timer delays it
    // until this call has returned to the event loop.
    if (closeAfterJob_) QTimer::singleShot(0, this, &QWidget::close);
}

// Wraps the child in a frameless, maximized sub-window, so it fills the client area without a
// title bar. Closing deletes the sub-window together with its child, so pointers to either must
// not be kept beyond that.
void TfrmMain::AddJobWindow(QWidget* child) {
    QMdiSubWindow* sub = mdi_->addSubWindow(child, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    sub->showMaximized();
}

// Gives the buttons the main window's own actions back after a job. The stop button's tip is
// cleared after its action is set, because setDefaultAction would fill it again.
void TfrmMain::RestoreToolbar() {
    Button("siStop")->setDefaultAction(Action("aStop"));
    Button("siStop")->setToolTip(QString());
    Button("siScanAll")->setDefaultAction(Action("aScanAll"));
    Button("siScanDir")->setDefaultAction(Action("aScanDir"));
    Button("siScanFile")->setDefaultAction(Action("aScanFile"));
}

void TfrmMain::BringToFront() {
    // Raising does not restore a minimized window, so that has to happen first.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

// StartJob takes no file argument, so the name travels through browseFile_. StartJob empties it
// when it gets as far as opening the browser; the clear afterwards covers the cases where it
// returns earlier.
void TfrmMain::BrowseFile(const QString& file) {
    browseFile_ = file;
    StartJob(Job::ResBrow);
    browseFile_.clear();
}

// Refuses to close while a job runs, since StartJob is still on the call stack and goes on using
// this window when the job returns. Otherwise the layout is saved and activation updates are
// switched off before the close goes ahead.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (jobRunning_) {
        // The scan runs inside this window's calls: it is asked to stop and
        // the window closes once it has returned.
        Settings().StopFlag = true;
        closeAfterJob_ = true;
        event->ignore();
        return;
    }
    SaveLayout();
    updatesAttached_ = false;
    QMainWindow::closeEvent(event);
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains activation and when it loses it; the second test
    // lets just the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit Activated();
}

}  // namespace trovex
