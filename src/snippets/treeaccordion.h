#pragma once

#include "snippets/snippettree.h"

#include <QList>
#include <QPersistentModelIndex>

class QTreeView;

namespace kelva::snippets {

// Closes branches of the snippet tree as others open. Opening a top row closes
// everything open before; opening a sub-topic, once the open line has grown longer than
// a recorded way, closes the open nodes that are not its ancestors.
//
// Nodes are told apart by identity (the model's items), never by their texts, so
// sub-topics that share a name, or share one with a top row, behave like any other.
//
// Feed it the view's `expanded` and `collapsed` signals. Collapsing from inside
// expandTreeView re-enters collapseTreeView, so the walks work on copies. GUI thread.
class TreeAccordion
{
public:
    // `ways` is the panel's list of ways for the tree shown; it must outlive the accordion.
    TreeAccordion(QTreeView *view, const QList<Way> &ways);

    void expandTreeView(const QModelIndex &index);
    void collapseTreeView(const QModelIndex &index);

    // Top rows opened and not closed since; entries of replaced trees stay, inert.
    QList<QPersistentModelIndex> expandedData;
    // The open line: the top row opened last, then each node opened below it.
    QList<QPersistentModelIndex> expandedChildData;

private:
    void openTopRow(const QModelIndex &index);
    void openSubTopic(const QModelIndex &index);
    void realign();

    QTreeView *m_view;
    const QList<Way> &m_ways;
};

} // namespace kelva::snippets
