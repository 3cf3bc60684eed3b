/*
 * Shows a PendingList as a table of four read-only columns. The model holds a reference and caches
 * nothing, so the list must outlive it, and code that changes the list must call Refresh
 * afterwards to make the views read it again.
 */
#include "PendingGridModel.h"

#include "nntp/PendingList.h"
#include "platform/Text.h"

namespace trovex {

PendingGridModel::PendingGridModel(PendingList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

int PendingGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

int PendingGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant PendingGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.Count()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(DisplayText(list_.At(static_cast<std::size_t>(index.row())).cells[index.column()]));
    // The columns from PendingList::Size onwards are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= PendingList::Size)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant PendingGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section > 3) return {};
    return QString::fromLatin1(PendingList::Header()[section].c_str());
}

void PendingGridModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    // This reorders the list itself, so row numbers taken before a sort no longer name the same
    // articles.
    list_.Sort(column, order == Qt::AscendingOrder);
    endResetModel();
}

void PendingGridModel::Refresh() {
    beginResetModel();
    endResetModel();
}

}  // namespace trovex
