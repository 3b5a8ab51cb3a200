#include "mainwindow/toolbar.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/shortcuttable.h"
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

RibbonAction *ToolBar::makeAction(const char *icon, const QString &text, const char *name,
                                  void (MainWindow::*command)())
{
    // Twice the bar's icon size, read when the bar is first drawn.
    auto *action = new RibbonAction(
        widgets::pictureIcon(QStringLiteral(":/icon/images/") + QLatin1String(icon), 100), text, this);
    action->setObjectName(QLatin1String(name));
    // Its keys, if any, are the key table's.
    action->setShortcut(keyOf(QLatin1String(name)));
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
    newAction = makeAction("addfile.png", QStringLiteral("Yeni"), "newAction", &MainWindow::newFile);
    closeAction = makeAction("addfile.png", QStringLiteral("Kapat"), "closeAction",
                             &MainWindow::closeCurrentTab);
    openAction = makeAction("openfile.png", QStringLiteral("Aç"), "openAction",
                            &MainWindow::openPythonFiles);
    historyAction = makeAction("history.png", QStringLiteral("Son Kullanılan Dosyalar"), "historyAction",
                               &MainWindow::history);
    saveAction = makeAction("savefile.png", QStringLiteral("Kaydet"), "saveAction",
                            &MainWindow::saveCommand);
    saveAsAction = makeAction("save_as.png", QStringLiteral("Farklı Kaydet"), "saveAsAction",
                              &MainWindow::saveAsCommand);
    printAction = makeAction("printicon.png", QStringLiteral("Yazdır"), "printAction",
                             &MainWindow::onPrint);
    undoAction = makeAction("undo_i.png", QStringLiteral("Geri Al"), "undoAction", &MainWindow::undo);
    redoAction = makeAction("redo_i.png", QStringLiteral("İleri Al"), "redoAction",
                            &MainWindow::redo);
    zoomInAction = makeAction("zoom_in.png", QStringLiteral("Yakınlaştır"), "zoomInAction",
                              &MainWindow::zoomIn);
    zoomOutAction = makeAction("zoom_out.png", QStringLiteral("Uzaklaştır"), "zoomOutAction",
                               &MainWindow::zoomOut);
    findAction = makeAction("search.png", QStringLiteral("Bul & Değiştir"), "findAction",
                            &MainWindow::onSearch);
    interpreterAction = makeAction("pythonstart.png", QStringLiteral("Python Yorumlayıcıyı Başlat"),
                                   "interpreterAction", &MainWindow::interpreter);
    flowchartAction = makeAction("startflow.png", QStringLiteral("Akış şeması oluştur"), "flowchartAction",
                                 &MainWindow::flowchart);
    debugAction = makeAction("debug-icon.png", QStringLiteral("Debugger"), "debugAction",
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
    settingsAction = makeAction("settings_i.png", QStringLiteral("Ayarlar"), "settingsAction",
                                &MainWindow::showSettings);
    packageAction = makeAction("package.png", QStringLiteral("Paket Yöneticisi"), "packageAction",
                               &MainWindow::showPackage);
    toolbarSettings->addAction(settingsAction);
    toolbarSettings->addAction(packageAction);
    // Their function keys act from every page, as the first page's do through the editor.
    addAction(settingsAction);
    addAction(packageAction);
}

void ToolBar::CreateCloudActions()
{
    sendCloud = makeAction("sendCloud.png", QStringLiteral("Buluta Gönder"), "sendCloud",
                           &MainWindow::sendCloud);
    installCloud = makeAction("installCloud.png", QStringLiteral("Buluttan İndir"), "installCloud",
                              &MainWindow::installCloud);
    sendTeacher = makeAction("sendTeacher.png", QStringLiteral("Öğretmene Gönder"), "sendTeacher",
                             &MainWindow::sendTeacher);
    kelvaBox = makeAction("kelvaBox.png", QStringLiteral("Kelva Kutu"), "kelvaBox",
                          &MainWindow::kelvaBox);
    for (QAction *a : std::initializer_list<QAction *>{sendCloud, installCloud,
                       sendTeacher, kelvaBox})
        toolbarCloud->addAction(a);
}

void ToolBar::CreateHelpActions()
{
    licenseAction = makeAction("license.png", QStringLiteral("Kelva Hakkında"), "licenseAction",
                               &MainWindow::showLicense);
    // F1 belongs to the window's own help action alone: two live bindings of one key
    // would cancel each other, and neither would answer.
    helpAction = makeAction("help.png", QStringLiteral("Yardım"), "helpAction", &MainWindow::showHelp);
    toolbarHelp->addAction(licenseAction);
    addAction(licenseAction);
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
