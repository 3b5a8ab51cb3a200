/*
 * Writes one usage record for a triggered command and one for a category choice in the snippet
 * menu. Both classes hold the log by reference, so it must outlive them.
 */
#include "mainwindow/loggingaction.h"

#include "run/errorgridlog.h"

#include <QToolButton>

namespace kelva::mainwindow {

LoggingAction::LoggingAction(run::UsageLog &log, const QString &text, QObject *parent)
    : QAction(text, parent),
      m_log(log)
{
    // Connected before the command, so the record is written before the command runs.
    connect(this, &QAction::triggered, this, &LoggingAction::log_action);
}

void LoggingAction::log_action()
{
    if (text() == QStringLiteral("Aç"))
        return;
    m_log.logfunc(QStringLiteral("Eylem: ") + text(), QString(), std::nullopt, true);
}

LoggingMenus::LoggingMenus(config::Settings &settings, run::UsageLog &log, QWidget *parent)
    : snippets::UcLMMenus(settings, parent),
      m_log(log)
{}

void LoggingMenus::MenuActionClick(const QString &jsonFile, int index, bool clean)
{
    // The base class acts first, so a choice that throws there leaves no record.
    snippets::UcLMMenus::MenuActionClick(jsonFile, index, clean);
    QString text;
    // An index without a button yields null here, and the record then carries the prefix alone.
    if (QToolButton *button = toolButtons.value(index))
        text = button->text().remove(QLatin1Char('\n'));
    m_log.logfunc(QStringLiteral("Solmenü_Tıkla: ") + text, QString(), std::nullopt, true);
}

} // namespace kelva::mainwindow
