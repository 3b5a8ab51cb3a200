/*
 * Carries the start page from construction to the hand-over to the main window. The constructor
 * prepares the title font and begins the appJar check; once that is over, buildPage lays out both
 * panels, shows and centres the page, fills the menu and looks at the command line. A path named
 * there and a clicked recent file both end in handOver, which passes the path on and swaps the two
 * windows. The steps share the widget pointers kept as members, so a step that uses a widget has
 * to run after the one that creates it.
 */
#include "startpage/startpage.h"

#include "files/recentmanager.h"
#include "packages/importcheck.h"
#include "startpage/startpagehost.h"
#include "widgets/interfacefont.h"
#include "widgets/messagebox.h"
#include "widgets/pictures.h"
#include "widgets/splashscreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoopLocker>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScreen>

namespace kelva::startpage {

StartPage::StartPage(StartPageHost *host, const QStringList &arguments, const QString &launchDir)
    : QDialog(nullptr),
      mainWindow(host),
      m_arguments(arguments),
      m_launchDir(launchDir)
{
    // Set before the check begins: checkAppJar can reach buildPage within this same call, and
    // rightPanelUI then reads font_editor.
    font_editor = widgets::interfaceFont(host->settings(), 6);
    font_editor.setWeight(75);
    checkAppJar();
}

// Defined here because the header only declares the types held by its unique_ptr members, and
// destroying them needs the full types.
StartPage::~StartPage() = default;

void StartPage::buildPage()
{
    setupUi(this);
    // The dialog has no layout and no size of its own, so show() fits it to container_widget.
    // center() needs that size and has to follow.
    show();
    center();
    loadRightMenu();
    m_built = true;
    // Released only after show(): Qt may quit when the last event loop lock goes while no window
    // is visible.
    m_holdOpen.reset();
    openCommandLineFile(m_arguments, m_launchDir);
}

void StartPage::setupUi(QDialog *container)
{
    container->setObjectName(QStringLiteral("StartPage"));
    container->setWindowFlags(container->windowFlags() | Qt::FramelessWindowHint);
    container->setAttribute(Qt::WA_TranslucentBackground, true);
    container->setModal(false);

    container_widget = new QWidget(container);
    container_widget->setObjectName(QStringLiteral("CustomWidget"));
    container_widget->resize(1004, 660);

    pnl_content = new QFrame(container_widget);
    pnl_content->setFrameShape(QFrame::StyledPanel);
    pnl_content->setFrameShadow(QFrame::Raised);
    pnl_content->setObjectName(QStringLiteral("pnlContent"));
    pnl_content->setStyleSheet(QStringLiteral("QFrame{background-color: transparent;}"));

    pnl_left = new QFrame(pnl_content);
    pnl_left->setStyleSheet(
        QStringLiteral("QFrame{background-color: transparent; border-radius: 10px;}"));
    pnl_left->setFrameShape(QFrame::StyledPanel);
    pnl_left->setFrameShadow(QFrame::Raised);
    pnl_left->setObjectName(QStringLiteral("pnl_left"));
    leftPanelUI(pnl_left);

    pnl_right = new QFrame(pnl_content);
    pnl_right->setStyleSheet(
        QStringLiteral("QFrame{background-color: white; border-radius: 10px;}"));
    pnl_right->setFrameShape(QFrame::StyledPanel);
    pnl_right->setFrameShadow(QFrame::Raised);
    pnl_right->setObjectName(QStringLiteral("pnl_right"));
    rightPanelUI(pnl_right);

    horizontalLayout = new QHBoxLayout(pnl_content);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addWidget(pnl_left);
    horizontalLayout->addWidget(pnl_right);

    gridLayout = new QGridLayout(container_widget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addWidget(pnl_content, 1, 0, 1, 1);

    // Has to follow rightPanelUI, which creates the title label that gets its text here.
    retranslateUi(container_widget);
}

void StartPage::retranslateUi(QWidget *)
{
    setWindowTitle(QCoreApplication::translate("StartPage", "Kelva Kod Editörü"));
    setWindowIcon(QIcon(widgets::picture(QStringLiteral(":/icon/images/headerLogo1.png"), 256)));
    lbl_title_recent->setText(QCoreApplication::translate("StartPage", "Son Kullanılan Dosyalar"));
}

void StartPage::center()
{
    // Only the screen's size counts, not its place among several screens.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    move(widgets::centredPosition(screenSize, geometry().size()));
}

QString StartPage::closeButtonText(const QString &system)
{
    return system == QLatin1String("windows") ? QStringLiteral("r") : QStringLiteral("X");
}

QString StartPage::resolvePath(const QString &argument, const QString &launchDir)
{
    if (argument.isEmpty())
        return {};
    const QFileInfo given(argument);
    if (given.isAbsolute())
        return given.exists() ? given.absoluteFilePath() : QString();
    if (!launchDir.isEmpty()) {
        const QFileInfo fromLaunch(QDir(launchDir), argument);
        if (fromLaunch.exists())
            return fromLaunch.absoluteFilePath();
    }
    return given.exists() ? given.absoluteFilePath() : QString();
}

void StartPage::openCommandLineFile(const QStringList &arguments, const QString &launchDir)
{
    if (arguments.size() < 2)
        return;
    // An empty argument still counts as given: it resolves to nothing and ends in the warning box,
    // with the page left open.
    const QString path = resolvePath(arguments.at(1), launchDir);
    if (path.isEmpty()) {
        widgets::CustomizeMessageBox_Ok(mainWindow->settings(), QStringLiteral("Dosya bulunamadı"),
                                        QStringLiteral("warning"));
        return;
    }
    handOver(path);
}

void StartPage::handOver(const QString &path)
{
    // Files and folders go to the main window (which reports a folder it cannot read);
    // a pipe or a device is never read, as reading it could block for ever.
    const QFileInfo info(path);
    if (info.isFile() || info.isDir())
        mainWindow->openPath(path);
    // Also reached for a pipe or a device: the main window then appears without it.
    showMainWindow();
}

void StartPage::showMainWindow()
{
    // Shown before the page is hidden, so that the program is at no moment without a visible
    // window.
    mainWindow->mainWidget()->show();
    hide();
}

} // namespace kelva::startpage
