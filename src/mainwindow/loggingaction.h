#pragma once

#include "snippets/uclmmenus.h"

#include <QAction>

namespace kelva::mainwindow {

class MainWindow;

// The window's own action (its F1 help): when triggered it writes "Eylem: " and its text
// to the usage log before any command connected later runs. An action titled "Aç"
// writes nothing.
class LoggingAction : public QAction
{
    Q_OBJECT

public:
    explicit LoggingAction(MainWindow *a, const QString &text = QString());

    MainWindow *a;

private:
    void log_action();
};

// The snippet menu of the window: every category choice (a button or the up/down arrows)
// writes "Solmenü_Tıkla: " and the category button's text, line feeds removed.
class LoggingMenus : public snippets::UcLMMenus
{
    Q_OBJECT

public:
    LoggingMenus(MainWindow *main, QWidget *parent);

    void MenuActionClick(const QString &jsonFile, int index, bool clean) override;

    MainWindow *main;
};

} // namespace kelva::mainwindow
