#pragma once

#include "core/process.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace kelva::packages {

// How long each outside step of the package manager may take, in milliseconds. One set
// for the process; tests shorten them.
struct PackageTimeouts
{
    int condaMs = 15000;  // `conda -V`, before the window opens
    int listMs = 120000;  // one `pip list`
    int lookupMs = 15000; // the index's answer to one lookup
    int pipMs = 600000;   // one install, update or removal
};
PackageTimeouts &packageTimeouts();

// One run of a child program (the interpreter with pip as its module, or conda), started
// at once from an argument list, never through a shell, and never waited for on the GUI
// thread: its end comes as the signal ended(). Standard input is closed, so the child
// cannot wait for an answer. A run that outlasts its time is killed.
//
// With Channels::Merged standard error joins standard output; the output is handed on
// line by line while the run lasts (every line trimmed and with one "\n" at its end) and
// its last 64 KiB are kept for output(). With Channels::OutputOnly standard error goes to
// the program's own and the whole standard output is kept.
//
// A run belongs to nobody: it lives on the GUI thread until its end and then deletes
// itself, so closing the window that started it does not stop the child. When the
// application is asked to quit, it waits for every run still going before the event
// loop returns.
class PipRun : public QObject
{
    Q_OBJECT

public:
    enum class Channels { Merged, OutputOnly };

    PipRun(const QString &program, const QStringList &arguments, int timeoutMs,
           Channels channels = Channels::Merged);
    ~PipRun() override;

    // Blocks until every run of the process has ended (each within its own time); only
    // for the application's quitting.
    static void waitForAll();
    static int running();
    // Drops every connection from a run under way to `receiver`: a window that goes away
    // while its runs go on must not be called back half-destroyed.
    static void disconnectFrom(QObject *receiver);

    // Valid until the slot of ended() returns.
    const QByteArray &output() const { return m_output; }
    bool notStarted() const { return m_notStarted; }
    bool timedOut() const { return m_timedOut; }

signals:
    void line(const QString &text);
    // The exit code; -1 when the child could not be started, crashed or was killed for
    // time. Delivered after the last line, from a fresh event.
    void ended(int exitCode);

private:
    void readLines(const QByteArray &read, bool all);
    void finish(int exitCode);

    QPointer<core::ChildProcess> m_process;
    QString m_program;
    QDeadlineTimer m_deadline;
    Channels m_channels;
    QByteArray m_pending;
    QByteArray m_output;
    bool m_timedOut = false;
    bool m_notStarted = false;
    bool m_done = false;
};

} // namespace kelva::packages
