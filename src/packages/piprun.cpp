#include "packages/piprun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include <cstdio>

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
    : m_process(new QProcess(this))
    , m_timer(new QTimer(this))
    , m_channels(channels)
{
    static bool hooked = false;
    if (!hooked && QCoreApplication::instance()) {
        hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(), &PipRun::waitForAll);
    }
    runs().insert(this);

    m_process->setProcessChannelMode(channels == Channels::Merged
                                         ? QProcess::MergedChannels
                                         : QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { readLines(false); });
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                readLines(true);
                finish(status == QProcess::NormalExit && !m_timedOut ? code : -1);
            });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        std::fprintf(stderr, "%s could not be started: %s\n",
                     qPrintable(m_process->program()), qPrintable(m_process->errorString()));
        m_notStarted = true;
        finish(-1);
    });
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        std::fprintf(stderr, "%s ran out of time and is stopped\n",
                     qPrintable(m_process->program()));
        m_timedOut = true;
        m_process->kill();
    });
    m_timer->start(timeoutMs);
    m_process->start(program, arguments, QIODevice::ReadOnly);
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
    const QSet<PipRun *> all = runs();
    for (PipRun *run : all) {
        if (run->m_process->state() == QProcess::NotRunning)
            continue;
        const int left = run->m_timer->isActive() ? run->m_timer->remainingTime() : 0;
        if (!run->m_process->waitForFinished(left)) {
            run->m_process->kill();
            run->m_process->waitForFinished(3000);
        }
    }
}

void PipRun::readLines(bool all)
{
    const QByteArray read = m_process->readAllStandardOutput();
    m_output += read;
    if (m_channels == Channels::OutputOnly)
        return;
    const int kept = 64 * 1024;
    if (m_output.size() > kept)
        m_output.remove(0, m_output.size() - kept);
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
    m_timer->stop();
    QTimer::singleShot(0, this, [this, exitCode] {
        emit ended(exitCode);
        deleteLater();
    });
}

} // namespace kelva::packages
