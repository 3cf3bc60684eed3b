// The grab window's log list. It mirrors the scan log line for line: the
// engine drops the oldest line before adding one once the list holds more
// than 30000, and so does this model, so 30001 lines stay cheap to add,
// trim and scroll (a deque, one-row insert and remove notifications, and
// uniform row heights in the view).
#pragma once

#include <deque>

#include <QAbstractListModel>
#include <QString>

namespace trovex {

class LogListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Adds a line at the end, dropping the first one before when asked.
    void Append(const QString& line, bool dropOldest);
    // Drops the first `dropOldest` lines, then adds `lines`: one change of
    // the view for a whole batch.
    void AppendBatch(std::deque<QString>& lines, std::size_t dropOldest);
    void Clear();
    QString Line(int row) const;

private:
    std::deque<QString> lines_;
};

}  // namespace trovex
