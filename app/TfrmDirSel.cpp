#include "TfrmDirSel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "widgets/HelpBook.h"
#include "widgets/WindowPlacement.h"

namespace trovex {

TfrmDirSel::TfrmDirSel(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select directory to scan:"));
    setWindowFlag(Qt::Tool);
    setMinimumSize(335, 315);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    model_->setRootPath(QStringLiteral("/"));
    sysTV_ = new QTreeView(this);
    sysTV_->setObjectName(QStringLiteral("sysTV"));
    sysTV_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) sysTV_->hideColumn(c);
    sysTV_->header()->hide();
    sysTV_->setRootIndex(model_->index(QStringLiteral("/")));
    sysTV_->setAutoScroll(Settings().AutoScroll);
    sysTV_->setMouseTracking(true);
    edPath_ = new QLineEdit(this);
    edPath_->setObjectName(QStringLiteral("edPath"));
    edPath_->setPlaceholderText(QStringLiteral("Type or paste a folder's path"));
    edPath_->setClearButtonEnabled(true);
    // A typed path that names a folder is shown in the tree; a folder
    // chosen in the tree shows its path here.
    connect(edPath_, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString dir = QDir::cleanPath(text.trimmed());
        if (!text.trimmed().isEmpty() && QFileInfo(dir).isDir()) {
            followingTree_ = false;
            ShowInTree(dir);
            followingTree_ = true;
        }
    });
    connect(sysTV_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!followingTree_ || !current.isValid()) return;
                edPath_->setText(model_->filePath(current));
            });
    // Each folder the background reader loads, and each sorting of what it
    // found, may move the chosen one; it is scrolled back into view until
    // the user takes over.
    auto follow = [this] {
        if (keepInView_.isEmpty() || scrollPending_) return;
        scrollPending_ = true;
        QTimer::singleShot(0, this, [this] {
            scrollPending_ = false;
            if (keepInView_.isEmpty()) return;
            QModelIndex index = model_->index(keepInView_);
            if (index.isValid()) sysTV_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        });
    };
    connect(model_, &QFileSystemModel::directoryLoaded, this, follow);
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, follow);
    sysTV_->viewport()->installEventFilter(this);
    cbRecursive_ = new QCheckBox(QStringLiteral("include subdirectories"), this);
    cbRecursive_->setObjectName(QStringLiteral("cbRecursive"));
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbRecursive_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edPath_);
    layout->addWidget(sysTV_, 1);
    layout->addLayout(buttons);
    resize(360, 420);
    RestorePosition();
}

TfrmDirSel::~TfrmDirSel() { SavePosition(); }

void TfrmDirSel::SetRecursive(bool recursive) { cbRecursive_->setChecked(recursive); }
bool TfrmDirSel::Recursive() const { return cbRecursive_->isChecked(); }

void TfrmDirSel::SelectDir(const QString& dir) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return;
    ShowInTree(QDir::cleanPath(dir));
}

void TfrmDirSel::ShowInTree(const QString& dir) {
    QModelIndex index = model_->index(dir);
    if (!index.isValid()) return;
    keepInView_ = dir;
    sysTV_->setCurrentIndex(index);
    sysTV_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString TfrmDirSel::SelectedDir() const {
    // The field shows the tree's folder, or what the user typed over it: a
    // typed path that names no folder chooses nothing.
    QString typed = edPath_->text().trimmed();
    if (!typed.isEmpty()) {
        QFileInfo info(QDir::cleanPath(typed));
        return info.isDir() ? info.absoluteFilePath() : QString();
    }
    QModelIndex index = sysTV_->currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void TfrmDirSel::accept() {
    // OK closes only with a folder chosen.
    if (SelectedDir().isEmpty()) return;
    QDialog::accept();
}

bool TfrmDirSel::eventFilter(QObject* watched, QEvent* event) {
    // A click or a wheel turn in the tree: the user scrolls from now on.
    QEvent::Type t = event->type();
    if (watched == sysTV_->viewport() && (t == QEvent::MouseButtonPress || t == QEvent::Wheel)) keepInView_.clear();
    return QDialog::eventFilter(watched, event);
}

void TfrmDirSel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OpenHelp(QStringLiteral("scan-dir"), this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmDirSel::SavePosition() {
    try {
        IniFile ini(SettingsFile());
        WriteWindowPlacement(ini, section::DirSel, *this);
    } catch (const IniWriteError&) {
        // A read-only settings file only costs the chooser its position.
    }
}

void TfrmDirSel::RestorePosition() {
    IniFile ini(SettingsFile());
    if (!ReadWindowPlacement(ini, section::DirSel, *this)) {
        // Centred on the screen the first time.
        if (auto* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    }
}

}  // namespace trovex
