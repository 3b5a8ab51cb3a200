#include "run/tracebacktranslator.h"

#include "run/pytext.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace kelva::run {

namespace {

// Thrown inside the guarded translation; it always ends in the untranslated report.
struct CannotTranslate : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const char *why) { throw CannotTranslate(why); }

const QStringList &typeWords()
{
    static const QStringList words = [] {
        QStringList w;
        for (const char *name : {"str", "int", "float", "complex", "list", "tuple", "range", "dict",
                                 "set", "frozenset", "bool", "bytes", "bytearray", "memoryview"})
            w << QStringLiteral("\"%1\"").arg(QLatin1String(name));
        return w;
    }();
    return words;
}

struct Captured
{
    QStringList funcs, nums, types, apostrophes, doubles;
};

QString takeFirst(QStringList &list)
{
    if (list.isEmpty())
        fail("placeholder without a captured value");
    return list.takeFirst();
}

Captured captureValues(const QString &exceptionLine)
{
    Captured c;
    for (QString w : exceptionLine.split(QLatin1Char(' '))) {
        w.remove(QLatin1Char(','));
        w.remove(QLatin1Char(';'));
        if (w.startsWith(QLatin1Char('(')))
            w.remove(0, 1);
        if (w.endsWith(QLatin1Char(']')))
            w.chop(1);
        w.remove(QLatin1Char(':'));
        if (w.endsWith(QLatin1Char(')')))
            w.chop(1);

        if (w.endsWith(QLatin1String("()"))) {
            c.funcs << w;
            continue;
        }
        const QStringList dash = w.split(QLatin1Char('-'));
        if (dash.size() == 2) {
            if (py::isDigits(dash[0]) && py::isDigits(dash[1]))
                c.nums << dash[0] << dash[1];
            continue;
        }
        if (py::isDigits(w))
            c.nums << w;
        else if (typeWords().contains(w))
            c.types << w;
        else if (w.startsWith(QLatin1Char('\'')) && w.endsWith(QLatin1Char('\'')))
            c.apostrophes << w;
        else if (w.startsWith(QLatin1Char('"')) && w.endsWith(QLatin1Char('"')))
            c.doubles << w;
    }
    return c;
}

QString fillTurkish(const QString &turkish, Captured c)
{
    QString out;
    for (QString w : turkish.split(QLatin1Char(' '))) {
        const bool comma = w.contains(QLatin1Char(','));
        w.remove(QLatin1Char(','));
        const bool semicolon = w.contains(QLatin1Char(';'));
        w.remove(QLatin1Char(';'));

        if (w == QLatin1String("func()")) {
            out += takeFirst(c.funcs);
        } else if (w.contains(QLatin1String("##"))) {
            if (c.nums.isEmpty())
                fail("placeholder without a captured number");
            const int last = w.lastIndexOf(QLatin1Char('#'));
            out += w.left(last) + c.nums.first() + w.mid(last + 1);
        } else if (w.contains(QLatin1Char('#'))) {
            out += QString(w).replace(QLatin1Char('#'), takeFirst(c.nums));
        } else if (w == QLatin1String("(\"\"")) {
            out += QLatin1Char('(') + takeFirst(c.types);
        } else if (w == QLatin1String("''")) {
            out += takeFirst(c.apostrophes);
        } else if (w == QLatin1String("\"\"")) {
            out += takeFirst(c.doubles);
        } else {
            out += w;
        }
        out += QLatin1Char(' ');
        if (comma)
            out = out.left(out.size() - 1) + QLatin1String(", ");
        if (semicolon)
            out = out.left(out.size() - 1) + QLatin1String("; ");
    }
    out.chop(1);
    return out;
}

bool isCaretLine(const QString &piece)
{
    const QString t = piece.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (ch != u'~' && ch != u'^')
            return false;
    return true;
}

bool isTurtleClosing(const QStringList &pieces)
{
    for (const QString &p : pieces)
        if (p == QLatin1String("turtle.Terminator")
            || p == QLatin1String("_tkinter.TclError: invalid command name \".!canvas\""))
            return true;
    return false;
}

TracebackReport translate(const QString &message, const RuntimeErrorTexts &texts,
                          const EnglishTemplateLookup &englishTemplate)
{
    const QStringList pieces = message.split(QLatin1Char('\n'));
    const QStringList lines = py::splitLines(message);

    // A. The innermost "File" line gives the source text; the outermost gives the line.
    std::optional<QString> line, errorValue;
    QString lastI;
    for (int i = pieces.size() - 1; i >= 0; --i) {
        const QString &piece = pieces[i];
        if (py::lstrip(piece).startsWith(QLatin1String("File"))) {
            const QStringList parts = piece.split(QLatin1Char(','));
            if (parts.size() >= 2) {
                const QStringList words = parts[1].split(QLatin1Char(' '));
                if (words.size() >= 3) {
                    line = words[2];
                    errorValue = py::strip(lastI);
                    break;
                }
            }
        }
        lastI = piece;
    }
    if (lines.size() < 2)
        fail("too few lines");
    static const QRegularExpression lineNumber(QStringLiteral("line (\\d+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const auto found = lineNumber.match(lines[1]);
    if (found.hasMatch())
        line = found.captured(1);

    // B. Values of the exception line.
    if (pieces.size() < 2)
        fail("too few pieces");
    const Captured captured = captureValues(pieces[pieces.size() - 2]);

    // C. The first row that fits wins.
    const QString exceptionLine = lines.last();
    const RuntimeErrorText *row = nullptr;
    for (const RuntimeErrorText &candidate : texts)
        if (fits(candidate, exceptionLine)) {
            row = &candidate;
            break;
        }
    if (!row)
        fail("no template fits");

    // D. Carry the words that differ from the template into the Turkish text.
    std::optional<QString> english = englishTemplate(row->hash);
    if (!english)
        fail("template row not found");
    english->replace(QLatin1String("(#-#: )"), QLatin1String("(#-#:)"));
    QString turkish = row->turkish;
    const QStringList originWords = py::splitWhitespace(*english);
    const QStringList errorWords = py::splitWhitespace(exceptionLine);
    for (int i = 0; i < originWords.size(); ++i) {
        if (i >= errorWords.size())
            fail("exception line shorter than its template");
        if (originWords[i] != errorWords[i])
            turkish = py::replaceFirst(turkish, originWords[i], errorWords[i]);
    }

    // E. Fill the placeholders that are left.
    const QString text = fillTurkish(turkish, captured);
    if (!errorValue)
        fail("no source line");
    const QString shown = *errorValue + QLatin1Char('\n') + text;

    // F. The record points at the faulty line itself: the shipped Run templates run the
    // file unchanged, so traceback line N is 0-based line N - 1.
    if (!line)
        fail("no line number");
    const std::optional<int> number = py::toInt(*line);
    if (!number)
        fail("line number is not a whole number");
    if (pieces.size() < 4)
        fail("too few pieces for the rule");
    QString rule = pieces[3].section(QLatin1Char(':'), 0, 0);
    // Since 3.11 a caret line may stand where the exception line used to be.
    if (isCaretLine(pieces[3]))
        rule = exceptionLine.section(QLatin1Char(':'), 0, 0);

    TracebackReport report;
    report.kind = TracebackReport::Kind::Translated;
    report.record = runtimeRecordTemplate();
    report.record.severity = QStringLiteral("runtime error");
    report.record.message = shown;
    report.record.range.start.line = *number - 1;
    report.record.range.end.line = *number - 1;
    report.shownText = shown;
    report.hash = row->hash;
    report.cmdLog = CmdErrorLogArgs{text, report.record.range.start.line + 1, rule, *errorValue};
    return report;
}

} // namespace

TracebackReport translateTraceback(const QString &message, const RuntimeErrorTexts &texts,
                                   const EnglishTemplateLookup &englishTemplate)
{
    try {
        return translate(message, texts, englishTemplate);
    } catch (const std::exception &) {
        // Any step that cannot go on: the report is shown as the interpreter wrote it.
    }
    TracebackReport report;
    report.record = runtimeRecordTemplate();
    report.record.severity = QStringLiteral("runtime error");
    report.record.message = message;
    report.shownText = message;
    report.kind = isTurtleClosing(message.split(QLatin1Char('\n')))
        ? TracebackReport::Kind::TurtleClosed
        : TracebackReport::Kind::Untranslated;
    return report;
}

} // namespace kelva::run
