#pragma once

#include <QAction>
#include <QWidget>

class QToolBar;

namespace kelva::mainwindow {

class MainWindow;
class TabMenu;

// A ribbon action: when triggered it first hands "Eylem: " and its text to the main
// window's usage log (except for "Aç", which the open command logs itself once a file
// has been read), then its command runs.
class RibbonAction : public QAction
{
    Q_OBJECT

public:
    RibbonAction(const QIcon &icon, const QString &text, QWidget *parent);

private:
    void log_action();
};

// Builds the ribbon's four tool bars with all 23 actions, wires each to its main-window
// command and hands the tool bars to the TabMenu. Placed in no layout and drawing
// nothing; it stays shown with the window so that Ctrl+W ("Kapat", which has no button)
// and the function keys of the other pages (F2, F8, F9) act on every page. Any other key
// of a button acts only while its page is current. Every action's keys come from the key
// table, and its object name is the table's name for it.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    ToolBar(MainWindow *parent, TabMenu *menu);

    // Document actions follow `activeState`; undo and redo always end disabled.
    void changeToolbarButtonActive(bool activeState);

    MainWindow *parent;
    TabMenu *tabMenu;
    QToolBar *toolbarFile = nullptr;
    QToolBar *toolbarSettings = nullptr;
    QToolBar *toolbarCloud = nullptr;
    QToolBar *toolbarHelp = nullptr;

    RibbonAction *newAction = nullptr;
    RibbonAction *closeAction = nullptr;
    RibbonAction *openAction = nullptr;
    RibbonAction *historyAction = nullptr;
    RibbonAction *saveAction = nullptr;
    RibbonAction *saveAsAction = nullptr;
    RibbonAction *printAction = nullptr;
    RibbonAction *undoAction = nullptr;
    RibbonAction *redoAction = nullptr;
    RibbonAction *zoomInAction = nullptr;
    RibbonAction *zoomOutAction = nullptr;
    RibbonAction *findAction = nullptr;
    RibbonAction *interpreterAction = nullptr;
    RibbonAction *flowchartAction = nullptr;
    RibbonAction *debugAction = nullptr;
    RibbonAction *settingsAction = nullptr;
    RibbonAction *packageAction = nullptr;
    RibbonAction *sendCloud = nullptr;
    RibbonAction *installCloud = nullptr;
    RibbonAction *sendTeacher = nullptr;
    RibbonAction *kelvaBox = nullptr;
    RibbonAction *licenseAction = nullptr;
    RibbonAction *helpAction = nullptr;

private:
    void CreateToolBar();
    void CreateFileActions();
    void CreateSettingsActions();
    void CreateCloudActions();
    void CreateHelpActions();

    QToolBar *makeToolBar(const char *objectName);
    RibbonAction *makeAction(const char *icon, const QString &text, const char *name,
                             void (MainWindow::*command)());
};

} // namespace kelva::mainwindow
