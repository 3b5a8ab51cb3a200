/*
 * Runs an interpreter as a child process to learn whether it can import appJar, and turns its exit
 * and error text into an outcome. A caller either blocks in wait() or listens for done(), which
 * finish() emits at most once. Both time limits count from m_clock's start in the constructor.
 * beginEarly() parks a check in a static slot that takeStarted() empties.
 */
#include "startpage/importcheck.h"

#include "config/configuration.h"

#include <QProcess>
#include <QTimer>

#include <exception>

namespace kelva::startpage {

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
    : QObject(parent)
    , m_python(python)
    , m_process(new QProcess(this))
{
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished() after a failed start, so finish() is called here.
        if (error == QProcess::FailedToStart) {
            m_failed = true;
            finish();
        }
    });
    connect(m_process, &QProcess::readyReadStandardError, this, &ImportCheck::collectErrors);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ImportCheck::finish);
    m_clock.start();
    if (python.isEmpty()) {
        m_failed = true;
        // Queued, so that the caller can connect to done() first.
        QMetaObject::invokeMethod(this, &ImportCheck::finish, Qt::QueuedConnection);
        return;
    }
    m_process->start(python, {QStringLiteral("-c"), QStringLiteral("import appJar")},
                     QIODevice::ReadOnly);
}

ImportCheck::~ImportCheck()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

ImportOutcome ImportCheck::wait(int timeoutMs)
{
    if (!m_failed && m_process->state() != QProcess::NotRunning) {
        // With a limit of 10000, a call 4000 ms after the start waits 6000. qMax matters because a
        // negative time makes waitForFinished wait without limit.
        const int left = int(qMax<qint64>(0, timeoutMs - m_clock.elapsed()));
        if (!m_process->waitForFinished(left) && m_process->state() != QProcess::NotRunning)
            kill();
    }
    return outcome();
}

void ImportCheck::limit(int timeoutMs)
{
    const int left = int(qMax<qint64>(0, timeoutMs - m_clock.elapsed()));
    QTimer::singleShot(left, this, [this] {
        if (m_process->state() != QProcess::NotRunning)
            kill();
    });
}

void ImportCheck::kill()
{
    // Set before the kill, because waitForFinished can emit finished() and so reach outcome()
    // through finish().
    m_failed = true;
    m_process->kill();
    m_process->waitForFinished(1000);
}

ImportOutcome ImportCheck::outcome()
{
    collectErrors();
    ImportOutcome outcome;
    const QStringList lines = QString::fromUtf8(m_errors).split(QLatin1Char('\n'),
                                                                 Qt::SkipEmptyParts);
    // Read backwards, since a Python traceback ends with the line that names the exception.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->trimmed().isEmpty()) {
            outcome.lastErrorLine = it->trimmed();
            break;
        }
    }
    // Checked first because the exit code means something only after a normal exit.
    if (m_failed || m_process->exitStatus() == QProcess::CrashExit
        || m_process->state() != QProcess::NotRunning)
        outcome.result = ImportOutcome::Failed;
    else
        outcome.result = m_process->exitCode() == 0 ? ImportOutcome::Present
                                                    : ImportOutcome::Missing;
    return outcome;
}

void ImportCheck::collectErrors()
{
    // Only the tail matters; a chatty interpreter cannot make this grow.
    if (m_process->isOpen())
        m_errors += m_process->readAllStandardError();
    if (m_errors.size() > 8192)
        m_errors = m_errors.right(8192);
}

void ImportCheck::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit done(outcome());
}

void ImportCheck::beginEarly()
{
    try {
        earlyCheck() = std::make_unique<ImportCheck>(
            config::Configuration().getSelectedPythonExe());
    } catch (const std::exception &) {
        earlyCheck().reset(); // the page's own check reports it
    }
}

std::unique_ptr<ImportCheck> ImportCheck::takeStarted(const QString &python)
{
    // The move empties the slot, so the early check is handed over once. One made for another
    // interpreter is destroyed on return, which kills its child.
    std::unique_ptr<ImportCheck> check = std::move(earlyCheck());
    if (check && check->python() == python)
        return check;
    return std::make_unique<ImportCheck>(python);
}

} // namespace kelva::startpage
