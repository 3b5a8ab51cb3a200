#pragma once

// How Kelva reports a failure, in every subsystem. One convention, chosen by where the
// failure is met and who can act on it:
//
// - Exceptions: a failure that ends the step asked for (a file, database or settings
//   file that cannot be read or written, stored data that is malformed, a process that
//   cannot be started on the caller's behalf) is thrown as its library's typed exception
//   (ConfigError, FileError, KnowledgeBaseError, ErrorLogError, TypeCheckError,
//   SnippetFileError, RecentError, JsonWriteError, PythonError, FormatError). Logic
//   throws it and leaves the catching to the edge below.
// - checks::Outcome<T>: a step whose failure is one of its ordinary answers, which its
//   caller decides on at once and often (the error-fix suggester's steps, the hosted
//   tokeniser, the check dialogs' lists). It holds the value or the reason, and never
//   throws. std::optional<T> stands for it where the reason does not matter, and a few
//   older readers still give the reason through a `QString *error` beside it.
// - Failures handed back: a step that goes on past a failure (a load that keeps what it
//   read, a pattern left out, a dialog selection that fails while the chat still
//   answers) returns the report lines beside its result (the chat's loaders, the answer
//   road's `failures`); the edge that called it reports them.
// - Asynchronous work (a child process, a portal call, the warm type checker's server)
//   hands its result struct to its callback. What fails where no caller is waiting (in
//   such a callback, a timer, a destructor putting files back, a log write that must not
//   undo what the learner already sees) is reported where it happens, through
//   reportFailure below: the only way logic writes a line. Logic never prints otherwise.
// - The edge of a Qt slot, a lambda connected to a signal, an event handler or a window
//   command catches, since an exception must never cross Qt's event delivery: it runs
//   its body through `guarded` (or catches around it), which hands a failure to
//   `reportFailure`. An exception that still escapes is caught and reported by the
//   application's notify(), and the learner is told once.
// - `reportFailure` writes one line on standard output (what a teacher sees in a terminal)
//   and the same line, with the time and the area, to Log/kelva.log in the program folder,
//   which a teacher can send after a failure. "Tüm Verileri Sil" empties that file too.
//   There is no other printing helper: every call names its area.
// - What the learner reads is always a Turkish sentence chosen by the widget layer (the
//   status bar, a message box, the error console); an exception's own text goes to the
//   report, never into a message for the learner.

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <utility>

// One category per area whose failures are reported.
Q_DECLARE_LOGGING_CATEGORY(lcKelva)     // start-up and whatever has no area of its own
Q_DECLARE_LOGGING_CATEGORY(lcEditor)    // the code editor
Q_DECLARE_LOGGING_CATEGORY(lcWindow)    // the main window and its commands
Q_DECLARE_LOGGING_CATEGORY(lcRun)       // Run, the type check and the error console
Q_DECLARE_LOGGING_CATEGORY(lcChat)      // the chat assistant and its knowledge base
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)   // the widget kit's dialogs
Q_DECLARE_LOGGING_CATEGORY(lcStartPage) // the start page, the recent list and appJar
Q_DECLARE_LOGGING_CATEGORY(lcExam)      // the exam and send windows
Q_DECLARE_LOGGING_CATEGORY(lcPackages)  // the package manager and pip
Q_DECLARE_LOGGING_CATEGORY(lcFiles)     // file commands, recent files and the box folder
Q_DECLARE_LOGGING_CATEGORY(lcFlowchart) // the flowchart window
Q_DECLARE_LOGGING_CATEGORY(lcSettings)  // the settings dialog
Q_DECLARE_LOGGING_CATEGORY(lcPortal)    // the school portal's calls and windows

namespace kelva::core {

// An area is one of the categories above, named as the function Qt makes of it (lcRun).
using Area = const QLoggingCategory &(*)();

// One reported failure: `line` printed as it is, and logged under `area`'s name. A
// category switched off by the logging rules (QT_LOGGING_RULES) logs nothing. Never
// throws; safe from any thread.
void reportFailure(Area area, const QString &line);

// The same for a failure of one step: "<what>: <detail>" ("warm type check: the server
// does not answer").
void reportFailure(Area area, const QString &what, const QString &detail);

// The failure log's path: <program folder>/Log/kelva.log.
QString failureLogPath();

// The guard of an area: the category its failures are logged under and how their line
// begins. In `prefix`, "%1" stands for the name of the guarded body ("editor error (%1)"
// with "key press" gives "editor error (key press): <text>"); a prefix without "%1" is the
// same for every body.
struct Guard
{
    Area area;
    const char *prefix;
};

inline constexpr Guard editorGuard{&lcEditor, "editor error (%1)"};
inline constexpr Guard windowGuard{&lcWindow, "error %1"};
inline constexpr Guard chatPanelGuard{&lcChat, "chat panel %1"};
inline constexpr Guard enterDialogGuard{&lcWidgets, "EnterDialog Error"};

// Reports a failure caught by `guarded`: "<prefix>: <failure>", or "<prefix>: unknown
// failure" when `failure` is null (something that is no std::exception was thrown).
void reportGuarded(const Guard &guard, const char *what, const char *failure);

// Runs a slot's or handler's body; a failure is reported through `guard` (above) and goes
// no further. True when the body ran to its end.
template <class Body>
bool guarded(const Guard &guard, const char *what, Body &&body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception &e) {
        reportGuarded(guard, what, e.what());
    } catch (...) {
        reportGuarded(guard, what, nullptr);
    }
    return false;
}

} // namespace kelva::core
