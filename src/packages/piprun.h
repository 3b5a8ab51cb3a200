#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTimer;

namespace kelva::packages {

// How long each outside step of the package manager may take, in milliseconds. One set
// for the process; tests shorten them.
struct PackageTimeouts
{
    int condaMs = 15000;   // `conda -V`, before the window opens
    int listMs = 120000;   // one `pip list`
    int lookupMs = 15000;  // the index's answer to one lookup
    int pipMs = 600000;    // one install, update or removal
};
PackageTimeouts &packageTimeouts();

// One run of `<python> <arguments>` (pip as the interpreter's module), started at once
// from an argument list, never through a shell. Standard output is handed on line by line
// while the run lasts, every line trimmed and with one "\n" at its end; standard error
// goes to the program's own; standard input is closed, so pip cannot wait for an answer.
// A run that outlasts its time is killed.
//
// A run belongs to nobody: it lives on the GUI thread until its end and then deletes
// itself, so closing the window that started it does not stop pip. When the application
// is asked to quit, it waits for every run still going before the event loop returns.
class PipRun : public QObject
{
    Q_OBJECT

public:
    PipRun(const QString &python, const QStringList &arguments, int timeoutMs);
    ~PipRun() override;

    // Blocks until every run of the process has ended (each within its own time).
    static void waitForAll();
    static int running();

signals:
    void line(const QString &text);
    // The exit code; -1 when pip could not be started, crashed or was killed for time.
    // Delivered after the last line, from a fresh event.
    void ended(int exitCode);

private:
    void readLines(bool all);
    void finish(int exitCode);

    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
    QByteArray m_pending;
    bool m_timedOut = false;
    bool m_done = false;
};

} // namespace kelva::packages
