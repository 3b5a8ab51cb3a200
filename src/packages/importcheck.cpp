/*
 * Runs a Python import of appJar in a child process and turns the way it ended into Present,
 * Missing or Failed. A normal end and a kill both pass through ended(), which lets only the first
 * one count and then emits done(). One check can be started ahead of time and kept in a static
 * slot until takeStarted() collects it.
 */
#include "packages/importcheck.h"

#include "config/configuration.h"

#include <QTimer>

#include <exception>

namespace kelva::packages {

namespace {

std::unique_ptr<ImportCheck> &earlyCheck()
{
    static std::unique_ptr<ImportCheck> check;
    return check;
}

} // namespace

AppJarTimeouts &appJarTimeouts()
{
    static AppJarTimeouts timeouts;
    return timeouts;
}

ImportCheck::ImportCheck(const QString &python, QObject *parent)
    : QObject(parent),
      m_python(python)
{
    m_clock.start();
    core::ProcessRequest request;
    request.program = python;
    request.arguments = QStringList{QStringLiteral("-c"), QStringLiteral("import appJar")};
    request.discardOutput = true;
    // Only the tail matters; a chatty interpreter cannot make this grow.
    request.keepBytes = 8192;
    request.timeoutMs = appJarTimeouts().checkMs;
    m_run = core::ChildProcess::start(std::move(request), this,
                                      [this](const core::ProcessResult &r) { ended(r); });
}

ImportCheck::~ImportCheck() = default;

void ImportCheck::limit(int timeoutMs)
{
    // Counts from the start of the check, not from this call: limit(10000) after 4000 ms leaves
    // 6000 ms. When the time is already over the kill still comes from the event loop, not from
    // inside this call.
    const int left = int(qMax<qint64>(0, timeoutMs - m_clock.elapsed()));
    QTimer::singleShot(left, this, [this] {
        if (!m_finished)
            kill();
    });
}

void ImportCheck::kill()
{
    // The outcome is reported here without waiting for the child. Should the cancelled run still
    // report, m_finished makes ended() ignore it.
    if (m_run)
        m_run->cancel();
    core::ProcessResult failed;
    failed.timedOut = true;
    ended(failed);
}

void ImportCheck::ended(const core::ProcessResult &result)
{
    if (m_finished)
        return;
    m_finished = true;
    m_outcome = ImportOutcome();
    const QStringList lines = result.errText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Searched from the end because a Python traceback names the exception in its last line.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->trimmed().isEmpty()) {
            m_outcome.lastErrorLine = it->trimmed();
            break;
        }
    }
    if (!result.started || result.timedOut || result.crashed)
        m_outcome.result = ImportOutcome::Failed;
    else
        m_outcome.result = result.exitCode == 0 ? ImportOutcome::Present : ImportOutcome::Missing;
    emit done(m_outcome);
}

void ImportCheck::beginEarly(const QString &python)
{
    try {
        earlyCheck() = std::make_unique<ImportCheck>(python);
    } catch (const std::exception &) {
        earlyCheck().reset(); // the page's own check reports it
    }
}

std::unique_ptr<ImportCheck> ImportCheck::takeStarted(const QString &python)
{
    // Moving empties the slot, so the early check is handed out once at most. One made for another
    // interpreter is destroyed on return, which stops its process.
    std::unique_ptr<ImportCheck> check = std::move(earlyCheck());
    if (check && check->python() == python)
        return check;
    return std::make_unique<ImportCheck>(python);
}

} // namespace kelva::packages
