/*
 * Keeps log lines in a deque and tells attached views about each change through the begin and end
 * calls of QAbstractListModel. Those calls must enclose the change to the deque, with row numbers
 * as they stand before it.
 */
#include "LogListModel.h"

namespace trovex {

int LogListModel::rowCount(const QModelIndex& parent) const {
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LogListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
    return lines_[static_cast<std::size_t>(index.row())];
}

void LogListModel::Append(const QString& line, bool dropOldest) {
    if (dropOldest && !lines_.empty()) {
        beginRemoveRows(QModelIndex(), 0, 0);
        lines_.pop_front();
        endRemoveRows();
    }
    int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    lines_.push_back(line);
    endInsertRows();
}

void LogListModel::AppendBatch(std::deque<QString>& lines, std::size_t dropOldest) {
    // The drop count is used up on stored lines first, then on the batch. With 3 stored lines, a
    // batch of 4 and dropOldest 5, all 3 stored lines and 2 of the batch go, leaving 2.
    std::size_t fromModel = std::min(dropOldest, lines_.size());
    if (fromModel > 0) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(fromModel) - 1);
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(fromModel));
        endRemoveRows();
    }
    // Lines that came and went within one batch never reach the view.
    std::size_t fromBatch = std::min(dropOldest - fromModel, lines.size());
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(fromBatch));
    if (lines.empty()) return;
    int row = rowCount();
    beginInsertRows(QModelIndex(), row, row + static_cast<int>(lines.size()) - 1);
    for (QString& line : lines) lines_.push_back(std::move(line));
    endInsertRows();
    lines.clear();
}

void LogListModel::Clear() {
    beginResetModel();
    lines_.clear();
    endResetModel();
}

QString LogListModel::Line(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return lines_[static_cast<std::size_t>(row)];
}

}  // namespace trovex
