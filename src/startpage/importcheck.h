#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

class QProcess;

namespace kelva::startpage {

// How long each step around the appJar package may take, in milliseconds. One set for
// the process; tests shorten them.
struct AppJarTimeouts
{
    int checkMs = 10000;    // the import check
    int probeMs = 10000;    // is the package index reachable
    int lookupMs = 15000;   // the index's version answer
    int pipMs = 600000;     // one pip run
};
AppJarTimeouts &appJarTimeouts();

// The answer of `<python> -c "import appJar"`.
struct ImportOutcome
{
    enum Result {
        Present, // exit status 0 (a warning on standard error does not matter)
        Missing, // the interpreter ran and ended with another status
        Failed,  // could not be started, crashed or ran out of time
    };
    Result result = Failed;
    QString lastErrorLine; // the last non-empty line of its standard error
};

// One run of the import check on the given interpreter, started at once, without a
// shell. Its output is kept in memory (a few lines). Poll it with wait(), or connect to
// done() when an event loop runs. Owns its process; destroying it kills a running check.
class ImportCheck : public QObject
{
    Q_OBJECT

public:
    explicit ImportCheck(const QString &python, QObject *parent = nullptr);
    ~ImportCheck() override;

    QString python() const { return m_python; }

    // Blocks until the check ends or `timeoutMs` after its start have passed (a late
    // caller waits only for the rest); on time-out the child is killed.
    ImportOutcome wait(int timeoutMs);
    // For use with done(): kills the child when it still runs `timeoutMs` after its start.
    void limit(int timeoutMs);

    // Starts the check of the selected interpreter early in start-up, so that it runs
    // while the windows are built; takeStarted() hands it over.
    static void beginEarly();
    // The early check when it was made for `python`, else a new one.
    static std::unique_ptr<ImportCheck> takeStarted(const QString &python);

signals:
    void done(const kelva::startpage::ImportOutcome &outcome);

private:
    ImportOutcome outcome();
    void kill();
    void collectErrors();
    void finish();

    QString m_python;
    QProcess *m_process = nullptr;
    QElapsedTimer m_clock;
    QByteArray m_errors;
    bool m_failed = false;
    bool m_finished = false;
};

} // namespace kelva::startpage
