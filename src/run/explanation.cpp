#include "run/explanation.h"

#include "core/pystr.h"
#include "run/sourcehints.h"
#include "run/tracebacktranslator.h"
#include "run/typecheckreport.h"

namespace kelva::run {

namespace pystr = core::pystr;

namespace {

bool isSyntaxClass(const QString &name)
{
    return name == QLatin1String("SyntaxError") || name == QLatin1String("IndentationError")
        || name == QLatin1String("TabError");
}

bool isInterrupted(const QString &text) { return text.endsWith(QLatin1String("^C")); }

// The checker row that stands for the run's error: the first one on Python's line; for a
// syntax error, failing that, the last syntax finding (a record without a rule) before it.
int targetRow(const DiagnosticList &rows, int line, bool syntax)
{
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[i].range.start.line == line)
            return i;
    if (!syntax)
        return -1;
    int best = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Diagnostic &r = rows[i];
        if (r.range.start.line < line && !r.rule && r.severity == QLatin1String("error")
            && (best < 0 || r.range.start.line >= rows[best].range.start.line))
            best = i;
    }
    return best;
}

// Where a row for `line` joins the list: after every row on or before that line.
int insertionPoint(const DiagnosticList &rows, int line)
{
    int at = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[i].range.start.line <= line)
            at = i + 1;
    return at;
}

} // namespace

ExplainedRows explainRows(const DiagnosticList &checkerRows, const QString &runError,
                          const QString &learnerFile, const QString &source,
                          const RuntimeErrorTexts &texts)
{
    ExplainedRows out;
    out.rows = checkerRows;
    for (Diagnostic &row : out.rows) {
        if (const std::optional<QString> text = learnerCheckerText(row, source)) {
            row.message = *text;
            out.origins.push_back(TextOrigin::CheckerRewritten);
        } else {
            out.origins.push_back(TextOrigin::Checker);
        }
    }

    if (pystr::strip(runError).isEmpty() || isInterrupted(runError))
        return out;
    TracebackReport report = translateTraceback(
        runError, texts,
        [&texts](const QString &hash) -> std::optional<QString> {
            for (const RuntimeErrorText &row : texts)
                if (row.hash == hash)
                    return row.english;
            return std::nullopt;
        },
        learnerFile);
    if (report.kind == TracebackReport::Kind::TurtleClosed)
        return out;

    const QStringList lines = pystr::splitLineEnds(runError);
    const QString exceptionLine = lines.isEmpty() ? QString() : lines.last();
    const int line = report.record.range.start.line;
    const bool syntax = isSyntaxClass(exceptionClass(exceptionLine));
    const bool explained = report.kind == TracebackReport::Kind::Translated;

    QString text;
    if (explained) {
        text = report.cmdLog->message;
        // The table's general words for a fault whose source line tells more.
        if (const std::optional<QString> better =
                sourceHint(report.hash, exceptionLine, sourceLine(source, line), source))
            text = *better;
    }

    // Error output that names no line (no traceback) only stands alone.
    if (line < 0 && !out.rows.empty())
        return out;
    const int target = line >= 0 ? targetRow(out.rows, line, syntax) : -1;
    if (target >= 0 && !explained)
        return out;
    if (target >= 0) {
        Diagnostic &row = out.rows[target];
        if (row.range.start.line != line) {
            row.range.start = {line, -1};
            row.range.end = {line, -1};
        }
        row.message = text;
        row.severity = QStringLiteral("error");
        out.origins[target] = TextOrigin::RunExplained;
        out.runRow = target;
        out.runText = text;
        return out;
    }

    Diagnostic record = report.record;
    record.file = learnerFile;
    if (explained)
        record.message = report.cmdLog->indicatedText.isEmpty()
            ? text
            : report.cmdLog->indicatedText + QLatin1Char('\n') + text;
    const int at = line >= 0 ? insertionPoint(out.rows, line) : static_cast<int>(out.rows.size());
    out.rows.insert(out.rows.begin() + at, record);
    out.origins.insert(out.origins.begin() + at,
                       explained ? TextOrigin::RunExplained : TextOrigin::RunUntranslated);
    out.runRow = at;
    out.runText = text;
    return out;
}

RunErrorReading readRunError(const QString &message, const QString &learnerFile,
                             const QString &source, const DiagnosticList &checkerRows,
                             const RuntimeErrorTexts &texts,
                             const EnglishTemplateLookup &englishTemplate)
{
    RunErrorReading out;
    TracebackReport &report = out.report;
    report = translateTraceback(message, texts, englishTemplate, learnerFile);
    report.record.file = learnerFile;
    if (report.kind == TracebackReport::Kind::TurtleClosed) {
        out.rows = makeDiagnosticList({report.record});
        return out;
    }
    const ExplainedRows shown = explainRows(checkerRows, message, learnerFile, source, texts);
    out.rows = makeDiagnosticList(shown.rows);
    if (report.cmdLog && !shown.runText.isEmpty() && shown.runText != report.cmdLog->message) {
        report.cmdLog->message = shown.runText;
        report.shownText = report.cmdLog->indicatedText + QLatin1Char('\n') + shown.runText;
    }
    return out;
}

} // namespace kelva::run
