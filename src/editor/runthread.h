#pragma once

#include <QString>
#include <QThread>

namespace kelva::editor {

// Runs one shell command line (/bin/sh -c) on a thread of its own and reports nothing
// back; the exit status is not kept. Threads started with start() are tracked so the
// program can wait for them after its event loop has ended (a QThread destroyed while
// running would abort the process).
class RunThread : public QThread
{
    Q_OBJECT

public:
    explicit RunThread(const QString &command);

    QString command() const { return m_command; }

    // Starts a tracked thread for the command; it deletes itself when done.
    static void startCommand(const QString &command);
    // Waits until every tracked thread has ended. GUI thread only.
    static void waitForAll();

protected:
    void run() override;

private:
    QString m_command;
};

} // namespace kelva::editor
