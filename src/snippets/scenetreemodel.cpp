/*
 * Lets snippet rows be dragged out as plain text. mimeData looks the row's text up in childNodes()
 * when the drag starts, so a text must be in that set before its row can carry it.
 */
#include "snippets/scenetreemodel.h"

#include <QIcon>
#include <QMimeData>

namespace kelva::snippets {

QSet<QString> &childNodes()
{
    static QSet<QString> texts;
    return texts;
}

QMimeData *SceneTreeModel::mimeData(const QModelIndexList &indexes) const
{
    auto *data = new QMimeData;
    if (indexes.isEmpty())
        return data;
    // Only the first index counts, even if several are dragged.
    const QString text = indexes.first().data(Qt::DisplayRole).toString();
    if (childNodes().contains(text))
        data->setText(text);
    return data;
}

Qt::DropActions SceneTreeModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

bool SceneTreeModel::canDropMimeData(const QMimeData *, Qt::DropAction, int, int,
                                     const QModelIndex &) const
{
    return true;
}

StandardItem::StandardItem(const QString &image_path)
{
    if (!image_path.isEmpty())
        setData(QIcon(image_path), Qt::DecorationRole);
}

} // namespace kelva::snippets
