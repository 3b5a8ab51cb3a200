#pragma once

#include "run/diagnostic.h"
#include "run/diagnosticsstate.h"
#include "run/explanation.h"

#include <Qsci/qsciscintilla.h>

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSplitter;

namespace kelva::config {
class Settings;
}

namespace kelva::run {

class ErrorConsole;
class PushButton;
class UsageLog;

// What the diagnostics need of the main window.
class DiagnosticsHost
{
public:
    virtual ~DiagnosticsHost() = default;
    // The editor's file path; nothing for a program that was never saved.
    virtual std::optional<QString> fileNameOf(QsciScintilla *editor) const = 0;
    // The program's settings (the desktop label picks the type checker's name).
    virtual config::Settings &settings() = 0;
};

// What the type-checker run needs of the main window beyond the diagnostics.
class TypeCheckHost
{
public:
    virtual ~TypeCheckHost() = default;
    virtual UsageLog *usageLog() = 0;
    // Brings the main window to the front with the keyboard focus.
    virtual void activateMainWindow() = 0;
    // The styled one-button box (rich text), modal.
    virtual void showMessageBox(const QString &message, const QString &icon) = 0;
    // The program's settings (usage logging, the desktop's command templates).
    virtual config::Settings &settings() = 0;
};

// The diagnostics controller: remembers, per live editor, the findings last shown for it,
// shows them again when the learner comes back to its tab, translates run-time tracebacks
// and opens and closes the error console by sizing the main window's vertical splitter
// (pane 0 the editor tabs, pane 1 the console). An editor's memory goes with the editor:
// entries are held through QPointer and never match another editor. GUI thread only.
class writeLog : public DiagnosticsState
{
public:
    // `programDir` empty: the program's own folder.
    writeLog(DiagnosticsHost *parent, ErrorConsole *errorConsole, QSplitter *splitterV,
             const QString &programDir = QString());
    ~writeLog();

    DiagnosticsHost *parent = nullptr;
    QSplitter *splitterV = nullptr;
    ErrorConsole *errorConsole = nullptr;
    PushButton *closeButton = nullptr;

    // The editor's stored findings; nothing when it has none (an empty list counts as none).
    DiagnosticListPtr diagnosticsFor(QsciScintilla *textPad) const;
    // Replaces the editor's stored findings by `list` (shared, not copied).
    void setDiagnostics(QsciScintilla *textPad, const DiagnosticListPtr &list);

    void addErrorConsole(QsciScintilla *textPad, bool sound = true);
    void newErrorConsole(QsciScintilla *textPad);
    void closePressed(QsciScintilla *textPad);
    void removeError(QsciScintilla *textPad);
    void clearIndicator(QsciScintilla *textPad);
    void clearIndıcator(QsciScintilla *textPad) { clearIndicator(textPad); }

    // After Return, Enter, Delete or Backspace: moves the editor's stored lines by the
    // change of its line count and refills the console once, without the tone.
    // Positions are (line, column) before and after the key.
    void updateLines(QsciScintilla *textPad, std::pair<int, int> prevPosition,
                     std::pair<int, int> position, int linesBefore);

    // Reports a run-time traceback for the editor whose program ran: stores and shows one
    // record and writes the error log. Returns the text shown, or nothing when the text
    // is the closing of a turtle window.
    std::optional<QString> showCmdMessage(const QString &message, QsciScintilla *textPad);

    // The run's error of `textPad`'s program was shown before the type check had ended;
    // the check's findings then join it (see joinLateFindings). Cleared by each Run.
    void runErrorShownAlone(QsciScintilla *textPad, const QString &message);
    void forgetRunErrorShownAlone() { m_shownAlone.reset(); }
    bool shownAlone(QsciScintilla *textPad) const;
    // Findings that come after the run's error: the console lists them together with the
    // run's row, in the order they are always listed, that row's text unchanged and the
    // learner's place in the console kept (the row picked stays picked). No tone, no
    // second error-log row for the run's error; a clean check leaves the run's row alone.
    void joinLateFindings(QsciScintilla *textPad, const DiagnosticListPtr &findings);

    // The text of the box shown when the type checker cannot be run.
    QString missingCheckerMessage() const;

    // Which text the learner reads: the type checker's rows merged with the explanation of
    // the run's error output, for the program of `textPad` (see explainRows).
    ExplainedRows explainedRows(const DiagnosticList &checkerRows, const QString &runError,
                                QsciScintilla *textPad) const;

    void showConsole();
    void hideConsole();

private:
    // The first fill of a list explains it; the store keeps which lists are explained.
    void explainFirstFill(const DiagnosticListPtr &holder, DiagnosticList &list,
                          QsciScintilla *textPad);

    QPointer<ErrorConsole> m_console;
    struct ShownAlone
    {
        QPointer<QsciScintilla> editor;
        QString message;
    };
    std::optional<ShownAlone> m_shownAlone;
};

// Reads a type checker's report into the controller and shows it: errors fill the console,
// the error log and the usage log; a report without errors closes the console. Sets
// cmdControl. Returns false when the report cannot be read (nothing shown). The Run
// command's TypeCheckJob hands its report here.
bool showTypeCheckReport(writeLog &log, QsciScintilla *editor, TypeCheckHost &host,
                         const QByteArray &report);

} // namespace kelva::run
