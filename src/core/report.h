#pragma once

// How Kelva reports a failure, in every subsystem:
//
// - Logic (core, config, the run's stores and translator, checks, chatbot, the portal
//   client, package data) throws a typed exception or returns a result (std::optional, a
//   small result struct); it never shows anything and never prints.
// - The edge of a Qt slot, event handler or window command catches, since an exception
//   must never cross Qt's event delivery: it runs its body through `guarded`, which hands
//   a failure to `reportFailure`.
// - `reportFailure` writes one line on standard output (what a teacher sees in a terminal)
//   and the same line, with the time and the area, to Log/kelva.log in the program folder,
//   which a teacher can send after a failure. "Tüm Verileri Sil" empties that file too.
// - What the learner reads is always a Turkish sentence chosen by the widget layer (the
//   status bar, a message box, the error console); an exception's own text goes to the
//   report, never into a message for the learner.

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <utility>

// One category per area whose failures are reported.
Q_DECLARE_LOGGING_CATEGORY(lcKelva)    // start-up and whatever has no area of its own
Q_DECLARE_LOGGING_CATEGORY(lcEditor)   // the code editor
Q_DECLARE_LOGGING_CATEGORY(lcWindow)   // the main window and its commands
Q_DECLARE_LOGGING_CATEGORY(lcRun)      // Run, the type check and the error console
Q_DECLARE_LOGGING_CATEGORY(lcChat)     // the chat assistant and its knowledge base
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)  // the widget kit's dialogs
Q_DECLARE_LOGGING_CATEGORY(lcStartPage) // the start page, the recent list and appJar
Q_DECLARE_LOGGING_CATEGORY(lcExam)     // the exam and send windows
Q_DECLARE_LOGGING_CATEGORY(lcPackages) // the package manager and pip
Q_DECLARE_LOGGING_CATEGORY(lcFiles)    // file commands, recent files and the box folder
Q_DECLARE_LOGGING_CATEGORY(lcFlowchart) // the flowchart window
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // the settings dialog
Q_DECLARE_LOGGING_CATEGORY(lcPortal)   // the school portal's calls and windows

namespace kelva::core {

// An area is one of the categories above, named as the function Qt makes of it (lcRun).
using Area = const QLoggingCategory &(*)();

// One reported failure: `line` printed as it is, and logged under `area`'s name. A
// category switched off by the logging rules (QT_LOGGING_RULES) logs nothing. Never
// throws; safe from any thread.
void reportFailure(Area area, const QString &line);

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
