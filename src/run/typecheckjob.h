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
#include <optional>

namespace kelva::run {

class CheckerConfigSwap;

// Where the type checker lies: the program folder (without its trailing "/") whose Bin
// holds it, and the launcher's file name there.
struct CheckerSetup
{
    QString programDir;
    QString pyright;
};

// What became of one run of the type checker's process.
struct CheckerResult
{
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray out;
};

// One type check of a saved file that never blocks the GUI thread: the checker runs as a
// child process (or, when one is given and answers, the warm checker), and its report is
// handed to `show` on the GUI thread. `finished` is emitted once, afterwards. A failure
// (a checker that is missing, cannot start, crashes, times out, or a report `show` cannot
// read) reports failed=true; the caller tells the learner. An empty file name finishes at
// once without a check. Deleting the job before it has finished abandons the check: the
// process is killed and nothing is shown.
class TypeCheckJob : public QObject
{
    Q_OBJECT
public:
    // Reads and shows a report; false when it cannot be read.
    using ShowReport = std::function<bool(const QByteArray &report)>;

    TypeCheckJob(CheckerSetup setup, QString file, int timeoutMs, ShowReport show,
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
    static constexpr int kWarmAnswerMs = 1000;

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

    CheckerSetup m_setup;
    ShowReport m_show;
    int m_timeoutMs;
    QString m_file;
    QPointer<WarmChecker> m_warm;
    std::unique_ptr<CheckerConfigSwap> m_swap;
    int m_waitedMs = 0;
    bool m_running = false;
};

} // namespace kelva::run
