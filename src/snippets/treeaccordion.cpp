#include "snippets/treeaccordion.h"

#include <QStandardItemModel>
#include <QTreeView>

namespace kelva::snippets {

namespace {

// The item behind an index; null for an index of a tree that has been replaced.
QStandardItem *itemOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const QStandardItemModel *>(index.model());
    return model ? model->itemFromIndex(index) : nullptr;
}

// The node's top row, then each sub-topic down to the node itself.
Way ancestry(const QModelIndex &index)
{
    Way way;
    for (QStandardItem *item = itemOf(index); item; item = item->parent())
        way.prepend(item);
    return way;
}

} // namespace

TreeAccordion::TreeAccordion(QTreeView *view, const QList<Way> &ways)
    : m_view(view),
      m_ways(ways)
{}

void TreeAccordion::expandTreeView(const QModelIndex &index)
{
    if (!index.parent().isValid())
        openTopRow(index);
    else
        openSubTopic(index);
}

void TreeAccordion::openTopRow(const QModelIndex &index)
{
    // Closing a top row leaves its sub-topics open but hidden; close those too.
    const QList<QPersistentModelIndex> topRows = expandedData;
    for (const QPersistentModelIndex &open : topRows)
        m_view->collapse(open);
    const QList<QPersistentModelIndex> line = expandedChildData;
    for (const QPersistentModelIndex &open : line)
        m_view->collapse(open);
    expandedChildData.clear();
    expandedData.append(index);
    expandedChildData.append(index);
}

void TreeAccordion::openSubTopic(const QModelIndex &index)
{
    expandedChildData.append(index);
    const int n = expandedChildData.size();
    bool finish = true;
    for (const Way &way : m_ways) {
        for (int k = 0; k < n; ++k) {
            if (k >= way.size()) {
                realign();
                return;
            }
            if (itemOf(expandedChildData.at(k)) != way.at(k))
                finish = false;
        }
        if (finish)
            return;
    }
}

void TreeAccordion::realign()
{
    // The node's way: its own ancestors, which is where any way through it begins.
    const Way way = ancestry(expandedChildData.last());
    int p = 0;
    QList<QPersistentModelIndex> closed;
    const QList<QPersistentModelIndex> line = expandedChildData;
    for (const QPersistentModelIndex &open : line) {
        QStandardItem *item = itemOf(open);
        if (item && p < way.size() && item == way.at(p)) {
            ++p;
        } else {
            m_view->collapse(open);
            closed.append(open);
        }
    }
    for (const QPersistentModelIndex &gone : closed)
        expandedChildData.removeOne(gone); // collapseTreeView may have removed it already
}

void TreeAccordion::collapseTreeView(const QModelIndex &index)
{
    expandedData.removeOne(QPersistentModelIndex(index));
    expandedChildData.removeOne(QPersistentModelIndex(index));
}

} // namespace kelva::snippets
