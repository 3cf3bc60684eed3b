/*
 * Shows a newsgroup scan in a tabbed window and hands the user's commands to the NewsSession that
 * does the work. The constructor creates the session first, then the actions, then the tabs,
 * because each step uses what the earlier ones made. Commands go to the session through calls such
 * as Run, Stop and Shutdown; the session reports back through the host methods in the lower half,
 * which write into the labels, gauges and grid built here. Run holds its caller until the scan
 * ends, so a close requested meanwhile is put off until aStartExecute has control again.
 */
#include "TfrmNewsGrab.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

#include "PendingGridModel.h"
#include "PicturePreview.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "widgets/Prompt.h"
#include "widgets/TfrmImgShow.h"

namespace trovex {

namespace {

// Stands in both when the settings file has no group entry and when reading that file throws.
constexpr char kDefaultGroupLabel[] = "alt.binaries.full.post.verified.playboy";
// These two captions mark a preview side that has had no picture yet. OpenPreview looks for them
// in the path it builds, so their text must be something no real file name contains.
constexpr char kPreviousCaption[] = "< previous image >";
constexpr char kCurrentCaption[] = "< current image >";

// Text from the session and the settings passes through DisplayText before it reaches a widget;
// fromStdString then reads the result as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(DisplayText(s)); }

// A colour of the settings file (0x00BBGGRR) as Qt's.
QColor SettingsColour(std::int32_t value) {
    // Red sits in the lowest byte, so 0x0000FF80 gives red 128, green 255 and blue 0. The value is
    // made unsigned first so that the shifts work on plain bits whatever the sign.
    auto v = static_cast<std::uint32_t>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The colour goes into the style sheet by its name, in the form #rrggbb. The sheet replaces the
// bar's whole style, which is why border, background and text alignment are given along with the
// chunk colour.
void ColourGauge(QProgressBar* bar, std::int32_t colour) {
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; text-align: center; }"
                                      "QProgressBar::chunk { background: %1; }")
                           .arg(SettingsColour(colour).name()));
}

QLabel* Bold(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TfrmNewsGrab::TfrmNewsGrab(QWidget* parent) : QWidget(parent) {
    AppSettings& s = Settings();
    setObjectName(QStringLiteral("TfrmNewsGrab"));
    setWindowTitle(QStringLiteral("v") + QString::fromStdString(s.ShortVersion));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The session receives this window as its host before any tab exists, so host methods that
    // touch widgets must not be called until the constructor is through. It has to come this early
    // because BuildPendingTab asks it for the pending list.
    session_ = std::make_unique<NewsSession>(s, SettingsFile(), static_cast<NewsHost&>(*this));

    aStart_ = new QAction(QStringLiteral("Scan &Newsgroups"), this);
    aStart_->setObjectName(QStringLiteral("aStart"));
    aStart_->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    aStart_->setToolTip(QStringLiteral("scans defined Internet Newsgroups for images, sounds,.."));
    aStart_->setStatusTip(aStart_->toolTip());
    connect(aStart_, &QAction::triggered, this, [this] { aStartExecute(); });
    // Adding the action to the window itself is what lets Ctrl+N work without a menu that holds
    // the action.
    addAction(aStart_);
    aStop_ = new QAction(QStringLiteral("&stop processing"), this);
    aStop_->setObjectName(QStringLiteral("aStop"));
    aStop_->setToolTip(QStringLiteral("stop the current scanning process"));
    aStop_->setStatusTip(aStop_->toolTip());
    aStop_->setEnabled(false);
    connect(aStop_, &QAction::triggered, this, [this] { StopClicked(); });
    addAction(aStop_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(tabs_);
    BuildInfoTab();
    BuildImagesTab();
    status_ = new QPlainTextEdit;
    status_->setObjectName(QStringLiteral("DisplayMemo"));
    status_->setReadOnly(true);
    // The list keeps its newest 1001 lines; the oldest go first.
    status_->setMaximumBlockCount(1001);
    status_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_->addTab(status_, QStringLiteral("Status"));
    BuildPendingTab();

    // The window's start state.
    std::string group = "";
    // A settings file that can't be read must not keep the window from opening, so a failure here
    // falls back to the default group.
    try {
        group = IniFile(SettingsFile()).ReadString(section::NNTP, key::Group, kDefaultGroupLabel);
    } catch (const std::exception&) {
        group = kDefaultGroupLabel;
    }
    groupLabel_->setText(Q(group));
    s.StopFlag = true;
    tabs_->setCurrentIndex(0);
    ColourGauge(msgGauge_, s.MsgGaugeCol);
    ColourGauge(grpGauge_, s.GrpGaugeCol);
    // Tab 2 is the status list, by the order of adding: Info 0, Images 1, Status 2, Pending files
    // 3. Putting a tab in front of it would make this line hide the wrong page. While hidden, the
    // list still takes the lines sent to it.
    tabs_->setTabVisible(2, s.Verbose);
    for (PicturePreview* p : previews_) p->SetSingleClick(s.ImgSingle);
}

TfrmNewsGrab::~TfrmNewsGrab() = default;

// Needs aStart_ and aStop_ to exist already, since the buttons take their tooltips and enabled
// state from them.
void TfrmNewsGrab::BuildInfoTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    auto* progress = new QGroupBox(QStringLiteral("Progress / currently processed:"), page);
    auto* pg = new QGridLayout(progress);
    msgGauge_ = new QProgressBar;
    msgGauge_->setObjectName(QStringLiteral("MsgGauge"));
    msgGauge_->setRange(0, 100);
    msgGauge_->setValue(0);
    // The message gauge and its two labels stay hidden until the session calls
    // ShowMessageProgress.
    msgGauge_->hide();
    articleLabel_ = new QLabel(QStringLiteral("# ....."));
    articleLabel_->setObjectName(QStringLiteral("lblArticle"));
    articleLabel_->hide();
    countLabel_ = new QLabel(QStringLiteral("of ###"));
    countLabel_->setObjectName(QStringLiteral("lblCount"));
    countLabel_->hide();
    grpGauge_ = new QProgressBar;
    grpGauge_->setObjectName(QStringLiteral("GrpGauge"));
    grpGauge_->setRange(0, 100);
    grpGauge_->setValue(0);
    groupLabel_ = new QLabel;
    groupLabel_->setObjectName(QStringLiteral("lblGroup"));
    pg->addWidget(msgGauge_, 0, 0, 1, 2);
    pg->addWidget(articleLabel_, 1, 0);
    pg->addWidget(countLabel_, 1, 1, Qt::AlignRight);
    pg->addWidget(grpGauge_, 2, 0, 1, 2);
    pg->addWidget(groupLabel_, 3, 0, 1, 2);
    v->addWidget(progress);

    auto* middle = new QHBoxLayout;
    auto* message = new QGroupBox(QStringLiteral("Message info:"), page);
    auto* mg = new QGridLayout(message);
    mg->addWidget(Bold(QStringLiteral("Current:"), message), 0, 1);
    mg->addWidget(Bold(QStringLiteral("Previous:"), message), 0, 2);
    const char* rows[] = {"Posted from:", "Subject:", "Filename:", "Size:"};
    // The first index of info_ is the column (0 current, 1 previous), the second the row. The grid
    // position is one further each way to leave room for the headings and row names: info_[1][2],
    // the previous message's file name, lands in row 3, column 2.
    for (int r = 0; r < 4; ++r) {
        mg->addWidget(new QLabel(QString::fromLatin1(rows[r]), message), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            info_[c][r] = new QLabel(QStringLiteral("."), message);
            info_[c][r]->setMinimumWidth(120);
            info_[c][r]->setTextInteractionFlags(Qt::TextSelectableByMouse);
            mg->addWidget(info_[c][r], r + 1, c + 1);
        }
    }
    mg->setColumnStretch(1, 1);
    mg->setColumnStretch(2, 1);
    middle->addWidget(message, 2);

    auto* stats = new QGroupBox(QStringLiteral("Statistics:"), page);
    auto* sg = new QGridLayout(stats);
    // The order of these rows is relied on by SetText, which addresses stats_ by number.
    const char* names[] = {"Msgs. checked:", "Bytes read:", "Online in group:", "Online total:"};
    const char* starts[] = {"0", "0kb", "00:00", "00:00"};
    for (int r = 0; r < 4; ++r) {
        sg->addWidget(new QLabel(QString::fromLatin1(names[r]), stats), r, 0);
        stats_[r] = new QLabel(QString::fromLatin1(starts[r]), stats);
        sg->addWidget(stats_[r], r, 1, Qt::AlignRight);
    }
    middle->addWidget(stats, 1);
    v->addLayout(middle);

    auto* current = new QGroupBox(QStringLiteral("Current action:"), page);
    auto* cl = new QHBoxLayout(current);
    action_ = new QLabel(QStringLiteral("idle.."), current);
    action_->setObjectName(QStringLiteral("lblAction"));
    QPalette green = action_->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    action_->setPalette(green);
    cl->addWidget(action_, 1);
    v->addWidget(current);
    v->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton(QStringLiteral("&Start!"), page);
    start->setObjectName(QStringLiteral("btnStart"));
    start->setToolTip(aStart_->toolTip());
    connect(start, &QPushButton::clicked, aStart_, &QAction::trigger);
    // The button follows its action, so SetRunning and SetConnected need to switch just the
    // action.
    connect(aStart_, &QAction::enabledChanged, start, &QWidget::setEnabled);
    auto* stop = new QPushButton(QStringLiteral("St&op."), page);
    stop->setObjectName(QStringLiteral("btnStop"));
    stop->setToolTip(aStop_->toolTip());
    // aStop_ was disabled before this connection is made, so its signal has already gone by and
    // the button's first state is set by hand.
    stop->setEnabled(false);
    connect(stop, &QPushButton::clicked, aStop_, &QAction::trigger);
    connect(aStop_, &QAction::enabledChanged, stop, &QWidget::setEnabled);
    closeButton_ = new QPushButton(QStringLiteral("&Close"), page);
    closeButton_->setObjectName(QStringLiteral("btnClose"));
    closeButton_->setToolTip(QStringLiteral("close the Newsgroup Grabber"));
    connect(closeButton_, &QPushButton::clicked, this, [this] { CloseSoon(); });
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addWidget(stop);
    buttons->addWidget(closeButton_);
    v->addLayout(buttons);
    tabs_->addTab(page, QStringLiteral("Info"));
}

void TfrmNewsGrab::BuildImagesTab() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    const char* captions[] = {kPreviousCaption, kCurrentCaption};
    const char* names[] = {"Label5", "Label7"};
    for (int i = 0; i < 2; ++i) {
        previews_[i] = new PicturePreview(page);
        previews_[i]->setObjectName(i == 0 ? QStringLiteral("Image1") : QStringLiteral("Image2"));
        captions_[i] = new QLabel(QString::fromLatin1(captions[i]), page);
        captions_[i]->setObjectName(QString::fromLatin1(names[i]));
        captions_[i]->setAlignment(Qt::AlignCenter);
        g->addWidget(previews_[i], 0, i, Qt::AlignCenter);
        g->addWidget(captions_[i], 1, i, Qt::AlignHCenter | Qt::AlignTop);
        // The index is captured by value, as the loop variable is gone by the time a preview is
        // clicked. Index 1 is the right-hand, current picture.
        connect(previews_[i], &PicturePreview::Activated, this, [this, i] { OpenPreview(i == 1); });
    }
    g->setRowStretch(2, 1);
    tabs_->addTab(page, QStringLiteral("Images"));
}

void TfrmNewsGrab::BuildPendingTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    model_ = new PendingGridModel(session_->Pending(), this);
    grid_ = new QTableView(page);
    grid_->setObjectName(QStringLiteral("PendGrid"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSortingEnabled(true);
    // Section -1 means no column, so the grid opens without a sort arrow although sorting by
    // header click is on.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->verticalHeader()->hide();
    v->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    auto* text = new QLabel(
        QStringLiteral("This list shows the messages waiting for decoding.\r\nJust delete what you don't like to wait for."),
        page);
    row->addWidget(text, 1);
    auto* del = new QPushButton(QStringLiteral("&delete"), page);
    del->setObjectName(QStringLiteral("btnDelete"));
    del->setToolTip(QStringLiteral("delete this entry from the \"to do\"-List"));
    connect(del, &QPushButton::clicked, this, &TfrmNewsGrab::DeleteSelectedRows);
    fillingButton_ = new QPushButton(QStringLiteral("stop &filling"), page);
    fillingButton_->setObjectName(QStringLiteral("btnStopFilling"));
    // Stays off until the session enables it through SetFillingEnabled.
    fillingButton_->setEnabled(false);
    connect(fillingButton_, &QPushButton::clicked, this, [this] { session_->StopFilling(); });
    row->addWidget(del);
    row->addWidget(fillingButton_);
    v->addLayout(row);
    tabs_->addTab(page, QStringLiteral("Pending files"));
}

// Run returns when the session's loop has ended, yet the window still handles events meanwhile, so
// the guard keeps a second start from entering the session again. If closeEvent turned down a
// close during the run, it is carried out now.
void TfrmNewsGrab::aStartExecute() {
    if (session_->Running()) return;
    session_->Run();
    if (closeAfterRun_) CloseSoon();
}

void TfrmNewsGrab::StopClicked() {
    if (!AskYesNo(this, QStringLiteral("Stop scanning?"))) return;
    session_->Stop();
}

void TfrmNewsGrab::CloseSoon() {
    // The window goes once the call that asked for it has returned.
    QTimer::singleShot(0, this, [this] {
        // Inside an MDI area the frame has to be closed, or it would stay behind without its
        // content. The timer is tied to this window, so nothing fires if the window is destroyed
        // first.
        if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow")) frame->close();
        else close();
    });
}

// A close during a run takes two passes: the first shuts the session down, sets closeAfterRun_ and
// refuses the event; once Run returns, aStartExecute calls CloseSoon, and the second pass finds no
// run and lets the window go.
void TfrmNewsGrab::closeEvent(QCloseEvent* event) {
    if (session_->Running()) {
        // The session works on this window until its loop has returned.
        closeAfterRun_ = true;
        session_->Shutdown();
        event->ignore();
        return;
    }
    session_->Shutdown();
    QWidget::closeEvent(event);
}

// The row numbers are all collected before anything is removed, because each removal would shift
// the rows behind it. They are passed on as positions in the pending list, so grid and list must
// share the same order. An empty selection changes nothing.
void TfrmNewsGrab::DeleteSelectedRows() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    if (rows.empty()) return;
    session_->Pending().RemoveRows(rows);
    model_->Refresh();
    // Outside a session the list is kept at once, or the next session would
    // bring the rows back from the group's list file.
    if (!session_->Running()) session_->SavePending();
}

void TfrmNewsGrab::OpenPreview(bool right) {
    AppSettings& s = Settings();
    const QString folder = QString::fromStdString(session_->GroupFolder());
    // The caption doubles as the file name and is joined without a separator, so the group folder
    // must end in one: "/pics/" and "cat.jpg" give "/pics/cat.jpg".
    const QString path = folder + captions_[right ? 1 : 0]->text();
    // An empty caption leaves the path equal to the folder, and a side not yet filled still
    // carries its placeholder; both count as having no picture.
    if (path.isEmpty() || path == QStringLiteral(".") || path == folder ||
        path.contains(QString::fromLatin1(kPreviousCaption)) || path.contains(QString::fromLatin1(kCurrentCaption))) {
        Tell(this, PromptKind::Error, QStringLiteral("No picture to show."));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        Tell(this, PromptKind::Error, QStringLiteral("Picture not found:\n") + path);
        return;
    }
    // Type 0 opens the built-in viewer and waits for it to close. Type 2 starts the configured
    // program. Other values, and type 2 with no program set, fall through to the desktop's default
    // application at the end.
    if (s.ImagerType == 0) {
        TfrmImgShow viewer(path, this);
        viewer.exec();
        return;
    }
    if (s.ImagerType == 2 && !s.Imager.empty()) {
        // Started without a shell: the path is one argument, whatever it holds.
        QString imager = QString::fromStdString(s.Imager);
        // The program runs on its own with the group folder as its working directory. The result
        // tells whether it could be started, not how it ended.
        if (!QProcess::startDetached(imager, {path}, folder))
            Tell(this, PromptKind::Error,
                 QStringLiteral("Error running ") + imager + QStringLiteral(" from ") + folder +
                     QStringLiteral(" with the parameter ") + path +
                     QStringLiteral(" . Please check your Newsgroup Grabber Configuration."));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// NewsHost

void TfrmNewsGrab::ShowAction(const std::string& text) {
    action_->setText(Q(text));
    // Paints at once instead of waiting for the next pass of the event loop, so the text is
    // visible even if the session goes straight on with lengthy work.
    action_->repaint();
}

void TfrmNewsGrab::AddStatusLine(const std::string& text) { status_->appendPlainText(Q(text)); }

void TfrmNewsGrab::ClearStatus() { status_->clear(); }

bool TfrmNewsGrab::Confirm(const std::string& text) { return AskYesNo(this, Q(text)); }

void TfrmNewsGrab::ShowMessage(NewsMessageKind kind, const std::string& text) {
    // Kinds other than error and warning are shown as information.
    PromptKind k = kind == NewsMessageKind::Error     ? PromptKind::Error
                   : kind == NewsMessageKind::Warning ? PromptKind::Warning
                                                      : PromptKind::Information;
    Tell(this, k, Q(text));
}

// Starting needs both no run and no open connection, so this method and SetConnected each check
// the other's condition. If a run ends while still connected, the start action stays off until
// SetConnected(false) arrives.
void TfrmNewsGrab::SetRunning(bool running) {
    aStart_->setEnabled(!running && !session_->Client().IsConnected());
    closeButton_->setEnabled(!running);
}

void TfrmNewsGrab::SetConnected(bool connected) {
    // Stopping depends on the connection, not on the run: during a run that has not connected yet,
    // the action is still disabled.
    aStop_->setEnabled(connected);
    if (!connected) aStart_->setEnabled(!session_->Running());
}

// Goes through the timer because the session itself makes this call and must get control back
// before the window closes.
void TfrmNewsGrab::CloseWindow() { CloseSoon(); }

void TfrmNewsGrab::SetText(NewsText which, const std::string& text) {
    QString t = Q(text);
    switch (which) {
    case NewsText::GroupLabel: groupLabel_->setText(t); break;
    case NewsText::ArticleLabel: articleLabel_->setText(t); break;
    case NewsText::CountLabel: countLabel_->setText(t); break;
    case NewsText::MsgsChecked: stats_[0]->setText(t); break;
    case NewsText::BytesRead: stats_[1]->setText(t); break;
    case NewsText::OnlineInGroup: stats_[2]->setText(t); break;
    case NewsText::OnlineTotal: stats_[3]->setText(t); break;
    }
}

// Percentages outside the gauge's range are pulled to its ends: 130 shows as 100, and -5 as 0.
void TfrmNewsGrab::SetGauge(NewsGauge which, int percent) {
    (which == NewsGauge::Message ? msgGauge_ : grpGauge_)->setValue(std::clamp(percent, 0, 100));
}

void TfrmNewsGrab::ShowMessageProgress() {
    msgGauge_->show();
    articleLabel_->show();
    countLabel_->show();
}

void TfrmNewsGrab::SetFillingEnabled(bool enabled) { fillingButton_->setEnabled(enabled); }

// The four texts go in the row order set up in BuildInfoTab: sender, subject, file name, size.
void TfrmNewsGrab::ArticleInfoChanged(const ArticleInfo& current, const ArticleInfo& previous) {
    const ArticleInfo* cols[2] = {&current, &previous};
    for (int c = 0; c < 2; ++c) {
        info_[c][0]->setText(Q(cols[c]->sender));
        info_[c][1]->setText(Q(cols[c]->subject));
        info_[c][2]->setText(Q(cols[c]->fileName));
        info_[c][3]->setText(Q(cols[c]->size));
    }
}

void TfrmNewsGrab::PendingChanged() { model_->Refresh(); }

// Copies the right picture to the left and leaves the captions alone; those move in ShowPreview.
// It has to run before ShowPreview, or the left side would receive the new picture instead of the
// previous one.
void TfrmNewsGrab::ShiftPreviews() { previews_[0]->ShowPicture(previews_[1]->Picture()); }

// The picture is decoded before any widget is touched, so a file that can't be read returns false
// with captions and right-hand picture unchanged. On success the right caption moves left first,
// since the next step overwrites it.
bool TfrmNewsGrab::ShowPreview(const std::string& path, const std::string& caption) {
    QImageReader reader(QString::fromStdString(path));
    QImage picture = reader.read();
    if (picture.isNull()) return false;
    captions_[0]->setText(captions_[1]->text());
    captions_[1]->setText(Q(caption));
    previews_[1]->ShowPicture(picture);
    return true;
}

}  // namespace trovex
