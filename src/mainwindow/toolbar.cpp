#include "mainwindow/toolbar.h"

#include "mainwindow/tabmenu.h"
#include "widgets/pictures.h"

#include <QAction>
#include <QToolBar>

namespace kelva::mainwindow {

namespace {
// Where a command's keys act: only while its page is current, or from every page as
// well (hung on the always shown ToolBar too), or from every page without a button.
enum class Keys { OnItsPage, EveryPage, NoButton };

// One command of a page: its name, its picture under :/icon/images, where its keys act.
struct Button
{
    const char *command;
    const char *icon;
    Keys keys = Keys::OnItsPage;
};
} // namespace

ToolBar::ToolBar(QWidget *window, TabMenu *menu,
                 const std::function<QAction *(const QString &)> &command)
    : QWidget(window)
{
    setObjectName(QStringLiteral("ribbonActions"));
    // Shown but without size and transparent to the mouse, so that it never covers the
    // header's logo while its one buttonless action stays live.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);

    // F1 belongs to the window's own help action alone: the ribbon's help button has no
    // key, since two live bindings of one key would cancel each other.
    static const Button file[] = {{"newAction", "addfile.png"},
                                  {"closeAction", "addfile.png", Keys::NoButton},
                                  {"openAction", "openfile.png"},
                                  {"historyAction", "history.png"},
                                  {"saveAction", "savefile.png"},
                                  {"saveAsAction", "save_as.png"},
                                  {"printAction", "printicon.png"},
                                  {"undoAction", "undo_i.png"},
                                  {"redoAction", "redo_i.png"},
                                  {"zoomInAction", "zoom_in.png"},
                                  {"zoomOutAction", "zoom_out.png"},
                                  {"findAction", "search.png"},
                                  {"interpreterAction", "pythonstart.png"},
                                  {"flowchartAction", "startflow.png"},
                                  {"debugAction", "debug-icon.png"}};
    static const Button settings[] = {{"settingsAction", "settings_i.png", Keys::EveryPage},
                                      {"packageAction", "package.png", Keys::EveryPage}};
    static const Button cloud[] = {{"sendCloud", "sendCloud.png"},
                                   {"installCloud", "installCloud.png"},
                                   {"sendTeacher", "sendTeacher.png"},
                                   {"kelvaBox", "kelvaBox.png"}};
    static const Button help[] = {{"licenseAction", "license.png", Keys::EveryPage},
                                  {"helpAction", "help.png"}};

    const auto place = [&](const char *barName, const auto &buttons) {
        QToolBar *bar = makeToolBar(barName);
        for (const Button &b : buttons) {
            QAction *action = command(QLatin1String(b.command));
            // Twice the bar's icon size, read when the bar is first drawn.
            action->setIcon(widgets::pictureIcon(
                QStringLiteral(":/icon/images/") + QLatin1String(b.icon), 100));
            if (b.keys != Keys::NoButton)
                bar->addAction(action);
            if (b.keys != Keys::OnItsPage)
                addAction(action);
        }
        return bar;
    };
    toolbarFile = place("toolbar", file);
    toolbarSettings = place("toolbarSettings", settings);
    toolbarCloud = place("toolbarCloud", cloud);
    toolbarHelp = place("toolbarHelp", help);
    menu->AddAllToolBar(toolbarFile, toolbarSettings, toolbarCloud, toolbarHelp);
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

} // namespace kelva::mainwindow
