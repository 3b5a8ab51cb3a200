#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QToolBar;

namespace kelva::mainwindow {

class TabMenu;

// Lays the window's named commands out as the ribbon's four tool bars, gives each its
// picture and hands the tool bars to the TabMenu. It makes no command of its own: the
// window's actions keep their texts, keys and enabled state. Placed in no layout and
// drawing nothing; it stays shown with the window so that Ctrl+W ("Kapat", which has no
// button) and the function keys of the other pages (F2, F8, F9) act on every page. Any
// other key of a button acts only while its page is current.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    // `command` gives the window's action of a name.
    ToolBar(QWidget *window, TabMenu *menu,
            const std::function<QAction *(const QString &)> &command);

    QToolBar *toolbarFile = nullptr;
    QToolBar *toolbarSettings = nullptr;
    QToolBar *toolbarCloud = nullptr;
    QToolBar *toolbarHelp = nullptr;

private:
    QToolBar *makeToolBar(const char *objectName);
};

} // namespace kelva::mainwindow
