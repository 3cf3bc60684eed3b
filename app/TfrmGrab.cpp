#include "TfrmGrab.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>

#include "LogListModel.h"
#include "TfrmDirSel.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "widgets/Art.h"
#include "widgets/HelpBook.h"
#include "widgets/PreviewPanel.h"
#include "widgets/Prompt.h"

namespace trovex {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The dialog filter "description|masks|description|masks" as Qt's name
// filters: "description (mask mask ...)". A description that already ends
// in its masks in brackets gets them once, in Qt's spelling.
QStringList NameFiltersOf(const std::string& filter) {
    QStringList parts = Q(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        if (desc.endsWith(')')) {
            qsizetype open = desc.lastIndexOf('(');
            if (open > 0) desc = desc.left(open).trimmed();
        }
        QStringList masks = parts[i + 1].split(';', Qt::SkipEmptyParts);
        out << desc + QStringLiteral(" (") + masks.join(' ') + ')';
    }
    return out;
}

}  // namespace

TfrmGrab::TfrmGrab(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("v") + Q(Settings().ShortVersion));
    engine_ = std::make_unique<GrabEngine>(Settings(), *this, SettingsFile(), ProgramFolder() + "Trovex.LOG");

    model_ = new LogListModel(this);
    lb_ = new QListView(this);
    lb_->setObjectName(QStringLiteral("lb"));
    lb_->setModel(model_);
    // Equal rows let the view place 30000 lines without measuring each.
    lb_->setUniformItemSizes(true);
    lb_->setFont(QFont(QStringLiteral("Arial"), 8));
    lb_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lb_->setToolTip(QStringLiteral("This list contains logging information about processed files and directories"));
    lb_->setStatusTip(lb_->toolTip());
    lb_->installEventFilter(this);
    lb_->viewport()->installEventFilter(this);
    panel2_ = new PreviewPanel(this);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    splitter1_ = new QSplitter(Qt::Horizontal, this);
    splitter1_->setObjectName(QStringLiteral("Splitter1"));
    splitter1_->addWidget(lb_);
    splitter1_->addWidget(panel2_);
    splitter1_->setStretchFactor(0, 7);
    splitter1_->setStretchFactor(1, 3);
    splitter1_->setSizes({700, 300});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter1_);

    // The toolbar shows these actions while a scan runs: they carry the
    // main window's glyphs, or the buttons would show clipped captions.
    auto make = [this](const char* caption, const char* hint, QKeySequence key, bool enabled, Glyph glyph) {
        auto* a = new QAction(GlyphIcon(glyph), QString::fromUtf8(caption), this);
        a->setToolTip(QString::fromUtf8(hint));
        a->setStatusTip(QString::fromUtf8(hint));
        // The keys are the main window's: two actions on one key in one
        // window would leave the key doing nothing.
        Q_UNUSED(key);
        a->setEnabled(enabled);
        addAction(a);
        return a;
    };
    aScanAll_ = make("&Global search in configured directories/drives", "Scan defined directories and/or drives",
                     QKeySequence(QStringLiteral("Ctrl+S")), true, Glyph::ScanAll);
    aScanDir_ = make("Scan single &directory", "scan a specific directory", QKeySequence(QStringLiteral("Ctrl+D")), true,
                     Glyph::ScanDir);
    aScanFile_ = make("Scan single &file", "scan a specific file", QKeySequence(QStringLiteral("Ctrl+F")), true,
                      Glyph::ScanFile);
    aStop_ = make("&stop processing", "stop the current scanning process", QKeySequence(), false, Glyph::Stop);
    aHelp_ = make("&Trovex Help", "detailled help and information about this program..", QKeySequence(Qt::Key_F1), true,
                  Glyph::Help);
    aScanAll_->setObjectName(QStringLiteral("aScanAll"));
    aScanDir_->setObjectName(QStringLiteral("aScanDir"));
    aScanFile_->setObjectName(QStringLiteral("aScanFile"));
    aStop_->setObjectName(QStringLiteral("aStop"));
    aHelp_->setObjectName(QStringLiteral("aHelp"));
    connect(aScanAll_, &QAction::triggered, this, [this] { ScanAll(); });
    connect(aScanDir_, &QAction::triggered, this, [this] { ScanDir(); });
    connect(aScanFile_, &QAction::triggered, this, [this] { ScanFile(); });
    connect(aStop_, &QAction::triggered, this, [this] { engine_->Stop(); });
    connect(aHelp_, &QAction::triggered, this, [this] { OpenHelp(QStringLiteral("grab"), this); });
}

TfrmGrab::~TfrmGrab() = default;

void TfrmGrab::ScanAll() {
    if (scanning_) return;
    engine_->ScanAll();
    AfterScan();
}

void TfrmGrab::ScanDir() {
    if (scanning_) return;
    AppSettings& s = Settings();
    if (!s.PendingScanDir.empty()) {
        bool recursive = IniFile(SettingsFile()).ReadBool(section::Config, key::Recursive, true);
        engine_->ScanDir(s.PendingScanDir, recursive);
        AfterScan();
        return;
    }
    QString dir;
    bool recursive = true;
    {
        TfrmDirSel chooser(this);
        chooser.SetRecursive(IniFile(SettingsFile()).ReadBool(section::Config, key::Recursive, true));
        chooser.SelectDir(Q(s.LastDirScan));
        if (chooser.exec() != QDialog::Accepted) return;
        dir = chooser.SelectedDir();
        recursive = chooser.Recursive();
    }
    s.LastDirScan = dir.toStdString();
    try {
        IniFile ini(SettingsFile());
        ini.WriteBool(section::Config, key::Recursive, recursive);
        ini.WriteString(section::Config, key::LastDirScan, s.LastDirScan);
    } catch (const IniWriteError& e) {
        Tell(this, PromptKind::Error, QString::fromUtf8(e.what()));
    }
    s.PendingScanDir = s.LastDirScan;
    engine_->ScanDir(s.PendingScanDir, recursive);
    AfterScan();
}

void TfrmGrab::ScanFile() {
    if (scanning_) return;
    AppSettings& s = Settings();
    if (s.CurrentFile.empty()) {
        QFileDialog openDlg(this, QStringLiteral("Select file to scan:"));
        openDlg.setOption(QFileDialog::DontUseNativeDialog);
        openDlg.setFileMode(QFileDialog::ExistingFile);
        openDlg.setAcceptMode(QFileDialog::AcceptOpen);
        openDlg.setDefaultSuffix(QStringLiteral("EXE"));
        openDlg.setNameFilters(NameFiltersOf(s.OpenFilter));
        if (!s.LastDirScanned.empty()) openDlg.setDirectory(Q(s.LastDirScanned));
        if (openDlg.exec() != QDialog::Accepted || openDlg.selectedFiles().isEmpty()) return;
        s.CurrentFile = openDlg.selectedFiles().first().toStdString();
    }
    engine_->ScanFile(s.CurrentFile);
    AfterScan();
}

void TfrmGrab::AfterScan() {
    // The last line is selected and previewed, and the list takes the focus.
    int last = model_->rowCount() - 1;
    if (last >= 0) {
        lb_->setCurrentIndex(model_->index(last));
        lb_->scrollToBottom();
        RunPreview();
    }
    lb_->setFocus();
}

void TfrmGrab::RunPreview() {
    if (scanning_ || previewing_) return;
    FlushLog();
    previewing_ = true;
    panel2_->ClearPreview();
    panel2_->repaint();
    QString line = model_->Line(lb_->currentIndex().row());
    if (!line.isEmpty()) panel2_->ShowFile(PreviewPathOfLine(line));
    previewing_ = false;
}

void TfrmGrab::ProcessMessages() {
    // The engine asks before and after every file and every fifth resource;
    // each pump is a round trip to the display. Pumping at most a few
    // hundred times a second keeps the window as responsive and the scan
    // fast. The first pump of a scan always runs.
    constexpr qint64 kPumpEveryNs = 4'000'000;
    if (scanning_ && pumps_ > 0 && sincePump_.nsecsElapsed() < kPumpEveryNs) return;
    if (scanning_) {
        ++pumps_;
        if (sincePump_.isValid()) longestGapNs_ = std::max(longestGapNs_, sincePump_.nsecsElapsed());
    }
    // A handful of list updates a second look live and cost little.
    constexpr qint64 kFlushEveryMs = 150;
    if (!sinceFlush_.isValid() || sinceFlush_.elapsed() >= kFlushEveryMs) FlushLog();
    QCoreApplication::processEvents();
    sincePump_.start();
}

bool TfrmGrab::Confirm(const std::string& text) {
    FlushLog();
    return AskYesNo(this, Q(text));
}

void TfrmGrab::ShowMessage(MessageKind kind, const std::string& text) {
    // The list is complete behind the message.
    FlushLog();
    Tell(this, PromptKindOf(kind), Q(text));
}

void TfrmGrab::SetStatusHint(const std::string& text) { emit StatusHint(Q(text)); }

void TfrmGrab::LogAdded(const std::string& line, bool droppedOldest) {
    pending_.push_back(Q(line));
    if (droppedOldest) ++pendingDrops_;
    if (!scanning_) FlushLog();
}

void TfrmGrab::FlushLog() {
    sinceFlush_.start();
    if (pending_.empty() && pendingDrops_ == 0) return;
    model_->AppendBatch(pending_, pendingDrops_);
    pending_.clear();
    pendingDrops_ = 0;
    // Scrolling lays out the whole list: once per batch, and outside a scan
    // once the window is back in its event loop.
    if (scanning_) {
        lb_->scrollToBottom();
    } else if (!scrollPending_) {
        scrollPending_ = true;
        QTimer::singleShot(0, this, [this] {
            scrollPending_ = false;
            lb_->scrollToBottom();
        });
    }
}

void TfrmGrab::LogCleared() {
    pending_.clear();
    pendingDrops_ = 0;
    model_->Clear();
}

void TfrmGrab::SetScanning(bool scanning) {
    scanning_ = scanning;
    aScanAll_->setEnabled(!scanning);
    aScanDir_->setEnabled(!scanning);
    aScanFile_->setEnabled(!scanning);
    aStop_->setEnabled(scanning);
    // The list stays readable during a scan; a click in it previews nothing
    // until the scan has ended (RunPreview).
    if (scanning) {
        panel2_->ClearPreview();
        pumps_ = 0;
        longestGapNs_ = 0;
        sincePump_.start();
    } else {
        FlushLog();
    }
    emit ScanningChanged(scanning);
}

void TfrmGrab::ShowPreview(const Pixmap* picture) {
    if (picture) panel2_->ShowPicture(ImageOfPixmap(*picture));
    else panel2_->ShowPicture(QImage());
}

void TfrmGrab::PreviewFile(const std::string& path) { panel2_->ShowFile(Q(path)); }

bool TfrmGrab::RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) {
    return dialogs_.RenderDialog(image, dialog, stripped, picture);
}

bool TfrmGrab::MoveToTrash(const std::string& path) {
    // Qt 6.4 moves into ./files/ of the working folder when the data folder
    // is missing; making it first sends the file to the real trash.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(Q(path));
}

void TfrmGrab::Beep() { QApplication::beep(); }

void TfrmGrab::closeEvent(QCloseEvent* event) {
    // The scan runs inside this window's own calls: the window stays until
    // it has returned.
    if (scanning_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TfrmGrab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && watched == lb_) {
        RunPreview();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == lb_->viewport()) {
        RunPreview();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace trovex
