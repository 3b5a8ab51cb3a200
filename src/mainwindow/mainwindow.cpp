/*
 * Builds the main window and wires its parts together. The constructor sets up the portal session,
 * the exam list and the usage log, then the commands, then the widgets, and last the sign-in
 * window and the restored session; later stages use what earlier ones made. Clicks on the run
 * button, the user picture, the logo, the robot label and the shortcuts button all end in named
 * commands. The host adapters, owned by the window, are what the panels are given to reach back to
 * it.
 */
#include "mainwindow/mainwindow.h"

#include "chatpanel/panelservices.h"
#include "chatpanel/ucchatbotview.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "core/report.h"
#include "editor/codeeditor.h"
#include "exam/examwindow.h"
#include "files/recentmanager.h"
#include "mainwindow/codeview.h"
#include "mainwindow/examlist.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/loggingaction.h"
#include "mainwindow/loggingeditor.h"
#include "mainwindow/tabmenu.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/usagelog.h"
#include "mainwindow/windowhosts.h"
#include "portal/loginwindow.h"
#include "portal/portalsession.h"
#include "portal/userlabel.h"
#include "run/errorconsole.h"
#include "run/errorgridlog.h"
#include "run/toneplayer.h"
#include "run/writelog.h"
#include "widgets/interfacefont.h"
#include "widgets/pictures.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelva::mainwindow {

MainWindow::MainWindow(config::Settings &settings)
    : QMainWindow(nullptr),
      m_panelHost(std::make_unique<WindowPanelHost>(*this)),
      m_editorHost(std::make_unique<WindowEditorHost>(*this)),
      m_diagnosticsHost(std::make_unique<WindowDiagnosticsHost>(*this)),
      m_startPageHost(std::make_unique<WindowStartPageHost>(*this)),
      m_portalHost(std::make_unique<WindowPortalHost>(*this)),
      m_examHost(std::make_unique<WindowExamHost>(*this)),
      m_settings(settings)
{
    btnRun = new HoverButton(this);
    splitter = new QSplitter(Qt::Horizontal);
    setWindowIcon(QIcon(widgets::picture(QStringLiteral(":/icon/images/headerLogo1.png"), 256)));
    QDir::setCurrent(QDir::homePath());
    // The session gets functions instead of values, so the address and the refresh setting are
    // read when it asks for them.
    m_session =
        new portal::PortalSession({[this] { return m_settings.text(config::keys::serverAddress); },
                                   [this] { return m_settings.text(config::keys::examsRefresh); }},
                                  this);
    // Must exist before initUI, because buildHeader takes the exam icon from it.
    m_examList = new ExamList(
        {m_session, m_examHost.get(), this, &m_settings, [this] { UserLoginClick(); }}, this);
    connect(m_session, &portal::PortalSession::refreshDue, this, [this] {
        core::guarded(core::windowGuard, "exam list", [this] { m_examList->setExamImage(); });
    });
    // Made before the panels, because the snippet menu is built with a reference to it. The first
    // source answers null until buildPanels has made the notebook; the second gives a path only
    // while an exam window is open and its log has started.
    m_usageLog = std::make_unique<UsageLog>(
        m_settings,
        UsageLog::Sources{[this] { return m_notebook ? m_notebook->textPad.data() : nullptr; },
                          [this]() -> std::optional<QString> {
                              const exam::ExamWindow *exam = m_examList->examWindow();
                              if (!exam || !exam->logStarted())
                                  return std::nullopt;
                              return exam->examLogPath();
                          }});
    // The commands come first: buildHeader and buildStatusBar connect their buttons to actions
    // that command() must already find.
    buildCommands();
    initUI();
    centerOnScreen();

    rm = std::make_unique<files::RecentManager>(config::Configuration::getHomeDir()
                                                + m_settings.text(config::keys::recentJson));
    // Comes after initUI, since it is given the user picture that buildHeader creates.
    loginWindow = new portal::LoginWindow(m_portalHost.get(), lbl_img_user,
                                          m_settings.text(config::keys::serverAddress), this);
    // Neither waits for the portal: the window shows at once, and the exam list follows
    // the restored session when the portal has answered.
    core::guarded(core::windowGuard, "restore session", [this] {
        // The callback needs a guard of its own: it may run from the event loop, after the outer
        // guard has returned.
        loginWindow->readToken([this] {
            core::guarded(core::windowGuard, "exam list", [this] { m_examList->setExamImage(); });
        });
    });
    m_session->startCountdown();
    // Made the window's last child: it is deleted after every panel that plays through it.
    m_tones->setParent(this);
}

MainWindow::~MainWindow()
{
    // No tone may still be playing while the window and then Qt are taken down.
    m_tones->stop();
    // Deleted in the destructor's body, while the panel host and the notebook it was built with
    // still exist. The window's members go after the body and its child widgets later still, so no
    // child may call a host from its destructor.
    delete codeView;
}

startpage::StartPageHost &MainWindow::startPageHost() const
{
    return *m_startPageHost;
}

editor::EditorHost &MainWindow::editorHost() const
{
    return *m_editorHost;
}

portal::PortalHost &MainWindow::portalHost() const
{
    return *m_portalHost;
}

void MainWindow::initUI()
{
    // The header precedes the panels because the toolbar, made at the end of buildPanels, is
    // handed the tab widget created here.
    buildHeader();
    setMinimumSize(1250, 800);
    setWindowTitle(QStringLiteral("Kelva Kod Editörü"));
    buildPanels();
    buildStatusBar();
    errorToDb = std::make_unique<run::error_outputs_to_db>();
}

void MainWindow::buildHeader()
{
    // The menu bar serves as the header's frame: no menus are added here, and a layout set on it
    // holds the widgets instead.
    auto *header = new QMenuBar;
    header->setFixedHeight(120);
    header->setStyleSheet(QStringLiteral("QMenuBar {background-color: #394b58;}\n"
                                         "QMenuBar::item {background-color: #394b58;}\n"
                                         "QMenu {icon-size: 80px;}\n"
                                         "QMenu::item {background: transparent;}"));
    header->setObjectName(QStringLiteral("header"));
    // A desktop-wide menu bar would take the header out of the window.
    header->setNativeMenuBar(false);
    setMenuBar(header);

    auto *hBoxLayout = new QHBoxLayout;
    hBoxLayout->setObjectName(QStringLiteral("hBoxLayout"));
    auto *vBoxLayout = new QVBoxLayout(header);
    vBoxLayout->addLayout(hBoxLayout);

    lbl_img_logo = new QLabel(header);
    lbl_img_logo->setFixedWidth(85);
    lbl_img_logo->setFixedHeight(95);
    lbl_img_logo->setPixmap(widgets::picture(QStringLiteral(":/icon/images/headerLogo1.png"), 256));
    lbl_img_logo->setScaledContents(true);
    lbl_img_logo->setContentsMargins(10, 10, 0, 0);
    lbl_img_logo->setToolTip(QStringLiteral("Sürüm Bilgisi"));
    lbl_img_logo->setCursor(Qt::PointingHandCursor);
    // A plain QLabel has no click signal, so eventFilter turns the mouse release into the
    // releaseInfo command.
    lbl_img_logo->installEventFilter(this);
    hBoxLayout->addWidget(lbl_img_logo);
    hBoxLayout->addItem(new QSpacerItem(13, 40, QSizePolicy::Fixed, QSizePolicy::Expanding));

    tab_widget = new TabMenu(m_settings, this);
    tab_widget->setMinimumWidth(935);
    tab_widget->setFixedHeight(125);
    hBoxLayout->addWidget(tab_widget);

    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnRun->setToolTip(QStringLiteral("Çalıştır"));
    // The button and F12 both trigger the run command, so F12 runs at once: a button's
    // own shortcut would first animate a press for 100 ms.
    connect(btnRun, &QToolButton::clicked, command(QStringLiteral("run")), &QAction::trigger);
    hBoxLayout->addWidget(btnRun);

    hBoxLayout->addWidget(m_examList->icon());
    hBoxLayout->setContentsMargins(0, 0, 10, 0);

    lbl_img_user = new portal::UserLabel(header);
    lbl_img_user->setFixedSize(55, 55);
    lbl_img_user->setPixmap(QPixmap(QStringLiteral(":/icon/images/user.png")));
    lbl_img_user->setScaledContents(true);
    lbl_img_user->setToolTip(QStringLiteral("Kullanıcı Girişi"));
    lbl_img_user->setCursor(Qt::PointingHandCursor);
    hBoxLayout->addWidget(lbl_img_user);
    connect(lbl_img_user, &portal::UserLabel::clicked, command(QStringLiteral("signIn")),
            &QAction::trigger);

    auto *hBoxLayout2 = new QHBoxLayout;
    hBoxLayout2->setObjectName(QStringLiteral("hBoxLayout2"));
    auto *stripe = new QLabel;
    stripe->setStyleSheet(QStringLiteral("background-color:#acd33b;"));
    hBoxLayout2->addWidget(stripe);
    hBoxLayout2->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addLayout(hBoxLayout2);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
}

// The outer splitter holds, from index 0, the snippet menu, the vertical splitter, the robot label
// and the chat panel; the vertical one holds the notebook above the error console. The handle
// numbers and the stretch factor below depend on this order.
void MainWindow::buildPanels()
{
    splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle{width: 0px; height: 0px; border:none}"));
    splitter->setObjectName(QStringLiteral("splitter"));
    splitterV = new QSplitter(Qt::Vertical);
    splitterV->setObjectName(QStringLiteral("splitterV"));

    m_notebook = new TabWidget(*m_panelHost, m_settings);
    codeView = new CodeView(m_panelHost.get(), m_notebook);
    menus = new LoggingMenus(m_settings, *m_usageLog, m_notebook);
    menus->solGenislik(menus);
    // One player serves both the chat panel and the error console. It is created without a parent,
    // and the constructor adopts it at its end.
    m_tones = new run::MediaTonePlayer;
    chatpanel::PanelServices panelServices;
    panelServices.tones = m_tones;
    chatbotview = new chatpanel::UcChatBotView(m_settings, this, std::move(panelServices));
    chatbotview->setFixedWidth(chatpanel::UcChatBotView::PanelWidth);

    connect(m_notebook, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
    connect(m_notebook, &TabWidget::closingTab, this, [this] { tabClosed(); });
    textPad = m_notebook->textPad;

    m_errorConsole = new run::ErrorConsole(widgets::interfaceFont(m_settings));
    m_errorConsole->setObjectName(QStringLiteral("errorConsole"));
    m_errorConsole->setTonePlayer(m_tones);
    splitterV->addWidget(m_notebook);
    splitterV->addWidget(m_errorConsole);
    splitterV->setStyleSheet(QStringLiteral("border:none"));
    // Handle 1 lies between the notebook and the console, as handle 0 is the hidden one at the
    // edge. Disabled, it cannot be dragged.
    splitterV->handle(1)->setEnabled(false);
    splitterV->setSizes({0, 0});
    connect(splitterV, &QSplitter::splitterMoved, this, &MainWindow::errorMoved);

    label_robot = new QLabel;
    label_robot->setObjectName(QStringLiteral("LabelFold"));
    label_robot->installEventFilter(this);
    // Only the form is hidden here; a press on the robot label triggers the chatPanel command
    // through eventFilter.
    chatbotview->form()->hide();
    chatbotview->setRobotLabel(label_robot);
    const QPixmap robot(QStringLiteral(":/icon/images/robot-rotate.png"));
    // Integer division drops the remainder, so a side of 200 pixels would become 66.
    label_robot->setPixmap(robot.scaled(robot.width() / 3, robot.height() / 3));
    label_robot->setAlignment(Qt::AlignTop);

    splitter->addWidget(menus);
    splitter->addWidget(splitterV);
    splitter->addWidget(label_robot);
    splitter->addWidget(chatbotview);
    // Handles 1 and 2 border the vertical splitter on its left and right and are fixed; handle 3,
    // between the robot label and the chat panel, is left as it is.
    splitter->handle(1)->setEnabled(false);
    splitter->handle(2)->setEnabled(false);
    splitter->setStretchFactor(1, 10);
    setCentralWidget(splitter);

    QString programDir = config::Configuration::getHomeDir();
    // The recent list's path is formed by joining a name straight onto this directory, so the
    // string ends in a separator; the log is given it without that last character.
    programDir.chop(1);
    logAndInd = std::make_unique<run::writeLog>(m_diagnosticsHost.get(), m_errorConsole, splitterV,
                                                programDir);
    connect(logAndInd->closeButton, &QPushButton::pressed, this, [this] {
        core::guarded(core::windowGuard, "error console", [this] { closeErrorConsole(); });
    });

    toolbar = new ToolBar(this, tab_widget, [this](const QString &name) { return command(name); });
    changeToolbarButtonActive(false);
}

void MainWindow::buildStatusBar()
{
    m_statusBar = new QStatusBar;
    m_statusBar->setMinimumHeight(30);
    m_statusBar->setObjectName(QStringLiteral("mainStatusBar"));
    // The position text changes at every key: the bar paints its own background, so the
    // window behind it is not painted again each time.
    m_statusBar->setAutoFillBackground(true);
    setStatusBar(m_statusBar);
    auto *shortcuts = new QPushButton(QStringLiteral("Kısayollar"));
    shortcuts->setObjectName(QStringLiteral("btnShortcuts"));
    shortcuts->setCursor(Qt::PointingHandCursor);
    shortcuts->setStyleSheet(
        QStringLiteral("QPushButton{background-color:rgb(0, 96, 132);color: white; border:none}"));
    connect(shortcuts, &QPushButton::clicked, command(QStringLiteral("shortcuts")),
            &QAction::trigger);
    // A permanent widget stays at the far end of the bar and is not covered by the messages of
    // showStatus.
    m_statusBar->addPermanentWidget(shortcuts);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == label_robot && event->type() == QEvent::MouseButtonPress)
        command(QStringLiteral("chatPanel"))->trigger();
    else if (watched == lbl_img_logo && event->type() == QEvent::MouseButtonRelease)
        command(QStringLiteral("releaseInfo"))->trigger();
    // Forwarded in every case, so a label's own handling of the event follows after the command
    // has been triggered.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showStatus(const QString &text)
{
    // The message clears itself after 3000 milliseconds, or sooner when another replaces it.
    m_statusBar->showMessage(text, 3000);
}

bool MainWindow::examRunning() const
{
    return m_examList->examRunning();
}

} // namespace kelva::mainwindow
