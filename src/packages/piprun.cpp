/*
 * Starts child programs and reports their output and end through signals, independently of the
 * window that asked. Pieces of output pass through readLines() to line(); the end callback flushes
 * the last partial line, stores the whole output and calls finish(), which posts ended() and the
 * run's deletion. Each run enters a shared register in its constructor and leaves it in its
 * destructor, which is how the static methods reach runs nobody else holds.
 */
#include "packages/piprun.h"
#include "core/report.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

namespace kelva::packages {

namespace {

QSet<PipRun *> &runs()
{
    static QSet<PipRun *> all;
    return all;
}

} // namespace

PackageTimeouts &packageTimeouts()
{
    static PackageTimeouts timeouts;
    return timeouts;
}

PipRun::PipRun(const QString &program, const QStringList &arguments, int timeoutMs,
               Channels channels)
    : m_program(program),
      m_deadline(timeoutMs),
      m_channels(channels)
{
    // The quit hook is installed once, by the first run made while an application object exists.
    static bool hooked = false;
    if (!hooked && QCoreApplication::instance()) {
        hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(), &PipRun::waitForAll);
    }
    runs().insert(this);

    core::ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    request.timeoutMs = timeoutMs;
    if (channels == Channels::Merged) {
        request.errors = core::ProcessRequest::Errors::Merge;
        request.keepBytes = 64 * 1024;
        request.onOutput = [this](const QByteArray &piece) { readLines(piece, false); };
    } else {
        request.errors = core::ProcessRequest::Errors::Inherit;
    }
    m_process = core::ChildProcess::start(
        std::move(request), this, [this](const core::ProcessResult &result) {
            if (!result.started) {
                core::reportFailure(lcPackages,
                                    m_program + QStringLiteral(" could not be started"));
                m_notStarted = true;
                finish(-1);
                return;
            }
            if (result.timedOut) {
                core::reportFailure(lcPackages,
                                    m_program + QStringLiteral(" ran out of time and is stopped"));
                m_timedOut = true;
            }
            m_output = result.stdOut;
            readLines(QByteArray(), true);
            finish(result.timedOut || result.crashed ? -1 : result.exitCode);
        });
}

PipRun::~PipRun()
{
    runs().remove(this);
}

int PipRun::running()
{
    int count = 0;
    for (const PipRun *run : runs())
        count += run->m_done ? 0 : 1;
    return count;
}

void PipRun::disconnectFrom(QObject *receiver)
{
    for (PipRun *run : runs())
        QObject::disconnect(run, nullptr, receiver, nullptr);
}

void PipRun::waitForAll()
{
    // Iterates over a copy, so the loop's iterators stay valid if the register changes during a
    // wait.
    const QSet<PipRun *> all = runs();
    for (PipRun *run : all) {
        if (!run->m_process)
            continue;
        if (!run->m_process->waitForFinished(int(run->m_deadline.remainingTime())))
            run->m_process->cancel();
    }
}

void PipRun::readLines(const QByteArray &read, bool all)
{
    if (m_channels == Channels::OutputOnly)
        return;
    // Bytes are decoded only as whole lines, so a UTF-8 character split between two pieces stays
    // intact. "ab\ncd" emits "ab\n" and keeps "cd" for the next piece or the final call.
    m_pending += read;
    int end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray raw = m_pending.left(end);
        m_pending.remove(0, end + 1);
        emit line(QString::fromUtf8(raw).trimmed() + QLatin1Char('\n'));
    }
    if (all && !m_pending.isEmpty()) {
        emit line(QString::fromUtf8(m_pending).trimmed() + QLatin1Char('\n'));
        m_pending.clear();
    }
}

void PipRun::finish(int exitCode)
{
    if (m_done)
        return;
    m_done = true;
    // Slots connected directly run inside the emit, before deleteLater(), and can still read
    // output() there.
    QTimer::singleShot(0, this, [this, exitCode] {
        emit ended(exitCode);
        deleteLater();
    });
}

} // namespace kelva::packages
