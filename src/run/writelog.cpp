/*
 * Keeps a list of error rows for each editor and shows the front one in the error console, opening
 * or folding the pane through the splitter. Rows arrive by two roads: the console's first fill of
 * a checker list comes back here through the list rewriter, while a run's error is read, stored
 * and shown by showCmdMessage. When checker findings come in after a run's error was shown alone,
 * joinLateFindings merges the two. Lists built here are marked explained before they reach the
 * console, so the rewriter leaves them alone.
 */
#include "run/writelog.h"

#include "config/settings.h"
#include "core/report.h"
#include "run/errorconsole.h"
#include "run/explanation.h"
#include "run/linetracking.h"
#include "run/runerrorfile.h"
#include "run/tracebacktranslator.h"

#include <Qsci/qsciscintilla.h>

#include <QSplitter>
#include <QTableWidget>

namespace kelva::run {

writeLog::writeLog(DiagnosticsHost *parent, ErrorConsole *errorConsole, QSplitter *splitterV,
                   const QString &programDir)
    : DiagnosticsState(programDir,
                       parent ? parent->settings().text(config::keys::system) : QString()),
      parent(parent),
      splitterV(splitterV),
      errorConsole(errorConsole),
      closeButton(errorConsole ? errorConsole->closeButton : nullptr),
      m_console(errorConsole)
{
    for (const QString &failure : startFailures())
        core::reportFailure(lcRun, failure);
    if (errorConsole)
        errorConsole->setListRewriter([this](ErrorConsole &console, DiagnosticList &list) {
            // Called by the console while it fills; explainFirstFill may replace the list's rows
            // before they are shown.
            explainFirstFill(console.message(), list, console.textPad());
        });
}

writeLog::~writeLog()
{
    // The rewriter captures this object, so a console that lives on must lose it here, or its next
    // fill would call into a destroyed object.
    if (m_console)
        m_console->setListRewriter({});
}

ExplainedRows writeLog::explainedRows(const DiagnosticList &checkerRows, const QString &runError,
                                      QsciScintilla *textPad) const
{
    const std::optional<QString> file = parent ? parent->fileNameOf(textPad) : std::nullopt;
    const QString source = textPad ? textPad->text() : QString();
    return explainRows(checkerRows, runError, file.value_or(QString()), source, runtimeErrorList);
}

void writeLog::explainFirstFill(const DiagnosticListPtr &holder, DiagnosticList &list,
                                QsciScintilla *textPad)
{
    // A list is told in the learner's words once, at its first showing: later fills (a tab
    // switch, moved lines) show it as it was, whatever run came since.
    if (!holder || m_store.isExplained(holder))
        return;
    // Marked before the error file is read, so a list counts as explained even when no finished
    // run error is found.
    m_store.markExplained(holder);
    // Only an error report counts: a program still running may have left prompts there.
    const std::optional<QString> output = readRunErrorFile(runErrorPath);
    const std::optional<QString> runError =
        output ? finishedRunError(*output, std::nullopt) : std::nullopt;
    list = explainedRows(list, runError.value_or(QString()), textPad).rows;
}

DiagnosticListPtr writeLog::diagnosticsFor(QsciScintilla *textPad) const
{
    return m_store.diagnosticsFor(textPad);
}

void writeLog::setDiagnostics(QsciScintilla *textPad, const DiagnosticListPtr &list)
{
    m_store.set(textPad, list);
}

void writeLog::showConsole()
{
    // QSplitter shares out the space it has in proportion to these sizes: 500 of 714 gives the
    // upper part about 70 percent. hideConsole gives it the whole 714.
    splitterV->setSizes({500, 214});
}
void writeLog::hideConsole()
{
    splitterV->setSizes({714, 0});
}

void writeLog::addErrorConsole(QsciScintilla *textPad, bool sound)
{
    if (const DiagnosticListPtr list = diagnosticsFor(textPad))
        errorConsole->add(list, textPad, sound);
}

void writeLog::newErrorConsole(QsciScintilla *textPad)
{
    // Without a stored list the console is emptied as well as folded, so rows of the editor shown
    // before do not linger.
    if (diagnosticsFor(textPad)) {
        addErrorConsole(textPad);
        showConsole();
    } else {
        errorConsole->clear();
        hideConsole();
    }
}

void writeLog::closePressed(QsciScintilla *textPad)
{
    if (diagnosticsFor(textPad)) {
        errorConsole->textPadClear(textPad);
        // Forgetting the list is what makes closing last: newErrorConsole would otherwise bring it
        // back for this editor.
        m_store.remove(textPad);
    }
    errorConsole->clear();
    hideConsole();
}

void writeLog::removeError(QsciScintilla *textPad)
{
    if (diagnosticsFor(textPad))
        m_store.remove(textPad);
}

void writeLog::clearIndicator(QsciScintilla *textPad)
{
    errorConsole->closeTab(textPad);
}

void writeLog::updateLines(QsciScintilla *textPad, std::pair<int, int> prevPosition,
                           std::pair<int, int> position, int linesBefore)
{
    const DiagnosticListPtr list = diagnosticsFor(textPad);
    if (!list)
        return;
    LineEdit edit;
    edit.line = prevPosition.first;
    edit.column = prevPosition.second;
    edit.lineAfter = position.first;
    edit.linesBefore = linesBefore;
    edit.linesAfter = textPad->lines();
    // The console is refilled only when tracking reports a change, and without sound, since this
    // follows ordinary typing.
    if (trackLines(*list, edit) > 0)
        addErrorConsole(textPad, false);
}

std::optional<QString> writeLog::showCmdMessage(const QString &message, QsciScintilla *textPad)
{
    const std::optional<QString> file = parent ? parent->fileNameOf(textPad) : std::nullopt;
    // The run's error joins the type checker's findings when they are on show; alone
    // otherwise.
    DiagnosticList checkerRows;
    // The rows are copied, so reading the run's error cannot alter the stored list.
    if (cmdControl == ErrorsShown)
        if (const DiagnosticListPtr stored = diagnosticsFor(textPad))
            checkerRows = *stored;
    const RunErrorReading reading = readRunError(
        message, file.value_or(QString()), textPad ? textPad->text() : QString(), checkerRows);
    const TracebackReport &report = reading.report;

    DiagnosticsMap map;
    map.diagnostics = reading.rows;
    // Must come before errorConsole->add, whose fill would otherwise have the rewriter explain
    // these rows a second time.
    m_store.markExplained(map.diagnostics);
    parseData = map;
    setDiagnostics(textPad, map.diagnostics);

    // The new list is already stored by now, but the console is neither filled nor opened and the
    // caller gets no text.
    if (report.kind == TracebackReport::Kind::TurtleClosed)
        return std::nullopt;

    errorConsole->add(map.diagnostics, textPad);
    showConsole();
    logRunError(file, message, report);
    return report.shownText;
}

void writeLog::runErrorShownAlone(QsciScintilla *textPad, const QString &message)
{
    // One record is held at a time: a later run shown alone replaces it, whichever editor it
    // belongs to.
    m_shownAlone = ShownAlone{textPad, message};
}

bool writeLog::shownAlone(QsciScintilla *textPad) const
{
    return m_shownAlone && textPad && m_shownAlone->editor == textPad;
}

void writeLog::joinLateFindings(QsciScintilla *textPad, const DiagnosticListPtr &findings)
{
    if (!shownAlone(textPad) || !findings || findings->empty())
        return;
    ExplainedRows joined = explainedRows(*findings, m_shownAlone->message, textPad);
    // Cleared once its message has been used, so a second batch of findings for the same run is
    // turned away by the check above.
    m_shownAlone.reset();
    // The run's row keeps the words it was shown with.
    const DiagnosticListPtr shown = diagnosticsFor(textPad);
    // Only a stored list of exactly one row can be taken for the run's own row; with any other
    // size the newly explained row stays.
    if (joined.runRow >= 0 && shown && shown->size() == 1)
        joined.rows[std::size_t(joined.runRow)] = shown->front();
    DiagnosticsMap map;
    map.errorCount = parseData.errorCount;
    map.diagnostics = makeDiagnosticList(std::move(joined.rows));
    m_store.markExplained(map.diagnostics);
    parseData = map;
    setDiagnostics(textPad, map.diagnostics);
    // Another tab in front keeps its own rows; this editor's come back with its tab.
    if (errorConsole->textPad() != textPad)
        return;
    QTableWidget *table = errorConsole->tableWidget;
    // The picked row is remembered by its text, because joining can move it: a run's error at row
    // 0 may end up below the findings. If several rows share the text, the first is picked.
    const int picked = table->currentRow();
    const QString pickedText =
        picked >= 0 && table->item(picked, 1) ? table->item(picked, 1)->text() : QString();
    errorConsole->add(map.diagnostics, textPad, false);
    showConsole();
    if (pickedText.isEmpty())
        return;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 1) && table->item(row, 1)->text() == pickedText) {
            // Signals are held back until the return, so restoring the selection does not reach
            // the table's listeners as if the learner had picked a row.
            const QSignalBlocker quiet(table);
            table->setCurrentCell(row, 1);
            table->scrollToItem(table->item(row, 1));
            return;
        }
}

} // namespace kelva::run
