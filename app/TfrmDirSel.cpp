#include "TfrmDirSel.h"

#include <QCheckBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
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
    QModelIndex index = model_->index(dir);
    if (!index.isValid()) return;
    sysTV_->setCurrentIndex(index);
    sysTV_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString TfrmDirSel::SelectedDir() const {
    QModelIndex index = sysTV_->currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void TfrmDirSel::accept() {
    // OK closes only with a folder chosen.
    if (SelectedDir().isEmpty()) return;
    QDialog::accept();
}

void TfrmDirSel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OpenHelp(QStringLiteral("scan-dir"));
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
