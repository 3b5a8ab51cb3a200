#pragma once

#include "core/process.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace kelva::packages {

// How long each step around the appJar package may take, in milliseconds. One set for
// the process; tests shorten them.
struct AppJarTimeouts
{
    int checkMs = 10000;  // the import check
    int probeMs = 10000;  // is the package index reachable
    int lookupMs = 15000; // the index's version answer
    int pipMs = 600000;   // one pip run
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
// shell, and never longer than appJarTimeouts().checkMs. Its error output is kept in memory
// (a few lines). Its end comes as done(), from the event loop; a check that has ended
// already tells so by finished(). Owns its process; destroying it kills a running check
// without waiting.
class ImportCheck : public QObject
{
    Q_OBJECT

public:
    explicit ImportCheck(const QString &python, QObject *parent = nullptr);
    ~ImportCheck() override;

    QString python() const { return m_python; }

    // Kills the child when it still runs `timeoutMs` after its start; it then fails.
    void limit(int timeoutMs);
    bool finished() const { return m_finished; }
    // Valid once finished.
    ImportOutcome outcome() const { return m_outcome; }

    // Starts the check of the selected interpreter early in start-up, so that it runs
    // while the windows are built; takeStarted() hands it over.
    static void beginEarly(const QString &python);
    // The early check when it was made for `python`, else a new one.
    static std::unique_ptr<ImportCheck> takeStarted(const QString &python);

signals:
    void done(const kelva::packages::ImportOutcome &outcome);

private:
    void kill();
    void ended(const core::ProcessResult &result);

    QString m_python;
    QPointer<core::ChildProcess> m_run;
    QElapsedTimer m_clock;
    ImportOutcome m_outcome;
    bool m_finished = false;
};

} // namespace kelva::packages
