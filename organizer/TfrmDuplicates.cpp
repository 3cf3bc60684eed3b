/*
 * Shows groups of identical files as a tree with check boxes and lets the user choose which go to
 * the trash. The window moves no file itself: the caller runs it and, when it closes with OK,
 * takes the list from MarkedFiles. The check states in the tree are the one record of the choice;
 * UpdateCount reads them after each change, and TrashMarked tests them before it accepts.
 */
#include "TfrmDuplicates.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "widgets/Prompt.h"

namespace trovex {

TfrmDuplicates::TfrmDuplicates(const QString& folder, std::vector<DuplicateGroup> groups, QWidget* parent)
    : QDialog(parent), groups_(std::move(groups)) {
    setObjectName(QStringLiteral("TfrmDuplicates"));
    setWindowTitle(QStringLiteral("Duplicate files"));
    auto* intro = new QLabel(
        QStringLiteral("Files of identical content in %1 and its subdirectories. Marked files go to the trash; "
                       "one file of each group always stays.")
            .arg(QDir::toNativeSeparators(folder)),
        this);
    intro->setWordWrap(true);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvGroups"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    QDir base(folder);
    QLocale locale;
    for (const DuplicateGroup& g : groups_) {
        auto* top = new QTreeWidgetItem(tree_);
        top->setText(0, QStringLiteral("%1 identical files of %2 bytes")
                            .arg(g.Paths.size())
                            .arg(locale.toString(g.Size)));
        // A group row is neither selectable nor checkable, so marks belong to single files.
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString& path : g.Paths) {
            auto* item = new QTreeWidgetItem(top);
            item->setText(0, base.relativeFilePath(path));
            // The row shows a path relative to the folder, so the full path that MarkedFiles
            // returns is kept as item data.
            item->setData(0, Qt::UserRole, path);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        top->setExpanded(true);
    }
    count_ = new QLabel(this);
    auto* markButton = new QPushButton(QStringLiteral("&Mark all but the first of each group"), this);
    trash_ = new QPushButton(QStringLiteral("&Trash marked files"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(markButton, &QPushButton::clicked, this, &TfrmDuplicates::MarkAllButFirst);
    connect(trash_, &QPushButton::clicked, this, &TfrmDuplicates::TrashMarked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::itemChanged, this, [this] { UpdateCount(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(markButton);
    buttons->addStretch(1);
    buttons->addWidget(trash_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(tree_, 1);
    layout->addWidget(count_);
    layout->addLayout(buttons);
    resize(560, 420);
    // Gives the items their first check state, without which a tree item shows no box. It ends in
    // UpdateCount, so the tree, the label and the trash button must exist by now.
    MarkAllButFirst();
}

void TfrmDuplicates::MarkAllButFirst() {
    // Each check state set here would fire itemChanged and recount all groups; with signals
    // blocked, the one UpdateCount at the end does it.
    QSignalBlocker block(tree_);
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = tree_->topLevelItem(g);
        for (int i = 0; i < top->childCount(); ++i) top->child(i)->setCheckState(0, i == 0 ? Qt::Unchecked : Qt::Checked);
    }
    UpdateCount();
}

QStringList TfrmDuplicates::MarkedFiles() const {
    QStringList marked;
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = tree_->topLevelItem(g);
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->checkState(0) == Qt::Checked) marked.append(top->child(i)->data(0, Qt::UserRole).toString());
    }
    return marked;
}

void TfrmDuplicates::TrashMarked() {
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = tree_->topLevelItem(g);
        bool kept = false;
        // The search stops at the first unmarked file. With three files all marked, kept stays
        // false and the window stays open.
        for (int i = 0; i < top->childCount() && !kept; ++i) kept = top->child(i)->checkState(0) != Qt::Checked;
        if (!kept) {
            tree_->setCurrentItem(top);
            Tell(this, PromptKind::Warning,
                 QStringLiteral("Every file of the group \"%1\" is marked. Keep at least one of them.")
                     .arg(top->child(0)->text(0)));
            return;
        }
    }
    // Accepting just ends the dialog with OK; the caller does the trashing.
    accept();
}

void TfrmDuplicates::UpdateCount() {
    int marked = static_cast<int>(MarkedFiles().size());
    count_->setText(groups_.empty() ? QStringLiteral("No duplicate files found.")
                                    : QStringLiteral("%1 groups, %2 files marked").arg(groups_.size()).arg(marked));
    trash_->setEnabled(marked > 0);
}

}  // namespace trovex
