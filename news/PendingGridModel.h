// The grid of pending articles: a table model over the session's pending
// list. The grid's header row is the model's column header.
#pragma once

#include <QAbstractTableModel>

namespace trovex {

class PendingList;

class PendingGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PendingGridModel(PendingList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // The list changed under the model.
    void Refresh();

private:
    PendingList& list_;
};

}  // namespace trovex
