#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace kelva::snippets {

// The left-hand snippet menu: a column of category buttons and, beside it, the tree of
// the chosen category's snippets, whose drags carry the snippet as "text/plain".
// GUI thread only.
//
// MenuActionClick is virtual and always called through the object, so a subclass that
// logs the choice sees every category pick (buttons and the up/down arrows).
class UcLMMenus : public QWidget
{
    Q_OBJECT

public:
    static constexpr int OpenWidth = 427;
    static constexpr int ClosedWidth = 115;

    explicit UcLMMenus(QWidget *parent = nullptr);

    // Chooses category `index` (its file is `jsonFile`): highlights its button, loads the
    // tree and opens it, or toggles the tree when the same category is chosen again.
    virtual void MenuActionClick(const QString &jsonFile, int index, bool forceNewPage);

    // Keeps `solmenu`; opening the tree later fixes its width at 427, closing at 115.
    void solGenislik(QWidget *solmenu);

    bool forceNewPage = false;
    QList<QToolButton *> toolButtons;

private:
    void setTreeOpen(bool open);

    QVBoxLayout *m_buttons = nullptr;
    QTreeView *m_tree = nullptr;
    QPointer<QWidget> m_solmenu;
    int m_current = -1;
};

} // namespace kelva::snippets
