#pragma once

#include <QSet>
#include <QStandardItem>
#include <QStandardItemModel>

namespace kelva::snippets {

// Every snippet text loaded into any tree so far. Only membership is asked: a drag gives
// text only for rows whose text is in it. Grows for the life of the program; GUI thread.
QSet<QString> &childNodes();

// The snippet tree's model. A drag out of it is a copy and carries the dragged row's
// text as "text/plain" when that text is a snippet; any other row gives no format.
class SceneTreeModel : public QStandardItemModel
{
    Q_OBJECT

public:
    using QStandardItemModel::QStandardItemModel;

    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
};

// An icon-only cell (the help cell beside a topic).
class StandardItem : public QStandardItem
{
public:
    explicit StandardItem(const QString &image_path);
};

} // namespace kelva::snippets
