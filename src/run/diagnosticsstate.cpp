/*
 * Loads the error texts and starts the repair of leftover checker settings at construction, then
 * serves the reading and logging of run errors. Failures at start are gathered as text, so
 * construction continues past them. Reading hands the loaded texts and a database lookup to the
 * free readRunError; logging picks a translated or raw form from a report and queues the write.
 */
#include "run/diagnosticsstate.h"

#include "core/report.h"
#include "core/tempdir.h"
#include "run/checkerconfig.h"
#include "run/programfolder.h"
#include "run/typecheckreport.h"

namespace kelva::run {

// `dataBase` is declared before `parentdir` and so is initialised first; it must call
// programFolder itself instead of reading `parentdir`.
DiagnosticsState::DiagnosticsState(const QString &programDir, const QString &desktop)
    : dataBase(programFolder(programDir)),
      parentdir(programFolder(programDir)),
      runErrorPath(core::runErrorFile())
{
    pyright = pyrightNameFor(desktop);
    if (const std::optional<QString> failure = initalizeRuntimeErrorList())
        m_startFailures << *failure;
    // A check cut short last time (a crash, a power cut) may have left a learner's own
    // type-checker settings aside.
    try {
        CheckerConfigSwap::restorePending();
    } catch (const std::exception &e) {
        m_startFailures << QStringLiteral("type checker settings: ") + QString::fromUtf8(e.what());
    }
}

const QString &DiagnosticsState::unclosedParenthesisMessage()
{
    return unclosedParenthesisText();
}

// The match is exact, and any other label, the empty default included, gives the Linux name.
QString DiagnosticsState::pyrightNameFor(const QString &system)
{
    if (system == QLatin1String("windows"))
        return QStringLiteral("pyright-win.exe");
    if (system == QLatin1String("mac"))
        return QStringLiteral("pyright-mac");
    return QStringLiteral("pyright-linux");
}

QString DiagnosticsState::errorTextsPath() const
{
    return parentdir + QStringLiteral("/Config/error_texts.db");
}

std::optional<QString> DiagnosticsState::initalizeRuntimeErrorList()
{
    QString error;
    auto rows = loadRuntimeErrorTexts(errorTextsPath(), &error);
    if (!rows)
        return QStringLiteral("error texts: ") + error;
    // Rows are appended, so a second call on the same object would list them twice.
    runtimeErrorList.insert(runtimeErrorList.end(), rows->begin(), rows->end());
    return std::nullopt;
}

RunErrorReading DiagnosticsState::readRunError(const QString &message, const QString &learnerFile,
                                               const QString &source,
                                               const DiagnosticList &checkerRows) const
{
    const QString dbPath = errorTextsPath();
    // The `run::` is needed because the member's name hides the free function. The lookup holds
    // `dbPath` by reference and is valid only during this call.
    return run::readRunError(
        message, learnerFile, source, checkerRows, runtimeErrorList,
        [&dbPath](const QString &hash) { return englishTemplateFor(dbPath, hash); });
}

void DiagnosticsState::logRunError(const std::optional<QString> &file, const QString &message,
                                   const TracebackReport &report) const
{
    // The lambdas capture copies because the write runs later, when the caller's report and
    // strings may be gone.
    if (report.cmdLog)
        errorLog.later([file, row = *report.cmdLog](const error_outputs_to_db &log) {
            log.writeCmdError(file, row.message, row.startLine, row.rule, row.indicatedText);
        });
    else
        errorLog.later(
            [file, message](const error_outputs_to_db &log) { log.writeNewLog(file, message); });
}

} // namespace kelva::run
