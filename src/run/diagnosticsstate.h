#pragma once

#include "run/diagnostic.h"
#include "run/diagnosticsstore.h"
#include "run/erroroutputstodb.h"
#include "run/errortexts.h"
#include "run/explanation.h"
#include "run/typecheckjob.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelva::run {

// What the diagnostics controller knows and decides apart from any widget: the program
// folder and its type checker, the run-time error texts, the error log, the findings each
// editor holds, the last report read and how the last check ended. The controller's
// widget side (console, splitter, tone) builds on it.
class DiagnosticsState
{
public:
    // `programDir` empty: the program's own folder. Reads the settings' system and the
    // error texts, and puts back a learner's checker settings a cut-short check left aside;
    // what of that failed is in startFailures(). `desktop`: the settings' desktop label,
    // which names the type checker.
    explicit DiagnosticsState(const QString &programDir = QString(),
                              const QString &desktop = QString());
    DiagnosticsState(const DiagnosticsState &) = delete;
    DiagnosticsState &operator=(const DiagnosticsState &) = delete;

    enum CmdControl { NoResult = 0, ErrorsShown = 1, NoErrors = 2 };
    int cmdControl = NoResult;

    error_outputs_to_db dataBase;
    // The error log's writes, off the GUI thread.
    ErrorLogWriter errorLog{dataBase};
    QString pyright;   // the type checker's file name in Bin
    QString parentdir; // the program folder, without its trailing "/"
    RuntimeErrorTexts runtimeErrorList;
    DiagnosticsMap parseData;
    // The run error file whose traceback explains the type checker's findings.
    QString runErrorPath;

    // Reads the run-time error texts. A missing or broken database leaves the list empty,
    // so every error is then shown untranslated, and gives the line for the failure log.
    std::optional<QString> initalizeRuntimeErrorList();
    // What failed while this was built, one line each for the failure log; nothing is
    // printed here: the widget side reports them under the run area.
    const QStringList &startFailures() const { return m_startFailures; }
    QString errorTextsPath() const;

    // Where the type checker lies, for the checks of this controller.
    CheckerSetup checkerSetup() const { return {parentdir, pyright}; }
    // The type checker gives up after this long and counts as failed.
    static constexpr int kTypeCheckTimeoutMs = 60000;
    static QString pyrightNameFor(const QString &system);
    // The type checker's message for an unclosed parenthesis.
    static const QString &unclosedParenthesisMessage();

    // A run's error output read with this controller's error texts (see readRunError).
    RunErrorReading readRunError(const QString &message, const QString &learnerFile,
                                 const QString &source, const DiagnosticList &checkerRows) const;
    // Stores a run's error in the error log, in the background (see errorLog): the
    // translated error, or the text itself when it was not translated. A log that cannot
    // be written prints one line.
    void logRunError(const std::optional<QString> &file, const QString &message,
                     const TracebackReport &report) const;

protected:
    ~DiagnosticsState() = default;

    DiagnosticsStore m_store;

private:
    QStringList m_startFailures;
};

} // namespace kelva::run
