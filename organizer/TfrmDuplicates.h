// The groups of identical files found below a folder, each file with a mark
// that sends it to the trash. At first every file of a group but the first
// is marked; the window refuses to trash a whole group.
#pragma once

#include <vector>

#include <QDialog>
#include <QStringList>

#include "DuplicateFinder.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace trovex {

class TfrmDuplicates : public QDialog {
    Q_OBJECT
public:
    TfrmDuplicates(const QString& folder, std::vector<DuplicateGroup> groups, QWidget* parent = nullptr);

    // Marks every file but the first of each group.
    void MarkAllButFirst();
    // The marked files, in group order.
    QStringList MarkedFiles() const;
    // Closes with OK when no group is marked whole; otherwise says which
    // and stays open.
    void TrashMarked();
    QTreeWidget* Groups() const { return tree_; }

private:
    void UpdateCount();

    std::vector<DuplicateGroup> groups_;
    QTreeWidget* tree_;
    QLabel* count_;
    QPushButton* trash_;
};

}  // namespace trovex
