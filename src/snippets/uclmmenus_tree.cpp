// The tree side of the snippet panel: loading a category, the help topics of all
// categories, and the clicks and expansions in the tree.

#include "snippets/uclmmenus.h"

#include "snippets/treehelpdialog.h"

#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTextStream>
#include <QTreeView>

namespace kelva::snippets {

QString UcLMMenus::helpFolder() const
{
    return m_helpFolder;
}

void UcLMMenus::ReadFromFile(const QString &dosya)
{
    const Json data = readJsonObject(treeMenuFolder() + dosya);
    SnippetTree tree = SnippetTreeBuilder(font, helpFolder()).build(data);
    for (const QString &note : qAsConst(tree.skipped))
        QTextStream(stdout) << "error: " << dosya << ": skipped " << note << Qt::endl;

    // Only a complete tree replaces the one shown, together with its ways.
    for (const QString &text : qAsConst(tree.snippets))
        childNodes().insert(text);
    treeViewRootData += tree.rootTexts;
    treeViewWay = std::move(tree.ways);
    QAbstractItemModel *previous = treeView->model();
    SceneTreeModel *model = tree.model.release();
    model->setParent(this);
    treeView->setModel(model);
    if (previous && previous->parent() == this)
        previous->deleteLater();
    treeView->setAutoScroll(false);
    treeView->setColumnWidth(0, 260);
}

void UcLMMenus::FillHelpDialogWords()
{
    for (const auto &[file, newPage] : qAsConst(jsonFiles)) {
        Q_UNUSED(newPage);
        try {
            const Json data = readJsonObject(treeMenuFolder() + file);
            for (const auto &member : data.items()) {
                const QString key = QString::fromStdString(member.key());
                descriptions.insert(topicHelpId(key), topicDisplayText(key));
            }
        } catch (const std::exception &e) {
            noteLoadFailure(file, e); // the category only loses its help topics
        }
    }
    TreeViewItemFill(descriptions);
}

void UcLMMenus::expanded(const QModelIndex &index)
{
    if (index.column() == 0)
        return;
    try {
        const auto *model = qobject_cast<const QStandardItemModel *>(treeView->model());
        const QStandardItem *top = model ? model->item(index.row(), 0) : nullptr;
        if (!top || !descriptions.hasDisplayText(top->text()))
            return;
        helpDialog.reset(); // closes the dialog opened before
        helpDialog = std::make_unique<TreeHelpDialog>(m_settings, top->text());
        helpDialog->setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Window);
        QSize least(1200, 800);
        if (const QScreen *screen = this->screen())
            least = least.boundedTo(screen->availableGeometry().size());
        helpDialog->setMinimumSize(least);
        helpDialog->setMaximumSize(16777215, 16777215);
        // Help belongs to the editor: closing the editor must still end the program.
        helpDialog->setAttribute(Qt::WA_QuitOnClose, false);
        helpDialog->show();
    } catch (const std::exception &e) {
        QTextStream(stdout) << "error: " << e.what() << Qt::endl;
    }
}

void UcLMMenus::expandTreeView(const QModelIndex &index)
{
    accordion->expandTreeView(index);
}

void UcLMMenus::collapseTreeView(const QModelIndex &index)
{
    accordion->collapseTreeView(index);
}

} // namespace kelva::snippets
