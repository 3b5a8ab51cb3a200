#pragma once

#include "snippets/snippettree.h"
#include "snippets/topictable.h"
#include "snippets/treeaccordion.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QFrame;
class QGridLayout;
class QListWidget;
class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace kelva::config {
class Settings;
}

namespace kelva::snippets {

struct CatalogueEntry;
class MenuButton;
class TreeHelpDialog;

// The snippet menu at the left edge of the main window: a 115-pixel column of category
// buttons between an up and a down arrow, and beside it the tree of the active
// category's snippets, which opens and closes. A snippet leaves the tree only by a drag,
// as "text/plain"; `forceNewPage` tells the editors whether that category's snippets
// want an empty page.
//
// Every category change, by a button or an arrow, goes through the virtual
// MenuActionClick, so a subclass that extends it sees all of them. MenuActionClick throws
// SnippetFileError when the category file cannot be used; nothing of the panel has
// changed then, and the button or arrow that called it reports the failure.
//
// A bad catalogue or category file never stops the panel from being built: a bad
// catalogue leaves the panel without categories, a bad category file only loses its help
// topics, and either is reported once the panel is first shown. GUI thread only.
class UcLMMenus : public QWidget
{
    Q_OBJECT

public:
    static constexpr int leftToolMenuWidth = 115;
    static constexpr int OpenWidth = 427;
    static constexpr int ClosedWidth = leftToolMenuWidth;

    // `settings`: the program's settings service, which must outlive the panel. The
    // editor font and size and the two folders are read once, here, and stay for the
    // panel's life; each help dialog reads the help folder again when it opens.
    explicit UcLMMenus(const config::Settings &settings, QWidget *parent = nullptr);
    ~UcLMMenus() override;

    void hideTreeView(bool control = false);
    // Keeps `solmenu` as the widget whose width opens and closes; null keeps the last one.
    void solGenislik(QWidget *solmenu = nullptr);
    virtual void expanded(const QModelIndex &index);
    virtual void ReadFromFile(const QString &dosya);
    void moveUp();
    void moveDown();
    virtual void FillMenuCategories();
    // Makes category `index` (1-based, file `jsonFile`) the active one and loads its tree;
    // choosing the active category again opens or closes the tree.
    virtual void MenuActionClick(const QString &jsonFile, int index, bool forceNewPage);
    void retranslateUi(QWidget *form);
    virtual void FillHelpDialogWords();
    virtual void expandTreeView(const QModelIndex &index);
    virtual void collapseTreeView(const QModelIndex &index);

    // What went wrong while the panel was built ("" when nothing did).
    QString loadWarning() const { return m_loadWarning; }

    QFont font;

    QTreeView *treeView = nullptr;
    MenuButton *downButton = nullptr;
    MenuButton *upButton = nullptr;
    QFrame *frame_solmenu = nullptr;
    QGridLayout *gridLayout = nullptr;
    QVBoxLayout *leftMenuLayout = nullptr;
    QListWidget *listWidget = nullptr;

    QMap<int, QToolButton *> toolButtons;  // category number (from 1) -> button
    QList<QPair<QString, bool>> jsonFiles; // (category file, forceNewPage) per button
    int menuItemCount = 0;
    int activeMenu = 0; // 0: no category
    int previousActiveMenu = 0;
    bool forceNewPage = false;
    QPointer<QWidget> solmenu;

    TopicTable descriptions;
    QStringList treeViewRootData;
    QList<Way> treeViewWay;
    std::unique_ptr<TreeAccordion> accordion; // keeps expandedData, expandedChildData
    std::unique_ptr<TreeHelpDialog> helpDialog;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupUi(QWidget *form, QWidget *treeParent);
    void buildCategoryColumn(QWidget *form);
    void buildTreeView();
    void addCategoryButton(int number, const CatalogueEntry &entry);
    void restyle(int number, const QString &sheet);
    QString buttonStyle(bool active) const;
    QString treeMenuFolder() const;
    QString helpFolder() const;
    // Runs a category change for a button or an arrow; a failure is reported, not thrown.
    void chooseCategory(const QString &jsonFile, int index, bool newPage);
    void moveBy(int step);
    void reportCategoryFailure(const QString &jsonFile, const std::exception &error);
    void noteLoadFailure(const QString &file, const std::exception &error);

    const config::Settings &m_settings;
    int m_fontSize;
    QString m_treeMenuFolder;
    QString m_helpFolder;
    QString m_loadWarning;
    bool m_warningShown = false;
};

} // namespace kelva::snippets
