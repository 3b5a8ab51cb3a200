#pragma once

#include "snippets/uclmmenus.h"

#include <QAction>

namespace kelva::config {
class Settings;
}
namespace kelva::run {
class UsageLog;
}

namespace kelva::mainwindow {

// One of the window's logged commands (the ribbon's and its F1 help): when triggered it
// writes "Eylem: " and its text to the usage log before any command connected later
// runs. An action titled "Aç" writes nothing: the open command logs itself once a file
// has been read.
class LoggingAction : public QAction
{
    Q_OBJECT

public:
    LoggingAction(run::UsageLog &log, const QString &text, QObject *parent);

private:
    void log_action();

    run::UsageLog &m_log;
};

// The snippet menu of the window: every category choice (a button or the up/down arrows)
// writes "Solmenü_Tıkla: " and the category button's text, line feeds removed.
class LoggingMenus : public snippets::UcLMMenus
{
    Q_OBJECT

public:
    LoggingMenus(config::Settings &settings, run::UsageLog &log, QWidget *parent);

    void MenuActionClick(const QString &jsonFile, int index, bool clean) override;

private:
    run::UsageLog &m_log;
};

} // namespace kelva::mainwindow
