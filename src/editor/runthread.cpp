/*
 * Runs each shell command on its own thread, entered in a mutex-guarded set before it starts and
 * taken out by its finished handler. waitForAll waits on a copy of the set, so the lock is free
 * meanwhile.
 */
#include "editor/runthread.h"

#include <QMutex>
#include <QProcess>
#include <QSet>

namespace kelva::editor {

namespace {
QMutex runningMutex;
QSet<RunThread *> running;
} // namespace

RunThread::RunThread(const QString &command)
    : m_command(command)
{
}

void RunThread::run()
{
    QProcess shell;
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    shell.setInputChannelMode(QProcess::ForwardedInputChannel);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), m_command});
    // -1 means no time limit; with the default of 30 seconds a longer command would be killed as
    // shell is destroyed.
    if (shell.waitForStarted(-1))
        shell.waitForFinished(-1);
}

void RunThread::startCommand(const QString &command)
{
    auto *thread = new RunThread(command);
    {
        QMutexLocker lock(&runningMutex);
        running.insert(thread);
    }
    connect(thread, &QThread::finished, thread, [thread] {
        {
            QMutexLocker lock(&runningMutex);
            running.remove(thread);
        }
        thread->deleteLater();
    });
    thread->start();
}

void RunThread::waitForAll()
{
    QList<RunThread *> threads;
    {
        QMutexLocker lock(&runningMutex);
        threads = running.values();
    }
    for (RunThread *thread : threads)
        thread->wait();
}

} // namespace kelva::editor
