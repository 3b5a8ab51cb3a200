/*
 * Builds the snippet panel's two halves, the category column and the tree beside it, then opens
 * and closes the tree and reports load failures. The constructor runs setupUi, whose order
 * matters: the arrows must exist before the column styles them, the list before categories fill
 * it, and the grid before the tree is placed in it. Failures met while building are gathered in
 * m_loadWarning until showEvent finds a visible main window. A failed category change later goes
 * straight to the status bar through reportCategoryFailure.
 */
#include "snippets/uclmmenus.h"

#include "config/configuration.h"
#include "config/settings.h"
#include "snippets/menubutton.h"
#include "snippets/treehelpdialog.h"
#include "widgets/interfacefont.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace kelva::snippets {

namespace {

const QString RedStatus = QStringLiteral(
    "QStatusBar{padding-left:8px;background:rgba(255,0,0,255);color:white;font-weight:bold;}");

// `%1` is the sheet's only place marker, so a size of 12 gives `font: 12pt`. The `:!has-children`
// rules are more specific than the plain `::item` rule and so turn the leaves yellow while topics
// stay blue.
QString treeStyle(int size)
{
    const QString n = QString::number(size);
    return QStringLiteral(
               "QTreeView {background-color: #6b899f; padding: 8px; outline: 0px; "
               "selection-background-color: transparent; font: %1pt;}\n"
               "QTreeView::item {padding-left: 10px; margin-bottom: 8px; "
               "background-color: rgb(0, 172, 234); color: white; "
               "selection-background-color: transparent;}\n"
               "QTreeView::branch:has-siblings:!adjoins-item {border-image: "
               "url(:/icon/images/vline.png) 0; background-color: transparent;}\n"
               "QTreeView::branch:has-siblings:adjoins-item {border-image: "
               "url(:/icon/images/branch-more.png) 0; background-color: transparent;}\n"
               "QTreeView::branch:!has-children:!has-siblings:adjoins-item {border-image: "
               "url(:/icon/images/branch-end.png) 0; background-color: transparent;}\n"
               "QTreeView::branch:has-children:!has-siblings:closed,\n"
               "QTreeView::branch:closed:has-children:has-siblings {border-image: none; "
               "image: url(:/icon/images/branch-closed.png); background-color: transparent; "
               "padding-right: 8px; padding-bottom: 10px;}\n"
               "QTreeView::branch:open:has-children:!has-siblings,\n"
               "QTreeView::branch:open:has-children:has-siblings {border-image: none; "
               "image: url(:/icon/images/branch-open.png); background-color: transparent; "
               "padding-right: 8px; padding-bottom: 10px;}\n"
               "QTreeView::item:!has-children {border-radius: 0px 0px 0px 0px; "
               "border: 3px solid #fff933; padding-left: 20px; margin: 10px; "
               "background-color: #fff933; color: black;}\n"
               "QTreeView::item:!has-children::hover {border-radius: 0px 0px 0px 0px; "
               "border: 3px solid #fff933; padding-left: 20px; margin: 10px; "
               "background-color: #ffeaf4; color: black;}\n"
               "QTreeView::item:open {background-color: #00bcdd;}\n")
        .arg(n);
}

} // namespace

// The settings are read in the initialisers because setupUi already needs them: FillMenuCategories
// uses the menu folder and the buttons use the font size. Virtual methods called from here run
// this class's version, not a subclass's override.
UcLMMenus::UcLMMenus(const config::Settings &settings, QWidget *parent)
    : QWidget(parent),
      m_settings(settings),
      m_fontSize(settings.number(config::keys::editorFontSize)),
      m_treeMenuFolder(config::Configuration::getHomeDir()
                       + settings.text(config::keys::treeMenuFolder)),
      m_helpFolder(config::Configuration::getHomeDir() + settings.text(config::keys::helpFolder))
{
    font = widgets::interfaceFont(settings);
    setupUi(this, parent);
    // At this point the first category is active or there is none, so nothing lies above; moveBy
    // shows the arrow after a step down.
    upButton->hide();
}

// Defined here because the header only forward-declares TreeHelpDialog, and unique_ptr needs the
// complete type to delete it.
UcLMMenus::~UcLMMenus() = default;

void UcLMMenus::setupUi(QWidget *form, QWidget *treeParent)
{
    // The tree starts under `treeParent`, but adding it to the form's grid in buildTreeView moves
    // it under the form. The explicit hide survives form->show(), so the panel opens with the tree
    // closed.
    treeView = new QTreeView(treeParent);
    treeView->setFont(font);
    treeView->hide();
    downButton = new MenuButton(QIcon(QStringLiteral(":/icon/images/down.png")));
    upButton = new MenuButton(QIcon(QStringLiteral(":/icon/images/up.png")));
    toolButtons.clear();
    form->setObjectName(QStringLiteral("Form"));

    buildCategoryColumn(form);

    FillMenuCategories();
    // Categories count from 1 and rows from 0, so category 1 is row 0. After a failed or empty
    // catalogue activeMenu is 0 and no row is chosen.
    if (activeMenu > 0)
        listWidget->setCurrentRow(activeMenu - 1);
    leftMenuLayout->addWidget(upButton);
    leftMenuLayout->addWidget(listWidget);
    leftMenuLayout->addWidget(downButton);
    leftMenuLayout->setSpacing(0);
    connect(downButton, &QPushButton::clicked, this, &UcLMMenus::moveDown);
    connect(upButton, &QPushButton::clicked, this, &UcLMMenus::moveUp);
    if (menuItemCount == 0)
        downButton->hide(); // nothing to move through

    buildTreeView();
    descriptions = TopicTable();
    treeViewRootData.clear();
    treeViewWay.clear();
    // expandTreeView and collapseTreeView use the accordion without a null check, so it must exist
    // before a tree item can be opened.
    accordion = std::make_unique<TreeAccordion>(treeView, treeViewWay);
    form->show();
    // Needs jsonFiles from FillMenuCategories and the fresh `descriptions` above, which it fills.
    FillHelpDialogWords();
}

void UcLMMenus::buildCategoryColumn(QWidget *form)
{
    frame_solmenu = new QFrame(form);
    frame_solmenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    frame_solmenu->setFrameShadow(QFrame::Raised);
    frame_solmenu->setObjectName(QStringLiteral("frame_solmenu"));

    // Grid column 0 holds the category frame; buildTreeView puts the tree in column 1.
    gridLayout = new QGridLayout(form);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addWidget(frame_solmenu, 0, 0, 1, 1);
    gridLayout->setSpacing(0);

    leftMenuLayout = new QVBoxLayout(frame_solmenu);
    leftMenuLayout->setObjectName(QStringLiteral("leftMenuLayout"));
    leftMenuLayout->setContentsMargins(0, 0, 0, 0);

    upButton->setIconSize(QSize(50, 50));
    upButton->setCursor(Qt::PointingHandCursor);
    connect(upButton, &MenuButton::moveSignal, this, &UcLMMenus::moveUp);
    upButton->setFixedWidth(leftToolMenuWidth);
    upButton->setFixedHeight(32);
    upButton->setStyleSheet(QStringLiteral("QPushButton {background-color: #394b58; "
                                           "border:none}QPushButton:hover {background-color: "
                                           "#6b899f; border:none}"));

    downButton->setIconSize(QSize(50, 50));
    downButton->setFixedWidth(leftToolMenuWidth);
    downButton->setFixedHeight(32);
    downButton->setCursor(Qt::PointingHandCursor);
    connect(downButton, &MenuButton::moveSignal, this, &UcLMMenus::moveDown);
    downButton->setStyleSheet(QStringLiteral("QPushButton {background-color: #394b58; "
                                             "border:none;}QPushButton:hover "
                                             "{background-color: #6b899f; border:none} "));

    listWidget = new QListWidget(frame_solmenu);
    listWidget->setStyleSheet(QStringLiteral("background-color: #394b58; border:none; "));
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget->setFixedWidth(leftToolMenuWidth);
}

void UcLMMenus::buildTreeView()
{
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Equal minimum and maximum widths fix the tree at 310 pixels, which fits the 427 - 115 = 312
    // that OpenWidth leaves beside the column. 16777215 is Qt's "no limit", so only the height can
    // grow.
    treeView->setMinimumSize(QSize(310, 410));
    treeView->setMaximumSize(QSize(310, 16777215));
    gridLayout->addWidget(treeView, 0, 1, 1, 1);
    treeView->setCursor(Qt::PointingHandCursor);
    treeView->setIndentation(32);
    treeView->setStyleSheet(treeStyle(m_fontSize));
    treeView->setItemsExpandable(true);
    treeView->setDragDropMode(QAbstractItemView::DragOnly);
    treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView->setHeaderHidden(true);
    // The slot named `expanded` answers clicks; the view's own `expanded` signal goes to
    // expandTreeView.
    connect(treeView, &QTreeView::clicked, this, &UcLMMenus::expanded);
    connect(treeView, &QTreeView::expanded, this, &UcLMMenus::expandTreeView);
    connect(treeView, &QTreeView::collapsed, this, &UcLMMenus::collapseTreeView);
}

void UcLMMenus::retranslateUi(QWidget *form)
{
    form->setWindowTitle(QCoreApplication::translate("Form", "Form"));
}

void UcLMMenus::solGenislik(QWidget *widget)
{
    if (widget)
        solmenu = widget;
}

// Toggles the tree, or with `control` true opens it whatever its state: a visible tree gives false
// || true, so it stays open. isVisible() is also false while a parent is hidden, so a call made
// then opens the tree.
void UcLMMenus::hideTreeView(bool control)
{
    const bool open = !treeView->isVisible() || control;
    treeView->setVisible(open);
    // A QPointer turns null when its widget is destroyed, so this test also covers a widget that
    // has gone.
    if (solmenu)
        solmenu->setFixedWidth(open ? OpenWidth : ClosedWidth);
}

// The first failure writes the prefix and later ones add a comma, so two failures end in "a.json,
// b.json". Only file names reach the learner; the error text goes to standard output.
void UcLMMenus::noteLoadFailure(const QString &file, const std::exception &error)
{
    QTextStream(stdout) << "error: " << error.what() << Qt::endl;
    if (!m_loadWarning.isEmpty())
        m_loadWarning += QStringLiteral(", ");
    else
        m_loadWarning = QStringLiteral("Kod örnekleri yüklenemedi: ");
    m_loadWarning += file;
}

void UcLMMenus::reportCategoryFailure(const QString &jsonFile, const std::exception &error)
{
    QTextStream(stdout) << "error: " << error.what() << Qt::endl;
    // When the top-level window is not a QMainWindow there is no status bar to use, and standard
    // output alone carries the error.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window())) {
        mainWindow->statusBar()->setStyleSheet(RedStatus);
        mainWindow->statusBar()->showMessage(
            QStringLiteral("Kategori dosyası okunamadı: ") + jsonFile, 3000);
    }
}

void UcLMMenus::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_warningShown || m_loadWarning.isEmpty())
        return;
    auto *mainWindow = qobject_cast<QMainWindow *>(window());
    // Returning before m_warningShown is set keeps the warning for a later show event.
    if (!mainWindow || !mainWindow->isVisible())
        return;
    // Once, when the learner first sees the window: the start page hides it until then.
    m_warningShown = true;
    // The zero timer waits until control is back in the event loop. With mainWindow as context the
    // call is dropped if the window goes first, and the copied text makes it independent of the
    // panel.
    QTimer::singleShot(0, mainWindow, [mainWindow, text = m_loadWarning] {
        mainWindow->statusBar()->setStyleSheet(RedStatus);
        mainWindow->statusBar()->showMessage(text, 3000);
    });
}

} // namespace kelva::snippets
