#pragma once

#include "snippets/scenetreemodel.h"
#include "snippets/snippetjson.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <memory>

namespace kelva::snippets {

// The top row of a snippet leaf, then the sub-topics that enclose it, outermost first.
using Way = QList<QStandardItem *>;

// One category file turned into tree rows, built aside so that nothing of the panel
// changes unless the whole file could be used.
struct SnippetTree
{
    std::unique_ptr<SceneTreeModel> model; // two columns: the tree, the help cell
    QList<Way> ways;                       // one per snippet leaf, in load order
    QStringList rootTexts;                 // display texts of the top rows
    QStringList snippets;                  // every snippet text, in load order
    QStringList skipped;                   // values outside the format, left out
};

// Builds the rows of a parsed category file. A topic gets a help cell when its help page
// exists below `helpFolder` (which ends in "/"). Snippet rows get `snippetFont`.
class SnippetTreeBuilder
{
public:
    SnippetTreeBuilder(const QFont &snippetFont, const QString &helpFolder);

    SnippetTree build(const Json &data);

private:
    void TreeViewFill(SceneTreeModel *model, const Json &data);
    void AddChild(const Json &children, QStandardItem *parent, const QString &key);

    QFont m_font;
    QString m_helpFolder;
    SnippetTree m_tree;
    QStandardItem *treeViewParent = nullptr;
    Way treeViewWayBuffer;
};

inline const QString SnippetToolTip =
    QStringLiteral("Bu kodu editöre sürükle-bırak şeklinde taşıyabilirsiniz");
inline const QString HelpCellIcon = QStringLiteral(":/icon/images/treeview-help.png");

} // namespace kelva::snippets
