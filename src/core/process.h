#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kelva::core {

struct ProcessResult
{
    bool started = false;  // false: the program could not be started at all
    bool timedOut = false; // killed (with its process group) when the time-out passed
    int exitCode = -1;     // valid when started, not timed out and not killed by a signal
    bool crashed = false;  // ended by a signal
    QByteArray stdOut;
    QByteArray stdErr;

    bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
    // The outputs decoded as UTF-8; bad bytes become U+FFFD instead of failing.
    QString outText() const { return QString::fromUtf8(stdOut); }
    QString errText() const { return QString::fromUtf8(stdErr); }
};

// What to run. The program is started directly (no shell; a name without "/" is looked up
// on PATH) in its own process group, so that a time-out or a cancel also ends whatever it
// started. Every run is bounded by timeoutMs.
struct ProcessRequest
{
    // Where standard error goes.
    enum class Errors {
        Capture, // into ProcessResult::stdErr
        Merge,   // into standard output, in the order written
        Discard, // to /dev/null
        Inherit, // to this program's own standard error
    };

    QString program;
    QStringList arguments;
    QString workingDirectory; // empty: this program's own
    // Written to the child's standard input, which is then closed; without it standard
    // input is /dev/null, so the child can never wait for an answer.
    std::optional<QByteArray> input;
    int timeoutMs = 30000;
    Errors errors = Errors::Capture;
    bool discardOutput = false; // standard output to /dev/null
    // When not negative, only the last keepBytes of each captured output are kept.
    int keepBytes = -1;
    // Each piece of standard output as it arrives (also when it is kept).
    std::function<void(const QByteArray &)> onOutput;
};

// Runs a program and waits for it at most timeoutMs: until it has ended and its output
// pipes are closed. Both outputs are captured; standard input is /dev/null.
//
// Needs no QCoreApplication and no event loop: for code that runs before QApplication
// exists or off the GUI thread. The GUI thread uses ChildProcess.
ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs);
ProcessResult runProcess(const ProcessRequest &request);

class Child;

// One child process that never blocks the thread that started it: its outputs are read
// and its input written as the event loop finds the pipes ready, and its end comes as one
// call of `done` from the event loop (also when the program could not be started; never
// before start() returns). A run ends when the program has ended and its output pipes are
// closed, so what it left running in the background may still write into the result. When the time-out passes, the whole process group is killed
// and `done` gets a result with timedOut set.
//
// `owner`, when given, bounds the run: once it is destroyed the run is cancelled and
// neither `done` nor onOutput is ever called. cancel() does the same on demand. Either way
// the group is killed and the child reaped off this thread, without waiting here.
//
// The object deletes itself after `done` returns or after a cancel; hold it through the
// QPointer start() returns.
class ChildProcess : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const ProcessResult &)>;

    static QPointer<ChildProcess> start(ProcessRequest request, QObject *owner, Done done);
    ~ChildProcess() override;

    void cancel();
    bool running() const;
    // Blocks this thread until the run has ended (`done` is called from here) or
    // timeoutMs have passed; false then, and the run goes on. Only for the application's
    // exit, when no event loop runs any more.
    bool waitForFinished(int timeoutMs);

private:
    ChildProcess(ProcessRequest request, QObject *owner, Done done);
    void begin();
    void watch();
    void step();
    void stopWatching();
    void complete();

    std::unique_ptr<Child> m_child;
    QPointer<QObject> m_owner;
    bool m_owned = false;
    Done m_done;
    bool m_over = false;
};

} // namespace kelva::core
