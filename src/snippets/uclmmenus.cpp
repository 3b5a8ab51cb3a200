#include "snippets/uclmmenus.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kelva::snippets {

UcLMMenus::UcLMMenus(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("leftMenu"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("leftMenuButtons"));
    column->setFixedWidth(ClosedWidth);
    m_buttons = new QVBoxLayout(column);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->addStretch(1);
    row->addWidget(column);

    m_tree = new QTreeView(this);
    m_tree->setHeaderHidden(true);
    m_tree->setDragEnabled(true);
    m_tree->hide();
    row->addWidget(m_tree);
    setFixedWidth(ClosedWidth);
}

void UcLMMenus::MenuActionClick(const QString &jsonFile, int index, bool newPage)
{
    Q_UNUSED(jsonFile);
    forceNewPage = newPage;
    if (index == m_current) {
        setTreeOpen(!m_tree->isVisible());
        return;
    }
    m_current = index;
    setTreeOpen(true);
}

void UcLMMenus::solGenislik(QWidget *solmenu)
{
    if (solmenu)
        m_solmenu = solmenu;
}

void UcLMMenus::setTreeOpen(bool open)
{
    m_tree->setVisible(open);
    if (m_solmenu)
        m_solmenu->setFixedWidth(open ? OpenWidth : ClosedWidth);
}

} // namespace kelva::snippets
