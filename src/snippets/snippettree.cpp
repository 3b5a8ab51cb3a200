/*
 * Walks a parsed category file and builds its tree rows, noting for each snippet leaf the rows
 * that lead to it. TreeViewFill makes the top rows and AddChild recurses below them. They share
 * treeViewParent, the current top row, and treeViewWayBuffer, the sub-topics open at that moment.
 * The ways point at items the model owns, so they are valid only while that model and its rows
 * live.
 */
#include "snippets/snippettree.h"

#include <QFileInfo>

namespace kelva::snippets {

SnippetTreeBuilder::SnippetTreeBuilder(const QFont &snippetFont, const QString &helpFolder)
    : m_font(snippetFont),
      m_helpFolder(helpFolder)
{}

SnippetTree SnippetTreeBuilder::build(const Json &data)
{
    m_tree = SnippetTree();
    m_tree.model = std::make_unique<SceneTreeModel>();
    m_tree.model->setColumnCount(2);
    TreeViewFill(m_tree.model.get(), data);
    treeViewParent = nullptr;
    return std::move(m_tree);
}

void SnippetTreeBuilder::TreeViewFill(SceneTreeModel *model, const Json &data)
{
    for (const auto &[rawKey, value] : data.items()) {
        const QString key = QString::fromStdString(rawKey);
        const QString display = topicDisplayText(key);
        m_tree.rootTexts.append(display);

        auto *item = new QStandardItem(key);
        // Must be set before AddChild, which starts each way with it.
        treeViewParent = item;
        AddChild(value, item, key);
        item->setText(display);
        item->setToolTip(display);

        // Anything at the page's path counts, a folder too (a key starting with "#").
        if (QFileInfo::exists(m_helpFolder + topicPageFile(key)))
            model->appendRow({item, new StandardItem(HelpCellIcon)});
        else
            model->appendRow(item);
    }
}

void SnippetTreeBuilder::AddChild(const Json &children, QStandardItem *parent, const QString &key)
{
    if (children.is_object()) {
        for (const auto &[rawKey, value] : children.items()) {
            const QString subKey = QString::fromStdString(rawKey);
            auto *item = new QStandardItem(subKey);
            item->setToolTip(subKey);
            parent->appendRow(item);
            treeViewWayBuffer.append(item);
            AddChild(value, item, subKey);
            // Undoes the append above, so the next sibling starts with its parent's line and the
            // buffer is empty again after each top row.
            treeViewWayBuffer.removeLast();
        }
    } else if (children.is_string()) {
        const QString code = toQString(children);
        auto *item = new QStandardItem(code);
        item->setFont(m_font);
        item->setToolTip(SnippetToolTip);
        m_tree.snippets.append(code);
        parent->appendRow(item);
        // A snippet in B, inside A, under top row T records {T, A, B}; one directly under T
        // records {T}. The leaf itself is not part of its way.
        m_tree.ways.append(Way{treeViewParent} + treeViewWayBuffer);
    } else if (!children.is_null()) {
        m_tree.skipped.append(QStringLiteral("a %1 value under \"%2\"")
                                  .arg(QLatin1String(children.type_name()), key));
    }
}

} // namespace kelva::snippets
