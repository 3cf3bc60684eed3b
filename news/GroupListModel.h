// The available newsgroups of the options dialog as a list model over a
// GroupList: it hands out only the rows the view asks for, each with a check
// box whose state (the row's mark) the model keeps.
#pragma once

#include <QAbstractListModel>

#include <vector>

#include "nntp/GroupList.h"

namespace trovex {

class GroupListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit GroupListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reads the list file; the marks are cleared.
    GroupList::LoadResult Load(const std::string& path);
    void Clear();
    // Filter mode with `text`, or every line; the marks are cleared.
    void SetFilter(const QString& text);
    void ClearFilter();

    const GroupList& List() const { return list_; }
    bool Marked(std::size_t row) const { return row < marks_.size() && marks_[row]; }
    void SetMarked(std::size_t row, bool marked);
    // The marked rows, in order.
    std::vector<std::size_t> MarkedRows() const;
    void ClearMarks();

private:
    GroupList list_;
    std::vector<char> marks_;
};

}  // namespace trovex
