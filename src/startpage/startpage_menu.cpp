// The start menu of the start page's left panel: logo, the four entries, the help entry
// and the close button.

#include "config/configuration.h"
#include "config/settings.h"
#include "core/report.h"
#include "startpage/startmenu.h"
#include "startpage/startpage.h"
#include "startpage/startpagehost.h"
#include "widgets/cardrow.h"
#include "widgets/interfacefont.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace kelva::startpage {

widgets::CardFont StartPage::cardFont() const
{
    const QFont font = widgets::interfaceFont(mainWindow->settings());
    return {font.family(), font.pointSize()};
}

// Sets up the logo, an empty menu list, the help row and the close button. The list gets its rows
// later from loadRightMenu, which relies on lw_menu having been created here.
void StartPage::leftPanelUI(QFrame *panel)
{
    auto *leftVLayout = new QVBoxLayout(panel);
    leftVLayout->setAlignment(Qt::AlignCenter);
    leftVLayout->setSpacing(5);
    leftVLayout->setContentsMargins(20, 35, 20, 0);

    auto *headFrame = new QFrame();
    headFrame->setFrameShape(QFrame::StyledPanel);
    headFrame->setFrameShadow(QFrame::Raised);
    headFrame->setMinimumSize(380, 150);
    headFrame->setMaximumSize(380, 150);
    auto *headHLayout = new QHBoxLayout(headFrame);
    headHLayout->setContentsMargins(20, 0, 0, 0);
    auto *head_lbl_image = new QLabel(headFrame);
    head_lbl_image->setObjectName(QStringLiteral("lblImageMenu"));
    head_lbl_image->setPixmap(QPixmap(QStringLiteral(":/icon/images/startLogo.png")));
    head_lbl_image->setScaledContents(true);
    head_lbl_image->setAlignment(Qt::AlignLeft);
    headHLayout->addWidget(head_lbl_image);

    auto *lwFrame = new QFrame();
    lwFrame->setFrameShape(QFrame::StyledPanel);
    lwFrame->setFrameShadow(QFrame::Raised);
    lwFrame->setContentsMargins(25, 0, 25, 0);
    auto *lwLayout = new QHBoxLayout(lwFrame);
    lw_menu = new QListWidget(lwFrame);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(lw_menu->sizePolicy().hasHeightForWidth());
    lw_menu->setSizePolicy(policy);
    connect(lw_menu, &QListWidget::itemClicked, this, &StartPage::onClickMenuItem);
    lw_menu->setObjectName(QStringLiteral("lwMenu"));
    lw_menu->setStyleSheet(
        QStringLiteral("QListWidget::item:hover {background-color:rgb(133,158,175);}"));
    // Clicks still emit itemClicked, but no row stays highlighted after one.
    lw_menu->setSelectionMode(QAbstractItemView::NoSelection);
    lwLayout->addWidget(lw_menu);

    const StartMenuModel helpItem = helpMenuItem();
    auto *help = new widgets::CardRow(widgets::CardKind::StartMenu, cardFont(), panel);
    help->frame->setStyleSheet(
        QStringLiteral("QFrame::hover {background-color:rgb(133,158,175); border-radius : 0px;}"));
    help->setValue(helpItem.MenuName, helpItem.MenuDesc, helpItem.MenuIcon);
    help->setContentsMargins(260, 0, 0, 0);
    // The help row is no list item and so gives no itemClicked. The page watches its frame
    // instead, and eventFilter turns a mouse release there into onClickHelp.
    help->frame->installEventFilter(this);
    btnHelp = help;

    // headFrame and lwFrame were made without a parent; adding them to the panel's layout makes
    // the panel their owner.
    leftVLayout->addWidget(headFrame);
    leftVLayout->addWidget(lwFrame);
    leftVLayout->addWidget(btnHelp);

    // A child of the panel but not part of its layout, so it keeps its place in the top left
    // corner. Its 30 pixels of height fit within the layout's top margin of 35, clear of the logo.
    closePushButton =
        new QPushButton(closeButtonText(mainWindow->settings().text(config::keys::system)), panel);
    closePushButton->setObjectName(QStringLiteral("closeButtonStartPage"));
    connect(closePushButton, &QPushButton::clicked, this, &QDialog::accept);
    closePushButton->setMaximumSize(30, 30);
    closePushButton->setMinimumSize(30, 30);
}

// btnHelp is declared as a plain QWidget; the cast holds because leftPanelUI stores a CardRow in
// it, and anything else put there would break it. The pointer is null until then, which the test
// allows for.
bool StartPage::eventFilter(QObject *watched, QEvent *event)
{
    // A release of any button over the help entry (its labels pass mouse events on).
    auto *help = static_cast<widgets::CardRow *>(btnHelp);
    if (help && watched == help->frame && event->type() == QEvent::MouseButtonRelease) {
        onClickHelp();
        // The release ends here and does not reach the frame.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Fills lw_menu, which stands in the left panel. Each row carries its code under Qt::UserRole, so
// the click handler needs neither the row's position nor its title.
void StartPage::loadRightMenu()
{
    const StartMenuManager manager;
    for (const StartMenuModel &record : manager.menus) {
        auto *entry = new widgets::CardRow(widgets::CardKind::StartMenu, cardFont(), this);
        entry->setValue(record.MenuName, record.MenuDesc, record.MenuIcon);
        auto *row = new QListWidgetItem(lw_menu);
        row->setData(Qt::UserRole, record.MenuCode);
        // The list does not size a row by the widget placed on it. Without this hint, taken after
        // setValue has filled the card, the row would have the height of an empty text item.
        row->setSizeHint(entry->sizeHint());
        // From here on the list owns the card, which was created as a child of the page.
        lw_menu->setItemWidget(row, entry);
    }
    // An invalid index leaves no row current when the page opens.
    lw_menu->setCurrentIndex(QModelIndex());
}

void StartPage::onClickMenuItem(QListWidgetItem *item)
{
    // runMenuCode swaps the windows only after the action has returned, so an action that throws
    // leaves the page open for another choice.
    try {
        runMenuCode(item->data(Qt::UserRole).toString());
    } catch (const std::exception &e) {
        core::reportFailure(lcStartPage, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
}

// "example" and "open" leave the page only when the host's call returns true; on false the page
// stays. "new" and "skip" leave it unconditionally, "help" keeps it open, and an unknown code does
// nothing.
void StartPage::runMenuCode(const QString &code)
{
    if (code == QLatin1String("example")) {
        if (mainWindow->exampleProgram())
            showMainWindow();
    } else if (code == QLatin1String("new")) {
        mainWindow->newProgram();
        showMainWindow();
    } else if (code == QLatin1String("open")) {
        if (mainWindow->openPrograms(config::Configuration::getHomeDir()))
            showMainWindow();
    } else if (code == QLatin1String("help")) {
        onClickHelp();
    } else if (code == QLatin1String("skip")) {
        showMainWindow();
    }
}

void StartPage::onClickHelp()
{
    mainWindow->showHelp();
}

} // namespace kelva::startpage
