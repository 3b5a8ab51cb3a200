#pragma once

#include "core/process.h"
#include "run/warmchecker.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QsciScintilla;

namespace kelva::run {

class CheckerConfigSwap;
class TypeCheckHost;
class writeLog;

// What became of one run of the type checker's process.
struct CheckerResult
{
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray out;
};

// One type check of an editor's saved file that never blocks the GUI thread: the checker
// runs as a child process (or, when one is given and answers, the warm checker), and its
// report is handled on the GUI thread as the synchronous writeLog::parser handles it:
// findings listed, error and usage logs written, cmdControl set. `finished` is emitted
// once, afterwards. A failure (a checker that is missing, cannot start, crashes, times
// out or prints no readable report) leaves cmdControl at 0 and reports failed=true; the
// caller shows the failure box (writeLog::missingCheckerMessage). Deleting the job
// before it has finished abandons the check: the process is killed and nothing is shown.
class TypeCheckJob : public QObject
{
    Q_OBJECT
public:
    TypeCheckJob(writeLog &log, QsciScintilla *editor, TypeCheckHost &host, int timeoutMs,
                 QObject *parent = nullptr);
    ~TypeCheckJob() override;

    // Asked before findings are shown that need the run's traceback (the unclosed
    // parenthesis record takes its text from it): false while that traceback may still be
    // on its way. The findings then wait for it, at most kTracebackWaitMs.
    std::function<bool()> tracebackSettled;
    static constexpr int kTracebackWaitMs = 3000;

    // Asks the warm checker first; the one-shot process takes over when it is not ready,
    // fails or does not answer within its own time.
    void setWarmChecker(WarmChecker *warm) { m_warm = warm; }
    static constexpr int kWarmAnswerMs = 2000;

    // May emit `finished` before it returns (no file, no checker).
    void start();
    bool running() const { return m_running; }

signals:
    void finished(bool failed);

private:
    void startOneShot();
    void oneShotEnded(const CheckerResult &result);
    void handleReport(const QByteArray &report);
    void apply(const QByteArray &report);
    void finish(bool failed);

    writeLog &m_log;
    QPointer<QsciScintilla> m_editor;
    TypeCheckHost &m_host;
    int m_timeoutMs;
    QString m_file;
    QPointer<WarmChecker> m_warm;
    std::unique_ptr<CheckerConfigSwap> m_swap;
    int m_waitedMs = 0;
    bool m_running = false;
};

// Reads a type checker's report into the controller and shows it; the synchronous road
// and the job share it. Returns false when the report cannot be read (nothing shown).
bool showTypeCheckReport(writeLog &log, QsciScintilla *editor, TypeCheckHost &host,
                         const QByteArray &report);

} // namespace kelva::run
