#include "run/explanation.h"

#include "core/pystr.h"
#include "run/sourcehints.h"
#include "run/tracebacktranslator.h"
#include "run/typecheckreport.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace kelva::run {

namespace pystr = core::pystr;

namespace {

bool isSyntaxClass(const QString &name)
{
    return name == QLatin1String("SyntaxError") || name == QLatin1String("IndentationError")
           || name == QLatin1String("TabError");
}

bool isInterrupted(const QString &text)
{
    return text.endsWith(QLatin1String("^C"));
}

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
        if (r.range.start.line < line && !r.rule && r.severity == Severity::Error
            && (best < 0 || r.range.start.line >= rows[best].range.start.line))
            best = i;
    }
    return best;
}

// The line after the statement that begins on `line` (0-based) and everything it holds:
// its brackets closed and, for a block, the lines indented under it. The end of the
// program when a bracket is never closed.
int statementEnd(const QStringList &lines, int line)
{
    auto indentOf = [](const QString &text) {
        int n = 0;
        while (n < text.size() && (text[n] == u' ' || text[n] == u'\t'))
            ++n;
        return n;
    };
    if (line < 0 || line >= lines.size())
        return line + 1;
    const int indent = indentOf(lines[line]);
    int depth = 0;
    QChar quote;
    for (int i = line; i < lines.size(); ++i) {
        const QString &text = lines[i];
        if (i > line && depth == 0 && quote.isNull()) {
            const QString code = pystr::strip(text);
            if (!code.isEmpty() && !code.startsWith(u'#') && indentOf(text) <= indent)
                return i;
        }
        for (int k = 0; k < text.size(); ++k) {
            const QChar c = text[k];
            if (!quote.isNull()) {
                if (c == u'\\')
                    ++k;
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'#')
                break;
            if (c == u'"' || c == u'\'')
                quote = c;
            else if (c == u'(' || c == u'[' || c == u'{')
                ++depth;
            else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
                --depth;
        }
        quote = QChar(); // a text left open ends with its line
    }
    return std::numeric_limits<int>::max(); // swallowed by a bracket never closed
}

// The name a "def" or "class" line introduces, empty for another line.
QString definedHere(const QString &line)
{
    static const QRegularExpression header(QStringLiteral("^\\s*(?:def|class)\\s+([^\\W\\d]\\w*)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = header.match(line);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Rows the parser's recovery made after a syntax error on `line`: those inside the broken
// statement (from `from`, where the checker placed the same fault, to its end), and later
// ones on a line that uses the name a broken "def" or "class" line was to define.
std::vector<bool> followOnRows(const DiagnosticList &rows, const QString &source, int from,
                               int line)
{
    const QStringList lines = pystr::splitLineEnds(source);
    const int end = statementEnd(lines, line);
    const QString name = line >= 0 && line < lines.size() ? definedHere(lines[line]) : QString();
    const QRegularExpression usesName(
        name.isEmpty() ? QString()
                       : QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
        QRegularExpression::UseUnicodePropertiesOption);
    std::vector<bool> out(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int at = rows[i].range.start.line;
        if (at >= std::min(from, line) && at < std::max(end, line + 1))
            out[i] = true;
        else if (!name.isEmpty() && at > line && rows[i].rule && at < lines.size()
                 && usesName.match(lines[at]).hasMatch())
            out[i] = true;
    }
    return out;
}

// An assert with the learner's own message: no table row can hold every text a learner
// writes, so the failed check is told here, the message quoted as the learner wrote it.
TracebackReport withOwnMessage(TracebackReport report, const QString &runError,
                               const QString &learnerFile)
{
    if (report.kind != TracebackReport::Kind::Untranslated)
        return report;
    const QStringList lines = pystr::splitLineEnds(runError);
    const QString last = lines.isEmpty() ? QString() : pystr::strip(lines.last());
    static const QString prefix = QStringLiteral("AssertionError: ");
    const std::optional<TracebackPlace> place = failingPlace(runError, learnerFile);
    if (!last.startsWith(prefix) || !place)
        return report;
    const QString text =
        QStringLiteral("assert ile kontrol ettiğiniz koşul doğru çıkmadı; programın iletisi: %1")
            .arg(last.mid(prefix.size()));
    report.kind = TracebackReport::Kind::Translated;
    report.hash = QStringLiteral("assertion");
    report.record.message =
        place->source.isEmpty() ? text : place->source + QLatin1Char('\n') + text;
    report.shownText = report.record.message;
    report.cmdLog =
        CmdErrorLogArgs{text, place->line, QStringLiteral("AssertionError"), place->source};
    return report;
}

// The checker's rows as the learner reads them: harmless findings left out, the others in
// the learner's words where a row knows them.
ExplainedRows checkerRowsAsShown(const DiagnosticList &raw, const QString &source)
{
    ExplainedRows out;
    out.rows = raw;
    for (Diagnostic &row : out.rows) {
        if (const std::optional<QString> text = learnerCheckerText(row, source)) {
            row.message = *text;
            out.origins.push_back(TextOrigin::CheckerRewritten);
        } else {
            out.origins.push_back(TextOrigin::Checker);
        }
    }
    return out;
}

// What the learner reads of a translated run error: the table's words, or a more telling
// hint that the failing source line gives, or the words with a remedy for what the
// program shows.
QString runErrorText(const TracebackReport &report, const QString &exceptionLine, int line,
                     const QString &source)
{
    QString text = report.cmdLog->message;
    if (const std::optional<QString> better =
            sourceHint(report.hash, exceptionLine, sourceLine(source, line), source))
        text = *better;
    else if (const std::optional<QString> more = remedy(report.hash, exceptionLine, line, source))
        text += QLatin1Char(' ') + *more;
    return text;
}

// The run's own row, which comes first, with its origin. `target` is the checker row that
// stands for it (-1: none, a row of its own is made); `from` becomes the line that row
// starts on. `text` is the run's text, and becomes the checker finding's words where those
// name the fix.
std::pair<Diagnostic, TextOrigin> runRow(const ExplainedRows &shown, const DiagnosticList &raw,
                                         int target, const TracebackReport &report, QString &text,
                                         int line, const QString &learnerFile,
                                         const QString &source, int *from)
{
    const bool explained = report.kind == TracebackReport::Kind::Translated;
    *from = line;
    if (target < 0) {
        Diagnostic first = report.record;
        first.file = learnerFile;
        if (!explained)
            return {first, TextOrigin::RunUntranslated};
        first.message = report.cmdLog->indicatedText.isEmpty()
                            ? text
                            : report.cmdLog->indicatedText + QLatin1Char('\n') + text;
        return {first, TextOrigin::RunExplained};
    }
    Diagnostic first = shown.rows[target];
    *from = first.range.start.line;
    if (!explained)
        return {first, shown.origins[target]};
    if (first.range.start.line != line) {
        first.range.start = {line, -1};
        first.range.end = {line, -1};
    }
    // The table's general words give way to a checker finding that names the fix.
    const bool generalOnly =
        report.hash == QLatin1String("invalid_syntax") && text == report.cmdLog->message;
    if (generalOnly && shown.origins[target] == TextOrigin::CheckerRewritten
        && namesTheFix(raw[target], source))
        text = first.message;
    first.message = text;
    first.severity = Severity::Error;
    return {first, TextOrigin::RunExplained};
}

} // namespace

ExplainedRows explainRows(const DiagnosticList &checkerRows, const QString &runError,
                          const QString &learnerFile, const QString &source,
                          const RuntimeErrorTexts &texts)
{
    // Findings that are no fault when the program runs are not shown at all.
    DiagnosticList raw;
    for (const Diagnostic &row : checkerRows)
        if (!harmlessWhenRun(row))
            raw.push_back(row);
    const ExplainedRows out = checkerRowsAsShown(raw, source);

    if (pystr::strip(runError).isEmpty() || isInterrupted(runError))
        return out;
    const TracebackReport report =
        withOwnMessage(translateTraceback(
                           runError, texts,
                           [&texts](const QString &hash) -> std::optional<QString> {
                               for (const RuntimeErrorText &row : texts)
                                   if (row.hash == hash)
                                       return row.english;
                               return std::nullopt;
                           },
                           learnerFile),
                       runError, learnerFile);
    if (report.kind == TracebackReport::Kind::TurtleClosed)
        return out;

    const QStringList lines = pystr::splitLineEnds(runError);
    const QString exceptionLine = lines.isEmpty() ? QString() : lines.last();
    const int line = report.record.range.start.line;
    const bool syntax = isSyntaxClass(exceptionClass(exceptionLine));
    const bool explained = report.kind == TracebackReport::Kind::Translated;
    QString text = explained ? runErrorText(report, exceptionLine, line, source) : QString();

    // Error output that names no line (no traceback) only stands alone.
    if (line < 0 && !out.rows.empty())
        return out;
    const int target = line >= 0 ? targetRow(out.rows, line, syntax) : -1;

    // The row on Python's line comes first: the run's own error is the one the learner
    // meets, and a finding it caused must not stand before it.
    int from = line;
    const auto [first, firstOrigin] =
        runRow(out, raw, target, report, text, line, learnerFile, source, &from);

    std::vector<bool> dropped(out.rows.size(), false);
    if (syntax && line >= 0)
        dropped = followOnRows(out.rows, source, from, line);
    if (target >= 0)
        dropped[target] = true;
    ExplainedRows ordered;
    ordered.rows.push_back(first);
    ordered.origins.push_back(firstOrigin);
    for (size_t i = 0; i < out.rows.size(); ++i)
        if (!dropped[i]) {
            ordered.rows.push_back(out.rows[i]);
            ordered.origins.push_back(out.origins[i]);
        }
    if (target < 0 || explained) {
        ordered.runRow = 0;
        ordered.runText = text;
    }
    return ordered;
}

RunErrorReading readRunError(const QString &message, const QString &learnerFile,
                             const QString &source, const DiagnosticList &checkerRows,
                             const RuntimeErrorTexts &texts,
                             const EnglishTemplateLookup &englishTemplate)
{
    RunErrorReading out;
    TracebackReport &report = out.report;
    report = withOwnMessage(translateTraceback(message, texts, englishTemplate, learnerFile),
                            message, learnerFile);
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
