#include "mainwindow/loggingaction.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/usagelog.h"

#include <QToolButton>

namespace kelva::mainwindow {

LoggingAction::LoggingAction(MainWindow *window, const QString &text)
    : QAction(text, window)
    , a(window)
{
    connect(this, &QAction::triggered, this, &LoggingAction::log_action);
}

void LoggingAction::log_action()
{
    if (text() == QStringLiteral("Aç"))
        return;
    a->usageLog().logfunc(QStringLiteral("Eylem: ") + text(), QString(), std::nullopt, true);
}

LoggingMenus::LoggingMenus(MainWindow *window, QWidget *parent)
    : snippets::UcLMMenus(window->settings(), parent)
    , main(window)
{
}

void LoggingMenus::MenuActionClick(const QString &jsonFile, int index, bool clean)
{
    snippets::UcLMMenus::MenuActionClick(jsonFile, index, clean);
    QString text;
    if (QToolButton *button = toolButtons.value(index))
        text = button->text().remove(QLatin1Char('\n'));
    main->usageLog().logfunc(QStringLiteral("Solmenü_Tıkla: ") + text, QString(), std::nullopt, true);
}

} // namespace kelva::mainwindow
