#include "mainwindow/toolbar.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/tabmenu.h"
#include "widgets/pictures.h"

#include <QToolBar>

#include <initializer_list>

namespace kelva::mainwindow {

RibbonAction::RibbonAction(const QIcon &icon, const QString &text, QWidget *parent)
    : QAction(icon, text, parent)
{
    // Connected before the command, so the record is written before the command runs.
    connect(this, &QAction::triggered, this, &RibbonAction::log_action);
}

void RibbonAction::log_action()
{
    if (text() == QStringLiteral("Aç"))
        return;
    if (auto *bar = qobject_cast<ToolBar *>(parentWidget()))
        bar->parent->log_messenger(QStringLiteral("Eylem: ") + text());
}

ToolBar::ToolBar(MainWindow *window, TabMenu *menu)
    : QWidget(window)
    , parent(window)
    , tabMenu(menu)
{
    setObjectName(QStringLiteral("ribbonActions"));
    // Shown but without size and transparent to the mouse, so that it never covers the
    // header's logo while its one buttonless action stays live.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
    CreateToolBar();
}

QToolBar *ToolBar::makeToolBar(const char *objectName)
{
    auto *bar = new QToolBar;
    bar->setStyleSheet(QStringLiteral("QToolButton::hover {background-color: #6b899f};"));
    bar->setFixedHeight(50);
    bar->setIconSize(QSize(50, 50));
    bar->setObjectName(QLatin1String(objectName));
    bar->setMovable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    return bar;
}

RibbonAction *ToolBar::makeAction(const char *icon, const QString &text, const char *shortcut,
                                  void (MainWindow::*command)())
{
    // Twice the bar's icon size, read when the bar is first drawn.
    auto *action = new RibbonAction(
        widgets::pictureIcon(QStringLiteral(":/icon/images/") + QLatin1String(icon), 100), text, this);
    if (shortcut)
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
    MainWindow *window = parent;
    connect(action, &QAction::triggered, window, [window, command] { (window->*command)(); });
    return action;
}

void ToolBar::CreateToolBar()
{
    toolbarFile = makeToolBar("toolbar");
    CreateFileActions();
    toolbarSettings = makeToolBar("toolbarSettings");
    CreateSettingsActions();
    toolbarCloud = makeToolBar("toolbarCloud");
    CreateCloudActions();
    toolbarHelp = makeToolBar("toolbarHelp");
    CreateHelpActions();
    tabMenu->AddAllToolBar(toolbarFile, toolbarSettings, toolbarCloud, toolbarHelp);
}

void ToolBar::CreateFileActions()
{
    newAction = makeAction("addfile.png", QStringLiteral("Yeni"), "Ctrl+N", &MainWindow::newFile);
    closeAction = makeAction("addfile.png", QStringLiteral("Kapat"), "Ctrl+W",
                             &MainWindow::closeCurrentTab);
    openAction = makeAction("openfile.png", QStringLiteral("Aç"), "Ctrl+O",
                            &MainWindow::openPythonFiles);
    historyAction = makeAction("history.png", QStringLiteral("Son Kullanılan Dosyalar"), "Ctrl+H",
                               &MainWindow::history);
    saveAction = makeAction("savefile.png", QStringLiteral("Kaydet"), "Ctrl+S",
                            &MainWindow::saveCommand);
    saveAsAction = makeAction("save_as.png", QStringLiteral("Farklı Kaydet"), "Ctrl+Shift+S",
                              &MainWindow::saveAsCommand);
    printAction = makeAction("printicon.png", QStringLiteral("Yazdır"), "Ctrl+P",
                             &MainWindow::onPrint);
    undoAction = makeAction("undo_i.png", QStringLiteral("Geri Al"), "Ctrl+Z", &MainWindow::undo);
    redoAction = makeAction("redo_i.png", QStringLiteral("İleri Al"), "Ctrl+Shift+Z",
                            &MainWindow::redo);
    zoomInAction = makeAction("zoom_in.png", QStringLiteral("Yakınlaştır"), "Ctrl++",
                              &MainWindow::zoomIn);
    zoomOutAction = makeAction("zoom_out.png", QStringLiteral("Uzaklaştır"), "Ctrl+-",
                               &MainWindow::zoomOut);
    findAction = makeAction("search.png", QStringLiteral("Bul & Değiştir"), "Ctrl+F",
                            &MainWindow::onSearch);
    interpreterAction = makeAction("pythonstart.png", QStringLiteral("Python Yorumlayıcıyı Başlat"),
                                   "F10", &MainWindow::interpreter);
    flowchartAction = makeAction("startflow.png", QStringLiteral("Akış şeması oluştur"), nullptr,
                                 &MainWindow::flowchart);
    debugAction = makeAction("debug-icon.png", QStringLiteral("Debugger"), nullptr,
                             &MainWindow::debugger);

    toolbarFile->addAction(newAction);
    addAction(closeAction);
    for (QAction *a : std::initializer_list<QAction *>{openAction, historyAction,
                       saveAction, saveAsAction,
                       printAction, undoAction,
                       redoAction, zoomInAction,
                       zoomOutAction, findAction,
                       interpreterAction,
                       flowchartAction, debugAction})
        toolbarFile->addAction(a);
}

void ToolBar::CreateSettingsActions()
{
    settingsAction = makeAction("settings_i.png", QStringLiteral("Ayarlar"), "F9",
                                &MainWindow::showSettings);
    packageAction = makeAction("package.png", QStringLiteral("Paket Yöneticisi"), "F8",
                               &MainWindow::showPackage);
    toolbarSettings->addAction(settingsAction);
    toolbarSettings->addAction(packageAction);
}

void ToolBar::CreateCloudActions()
{
    sendCloud = makeAction("sendCloud.png", QStringLiteral("Buluta Gönder"), nullptr,
                           &MainWindow::sendCloud);
    installCloud = makeAction("installCloud.png", QStringLiteral("Buluttan İndir"), nullptr,
                              &MainWindow::installCloud);
    sendTeacher = makeAction("sendTeacher.png", QStringLiteral("Öğretmene Gönder"), nullptr,
                             &MainWindow::sendTeacher);
    kelvaBox = makeAction("kelvaBox.png", QStringLiteral("Kelva Kutu"), nullptr,
                          &MainWindow::kelvaBox);
    for (QAction *a : std::initializer_list<QAction *>{sendCloud, installCloud,
                       sendTeacher, kelvaBox})
        toolbarCloud->addAction(a);
}

void ToolBar::CreateHelpActions()
{
    licenseAction = makeAction("license.png", QStringLiteral("Kelva Hakkında"), "F2",
                               &MainWindow::showLicense);
    // F1 belongs to the window's own help action alone: two live bindings of one key
    // would cancel each other, and neither would answer.
    helpAction = makeAction("help.png", QStringLiteral("Yardım"), nullptr, &MainWindow::showHelp);
    toolbarHelp->addAction(licenseAction);
    toolbarHelp->addAction(helpAction);
}

void ToolBar::changeToolbarButtonActive(bool activeState)
{
    saveAction->setEnabled(activeState);
    saveAsAction->setEnabled(activeState);
    printAction->setEnabled(activeState);
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    for (QAction *a : std::initializer_list<QAction *>{zoomInAction, zoomOutAction,
                       interpreterAction,
                       flowchartAction, debugAction,
                       findAction})
        a->setEnabled(activeState);
}

} // namespace kelva::mainwindow
