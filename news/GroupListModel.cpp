/*
 * Presents the lines of a GroupList, whole or filtered, as a checkable list. marks_ runs parallel
 * to the rows on show, one char a row, so each change of rows happens inside a model reset that
 * also rebuilds marks_. A mark belongs to a row number, not to a group name, which is why loading
 * or filtering drops the marks.
 */
#include "GroupListModel.h"

namespace trovex {

GroupListModel::GroupListModel(QObject* parent) : QAbstractListModel(parent) {}

int GroupListModel::rowCount(const QModelIndex& parent) const {
    // A view holds its row count in an int; the list is capped far below.
    return parent.isValid() ? 0 : static_cast<int>(list_.RowCount());
}

QVariant GroupListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.RowCount()) return {};
    std::size_t row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) {
        std::string_view text = list_.Row(row);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (role == Qt::CheckStateRole) return Marked(row) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool GroupListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid()) return false;
    // SetMarked checks the range and emits dataChanged, so nothing more is needed here.
    SetMarked(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags GroupListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}


GroupList::LoadResult GroupListModel::Load(const std::string& path) {
    beginResetModel();
    GroupList::LoadResult result = list_.Load(path);
    // Sized after the load and whatever its result, so that marks_ fits the rows the list now
    // holds.
    marks_.assign(list_.RowCount(), 0);
    endResetModel();
    return result;
}

void GroupListModel::Clear() {
    beginResetModel();
    list_.Clear();
    marks_.clear();
    endResetModel();
}

void GroupListModel::SetFilter(const QString& text) {
    beginResetModel();
    list_.SetFilter(text.toStdString());
    marks_.assign(list_.RowCount(), 0);
    endResetModel();
}

void GroupListModel::ClearFilter() {
    beginResetModel();
    list_.ClearFilter();
    marks_.assign(list_.RowCount(), 0);
    endResetModel();
}

void GroupListModel::SetMarked(std::size_t row, bool marked) {
    if (row >= marks_.size()) return;
    marks_[row] = marked ? 1 : 0;
    QModelIndex i = index(static_cast<int>(row));
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

std::vector<std::size_t> GroupListModel::MarkedRows() const {
    std::vector<std::size_t> rows;
    // Row numbers come out ascending and stay valid until the next load, clear or filter change.
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i]) rows.push_back(i);
    return rows;
}

void GroupListModel::ClearMarks() {
    std::fill(marks_.begin(), marks_.end(), 0);
    // One signal covers rows 0 to size - 1; without rows there is no valid index to send.
    if (!marks_.empty()) emit dataChanged(index(0), index(static_cast<int>(marks_.size()) - 1), {Qt::CheckStateRole});
}

}  // namespace trovex
