#pragma once

#include "run/diagnostic.h"
#include "run/writelog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QFileSystemWatcher;
class QTimer;
class QsciScintilla;

namespace kelva::run {

class OpenDocuments;
class RunHost;
class TypeCheckJob;
class WarmChecker;
class error_outputs_to_db;
struct FileStamp;

// The Run command and the tools that hand the program to something outside the window:
// the terminal, the interactive interpreter, the debugger and the flowchart window.
//
// Run saves the program and starts the desktop's Run template through the shell at once
// (detached, so the window never waits for the terminal); then it has the type checker
// look at the file in the background and polls the run error file that the template fills
// with the program's error output. The check's findings come first: a traceback that is
// complete before the check has ended waits for it, at most kFindingsWaitMs; then it is
// shown alone, and the findings join it when they come. A traceback is explained in the
// error console and recorded in the usage log, and stored in the error log in the
// background; the console's errors go to the chat assistant when it is switched on. The
// poll ends with the traceback taken, with the errors handed to the chat, or, for a
// template that marks the run's end, once the program has ended without one. A failed
// check ends in the box that tells how to install the checker.
// GUI thread only; public commands catch what they call and print one line.
class RunCommands : public QObject
{
    Q_OBJECT
public:
    RunCommands(RunHost &host, writeLog &logAndInd, error_outputs_to_db &errorToDb,
                QObject *parent = nullptr);
    // The same, owning its host.
    RunCommands(std::unique_ptr<RunHost> host, writeLog &logAndInd, error_outputs_to_db &errorToDb,
                QObject *parent = nullptr);
    ~RunCommands() override;

    void run();
    // Starts the warm type checker in the background (Linux only); later Runs ask it
    // first. Ended with this object.
    void startWarmChecker();
    // Tells the warm checker the editor's text from now on: when it opens and as the
    // learner changes it, so that its first Run is checked as fast as a later one.
    void followEditor(QsciScintilla *editor);
    void terminal();
    void interpreter();
    void flowchart();
    void debugger();

    // Deletes the last run's error file unless another process holds it, then starts the
    // command line; sets isRun. `directory` is the error file's path.
    void command(const QString &command, const QString &directory);
    static bool is_file_in_use(const QString &file_path);

    // One poll tick for the current editor.
    void showMessage(QsciScintilla *textpad, const QString &directory);
    void currentErrorsChange();
    void chatbotAddErrorMessage(const DiagnosticListPtr &errorMessages);
    void chatbotErrorButtonsClear();

    // Fills the Run template with the file and the interpreter, each one shell word.
    // Throws core::FormatError.
    static QString runCommandLine(const QString &templ, const QString &file,
                                  const QString &interpreter);

    bool isRun = false;
    bool styntaxError = false;
    int activeErrorCount = 0;
    int previousErrorCount = 0;
    QTimer *timer() const { return m_timer; }
    bool polling() const;
    // True from the start of a Run's type check until its findings are handled.
    bool checking() const;
    // The type check's time limit (the one-shot checker is killed after it).
    int typeCheckTimeoutMs = writeLog::kTypeCheckTimeoutMs;

    // The run error file; the user's private one unless a test sets another.
    QString runErrorFile;

    // How often the poll looks, and how long a file without the end marker must stay
    // unchanged before it is taken (the program writes its traceback line by line).
    static constexpr int kPollIntervalMs = 25;
    // The same for a template that marks the run's end, in a folder whose changes are
    // watched: the marker is seen as it comes, and the poll only stands in for a miss.
    static constexpr int kWatchedPollIntervalMs = 250;
    // How long a finished traceback waits for the type check's findings; after it, the
    // run's error is shown alone and the findings join it when they come. With the poll's
    // own delay and the paint, the learner reads it well within a tenth of a second.
    static constexpr int kFindingsWaitMs = 50;
    static constexpr int kStableMs = 150;

private:
    void runUnguarded();
    void followDocuments();
    template <class Body>
    void tool(const char *what, Body &&body);
    // Saves the program; its file name, nothing when it stays unnamed.
    std::optional<QString> savedFile();
    void debugFrom(const QString &file, const QString &source);
    void startPoll();
    void pollTick();
    void stopPoll();
    void startTypeCheck(QsciScintilla *editor);
    // The rest of a Run once the check's findings are handled.
    void typeCheckDone(bool failed);
    // The error file's stamp once it holds this run's whole error output: marked as ended
    // by the template, or unchanged for kStableMs; nothing while it still may change.
    std::optional<FileStamp> finishedErrorFile(const QString &directory);
    bool errorFileSettled();
    // Takes the error file once it is finished: the run's error out of it, nothing while
    // it still may change or when it holds no error (prompts, warnings, an interrupted run).
    std::optional<QString> takeErrorText(const QString &directory);
    void consume(const QString &text, QsciScintilla *textpad, const std::optional<QString> &file);

    std::unique_ptr<RunHost> m_ownedHost;
    RunHost &m_host;
    writeLog &m_logAndInd;
    error_outputs_to_db &m_errorToDb;
    QPointer<QTimer> m_timer;
    std::unique_ptr<FileStamp> m_lastStamp;
    QElapsedTimer m_stableFor;
    std::unique_ptr<FileStamp> m_ignored; // a leftover that could not be deleted
    // Whether the file, as last seen unchanged, had an error report's shape.
    std::unique_ptr<std::pair<FileStamp, bool>> m_shapeSeen;
    bool m_marksEnd = false; // this Run's template marks the end of the run
    bool m_buttonsCleared = false;
    QPointer<TypeCheckJob> m_check;
    QFileSystemWatcher *m_watcher = nullptr;
    QPointer<WarmChecker> m_warm;
    OpenDocuments *m_documents = nullptr;
    bool m_checkFailed = false;
    // The run's error went to the chat while the check still ran.
    bool m_chatHasRunError = false;
    QPointer<QsciScintilla> m_checkedEditor;
    // Since when a finished traceback waits for the check.
    QElapsedTimer m_waitingForFindings;
};

} // namespace kelva::run
