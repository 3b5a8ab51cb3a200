// The category column of the snippet panel: the buttons made from the catalogue, the
// choice of a category, and the up and down arrows.

#include "snippets/uclmmenus.h"

#include "snippets/catalogue.h"
#include "snippets/menubutton.h"
#include "widgets/pictures.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QTreeView>

namespace kelva::snippets {

namespace {

// Gives bare declarations without a selector, so the result can be a button's whole sheet or go
// inside a `QToolButton {...}` block, as addCategoryButton does.
QString plainStyle(const QString &colour, const QString &size)
{
    return QStringLiteral("background-color: %1; color: white; font: %2pt; padding-top:10px;")
        .arg(colour, size);
}

const QString Normal = QStringLiteral("#394b58");
// Same colour as the tree's background, so the active button looks joined to the tree.
const QString Active = QStringLiteral("#6b899f");
const QString ArrowSize = QStringLiteral("10");

// What an arrow move changes before it loads the category, to be put back if that fails.
struct ColumnState
{
    int activeMenu;
    int previousActiveMenu;
    // Counts from 0, unlike the two numbers above; -1 when no row is current.
    int row;
    // Whole sheets are kept because the active number alone cannot rebuild them: text sizes
    // differ, and only the sheets from addCategoryButton have a hover rule.
    QMap<int, QString> styles;
};

} // namespace

QString UcLMMenus::buttonStyle(bool active) const
{
    return plainStyle(active ? Active : Normal, QString::number(m_fontSize));
}

QString UcLMMenus::treeMenuFolder() const
{
    return m_treeMenuFolder;
}

void UcLMMenus::FillMenuCategories()
{
    // All or nothing: a catalogue that cannot be read whole gives no categories.
    QList<CatalogueEntry> entries;
    try {
        entries = readCatalogue(treeMenuFolder() + QStringLiteral("menus.json"));
    } catch (const std::exception &e) {
        noteLoadFailure(QStringLiteral("menus.json"), e);
        // menuItemCount and activeMenu stay 0, which makes setupUi hide the down arrow.
        return;
    }
    menuItemCount = entries.size();
    for (int i = 0; i < entries.size(); ++i)
        addCategoryButton(i + 1, entries.at(i));
    if (menuItemCount > 0) {
        // Marks the first category without reading its file. A first click on it therefore counts
        // as choosing the active category again, and the toggle opens the closed tree.
        toolButtons.value(1)->setStyleSheet(buttonStyle(true));
        previousActiveMenu = 1;
        activeMenu = 1;
    }
}

// Must be called with 1, 2, 3 and so on in order: jsonFiles is appended to, and moveBy finds
// category n at position n - 1.
void UcLMMenus::addCategoryButton(int number, const CatalogueEntry &entry)
{
    auto *listItem = new QListWidgetItem;
    auto *container = new QWidget;
    jsonFiles.append({entry.jsonFile, entry.forceNewPage});

    auto *button = new QToolButton;
    toolButtons.insert(number, button);
    const QString size = QString::number(m_fontSize);
    button->setStyleSheet(QStringLiteral("QToolButton {%1}\nQToolButton:hover {%2}\n")
                              .arg(plainStyle(Normal, size), plainStyle(Active, size)));
    button->setFixedWidth(leftToolMenuWidth);
    button->setFixedHeight(leftToolMenuWidth);

    // A font size of 12 gives a 48-pixel icon, from a picture asked for at 96.
    const int side = m_fontSize * 4;
    const QIcon icon = widgets::pictureIcon(entry.icon, 2 * side);
    button->setIconSize(QSize(side, side));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(icon);
    button->setText(entry.text);
    button->setFont(font);
    // The lambda copies the file name and flag because `entry` belongs to a list that ends with
    // FillMenuCategories.
    connect(button, &QToolButton::clicked, this,
            [this, number, file = entry.jsonFile, newPage = entry.forceNewPage] {
                chooseCategory(file, number, newPage);
            });
    button->setObjectName(QStringLiteral("toolButton"));

    auto *layout = new QHBoxLayout;
    layout->addWidget(button);
    layout->addStretch();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    container->setLayout(layout);

    // A list row does not take its widget's size by itself, so the hint is copied. The item must
    // be in the list before setItemWidget, which hands the container to the list.
    listItem->setSizeHint(container->sizeHint());
    listWidget->addItem(listItem);
    listWidget->setItemWidget(listItem, container);
}

// A number without a button, such as 0, gives a null pointer and is ignored.
void UcLMMenus::restyle(int number, const QString &sheet)
{
    if (QToolButton *button = toolButtons.value(number))
        button->setStyleSheet(sheet);
}

void UcLMMenus::MenuActionClick(const QString &jsonFile, int index, bool newPage)
{
    // The file is read first: when it cannot be used, the panel stays as it was.
    ReadFromFile(jsonFile);
    forceNewPage = newPage;
    // The old button is reset before the new one is marked, so choosing the same category again
    // still ends with the active style.
    if (activeMenu != 0)
        restyle(activeMenu, buttonStyle(false));
    restyle(index, buttonStyle(true));
    previousActiveMenu = activeMenu;
    activeMenu = index;
    if (activeMenu == previousActiveMenu)
        hideTreeView();
    else
        hideTreeView(true);
}

void UcLMMenus::chooseCategory(const QString &jsonFile, int index, bool newPage)
{
    try {
        MenuActionClick(jsonFile, index, newPage);
    } catch (const std::exception &e) {
        reportCategoryFailure(jsonFile, e);
    }
}

void UcLMMenus::moveDown()
{
    if (menuItemCount > activeMenu)
        moveBy(1);
    // Tested after the move: with 3 categories, going from 2 to 3 hides the arrow. A failed load
    // puts activeMenu back to 2, and the arrow stays.
    if (menuItemCount <= activeMenu)
        downButton->hide();
}

void UcLMMenus::moveUp()
{
    // moveBy sets the row only for a step down, so a step up moves it here.
    if (listWidget->count() > 0)
        listWidget->setCurrentRow(qMax(0, listWidget->currentRow() - 1));
    if (activeMenu > 1)
        moveBy(-1);
    if (activeMenu <= 1)
        upButton->hide();
}

// The callers make sure that activeMenu + step lies between 1 and menuItemCount; jsonFiles.at()
// depends on it.
void UcLMMenus::moveBy(int step)
{
    ColumnState before{activeMenu, previousActiveMenu, listWidget->currentRow(), {}};
    for (auto it = toolButtons.cbegin(); it != toolButtons.cend(); ++it)
        before.styles.insert(it.key(), it.value()->styleSheet());

    // The old button must be reset here, because activeMenu already holds the new number when
    // MenuActionClick looks for a button to reset.
    restyle(activeMenu, plainStyle(Normal, ArrowSize));
    previousActiveMenu = activeMenu;
    activeMenu += step;
    restyle(activeMenu, plainStyle(Active, ArrowSize));
    if (step > 0) {
        listWidget->setCurrentRow(activeMenu - 1);
        listWidget->scrollToItem(listWidget->currentItem());
    }
    const QPair<QString, bool> &file = jsonFiles.at(activeMenu - 1);
    try {
        MenuActionClick(file.first, activeMenu, file.second);
    } catch (const std::exception &e) {
        activeMenu = before.activeMenu;
        previousActiveMenu = before.previousActiveMenu;
        listWidget->setCurrentRow(before.row);
        for (auto it = before.styles.cbegin(); it != before.styles.cend(); ++it)
            restyle(it.key(), it.value());
        reportCategoryFailure(file.first, e);
        return;
    }
    // activeMenu was changed beforehand, so MenuActionClick saw the active category chosen again
    // and toggled the tree; this call leaves it open either way. The opposite arrow is shown since
    // there is now a category to go back to.
    hideTreeView(true);
    (step > 0 ? upButton : downButton)->show();
}

} // namespace kelva::snippets
