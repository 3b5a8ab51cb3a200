#include "run/tracebacktranslator.h"

#include "core/pystr.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace kelva::run {

namespace pystr = core::pystr;

namespace {

// Thrown inside the guarded translation; it always ends in the untranslated report.
struct CannotTranslate : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const char *why)
{
    throw CannotTranslate(why);
}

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

bool isQuote(QChar ch)
{
    return ch == u'\'' || ch == u'"';
}

// Where a word that opens a quoted value (after any opening brackets) ends: just past the
// matching quote, or -1 when the word opens no quoted value. Python writes a text value
// with the one quote that does not occur in it, so the next equal quote closes it.
int quotedEnd(const QString &text, int from)
{
    int i = from;
    while (i < text.size() && (text[i] == u'(' || text[i] == u'['))
        ++i;
    if (i >= text.size() || !isQuote(text[i]))
        return -1;
    const int close = text.indexOf(text[i], i + 1);
    return close < 0 ? -1 : close + 1;
}

// Splits at `blank` (every single one, empty words kept) or, with `runs`, at runs of white
// space; a quoted value stays one word even when it holds blanks.
QStringList splitWords(const QString &text, bool runs)
{
    QStringList words;
    const int n = text.size();
    auto isBlank = [runs](QChar ch) { return runs ? pystr::isSpace(ch.unicode()) : ch == u' '; };
    int i = 0;
    if (runs)
        while (i < n && isBlank(text[i]))
            ++i;
    if (i >= n)
        return runs ? words : QStringList{QString()};
    while (true) {
        const int start = i;
        const int quoted = quotedEnd(text, i);
        if (quoted > 0)
            i = quoted;
        while (i < n && !isBlank(text[i]))
            ++i;
        words << text.mid(start, i - start);
        if (i >= n)
            break;
        ++i; // the blank
        if (runs) {
            while (i < n && isBlank(text[i]))
                ++i;
            if (i >= n)
                break;
        } else if (i == n) {
            words << QString();
            break;
        }
    }
    return words;
}

// A word that holds a quoted value: the brackets before it and the separators after it
// are dropped, the value stays exactly as Python printed it.
std::optional<QString> quotedCore(const QString &word)
{
    const int end = quotedEnd(word, 0);
    if (end < 0)
        return std::nullopt;
    int begin = 0;
    while (word[begin] == u'(' || word[begin] == u'[')
        ++begin;
    return word.mid(begin, end - begin);
}

Captured captureValues(const QString &exceptionLine)
{
    Captured c;
    for (QString w : splitWords(exceptionLine, false)) {
        if (const std::optional<QString> value = quotedCore(w)) {
            if (typeWords().contains(*value))
                c.types << *value;
            else if (value->startsWith(u'\''))
                c.apostrophes << *value;
            else
                c.doubles << *value;
            continue;
        }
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
            if (pystr::isDigits(dash[0]) && pystr::isDigits(dash[1]))
                c.nums << dash[0] << dash[1];
            continue;
        }
        if (pystr::isDigits(w))
            c.nums << w;
        else if (typeWords().contains(w))
            c.types << w;
    }
    return c;
}

QString fillTurkish(const QString &turkish, Captured c)
{
    QString out;
    for (QString w : splitWords(turkish, false)) {
        // A real value carried in by the word comparison keeps its own commas and
        // semicolons; only those after its closing quote are separators.
        const int quoted = quotedEnd(w, 0);
        const QString head = quoted > 0 ? w.left(quoted) : QString();
        const bool value = quoted > 0 && head != QLatin1String("''")
                           && head != QLatin1String("\"\"") && head != QLatin1String("(\"\"");
        QString tail = value ? w.mid(quoted) : w;
        const bool comma = tail.contains(QLatin1Char(','));
        tail.remove(QLatin1Char(','));
        const bool semicolon = tail.contains(QLatin1Char(';'));
        tail.remove(QLatin1Char(';'));
        w = value ? head + tail : tail;

        if (value) {
            out += w;
        } else if (w == QLatin1String("func()")) {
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

// Collapses the doubled full stop left where a text ending in "." meets one more.
QString withoutDoubledStop(QString text)
{
    static const QRegularExpression doubled(QStringLiteral("(?<!\\.)\\.\\.(?!\\.)"));
    text.replace(doubled, QStringLiteral("."));
    return text;
}

TracebackReport translate(const QString &message, const RuntimeErrorTexts &texts,
                          const EnglishTemplateLookup &englishTemplate, const QString &learnerFile)
{
    const QStringList lines = pystr::splitLineEnds(message);
    if (lines.isEmpty())
        fail("no lines");

    // A. The failing place: the innermost frame in the learner's own file.
    const std::optional<TracebackPlace> place = failingPlace(message, learnerFile);
    if (!place)
        fail("no frame");

    // B. Values of the exception line.
    const QString exceptionLine = lines.last();
    const Captured captured = captureValues(exceptionLine);

    // C. The first row that fits wins.
    const RuntimeErrorText *row = nullptr;
    for (const RuntimeErrorText &candidate : texts)
        if (fits(candidate, exceptionLine)) {
            row = &candidate;
            break;
        }
    if (!row)
        fail("no template fits");

    // D. Carry the words that differ from the template into the Turkish text; a quoted
    // value counts as one word, blanks and all.
    std::optional<QString> english = englishTemplate(row->hash);
    if (!english)
        fail("template row not found");
    english->replace(QLatin1String("(#-#: )"), QLatin1String("(#-#:)"));
    QString turkish = row->turkish;
    const QStringList originWords = splitWords(*english, true);
    const QStringList errorWords = splitWords(exceptionLine, true);
    for (int i = 0; i < originWords.size(); ++i) {
        if (i >= errorWords.size())
            fail("exception line shorter than its template");
        if (originWords[i] != errorWords[i])
            turkish = pystr::replaceFirst(turkish, originWords[i], errorWords[i]);
    }

    // E. Fill the placeholders that are left.
    const QString text = withoutDoubledStop(fillTurkish(turkish, captured));
    const QString shown = place->source.isEmpty() ? text : place->source + QLatin1Char('\n') + text;

    // F. The record points at the faulty line itself: the shipped Run templates run the
    // file unchanged, so traceback line N is 0-based line N - 1.
    TracebackReport report;
    report.kind = TracebackReport::Kind::Translated;
    report.record = runtimeRecordTemplate();
    report.record.severity = Severity::RuntimeError;
    report.record.message = shown;
    report.record.range.start.line = place->line - 1;
    report.record.range.end.line = place->line - 1;
    report.shownText = shown;
    report.hash = row->hash;
    report.cmdLog =
        CmdErrorLogArgs{text, place->line, exceptionClass(exceptionLine), place->source};
    return report;
}

} // namespace

namespace {

bool isLibraryFile(const QString &file)
{
    return file.startsWith(u'<') || file.contains(QLatin1String("/lib/python"))
           || file.contains(QLatin1String("site-packages"))
           || file.contains(QLatin1String("dist-packages"))
           || file.contains(QLatin1String("\\Lib\\"));
}

bool sameFile(const QString &a, const QString &b)
{
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

} // namespace

QString exceptionClass(const QString &exceptionLine)
{
    return pystr::strip(exceptionLine.section(QLatin1Char(':'), 0, 0));
}

std::optional<TracebackPlace> failingPlace(const QString &message, const QString &learnerFile)
{
    static const QRegularExpression fileLine(
        QStringLiteral("^\\s*File \"(.*)\", line (\\d+)(?:, in .*)?$"));
    const QStringList pieces = pystr::splitLineEnds(message);
    // Only the last traceback counts: an error raised while handling another one is the
    // one that stopped the program.
    int from = 0;
    for (int i = 0; i < pieces.size(); ++i)
        if (pieces[i].startsWith(QLatin1String("Traceback (most recent call last):")))
            from = i;
    std::vector<TracebackPlace> frames;
    for (int i = from; i < pieces.size(); ++i) {
        const QRegularExpressionMatch m = fileLine.match(pieces[i]);
        if (!m.hasMatch())
            continue;
        TracebackPlace frame;
        frame.file = m.captured(1);
        frame.line = pystr::toInt(m.captured(2)).value_or(0);
        if (i + 1 < pieces.size() && !fileLine.match(pieces[i + 1]).hasMatch()
            && pystr::isSpace(pieces[i + 1].isEmpty() ? u'x' : pieces[i + 1][0].unicode())
            && !isCaretLine(pieces[i + 1]))
            frame.source = pystr::strip(pieces[i + 1]);
        if (frame.line > 0)
            frames.push_back(frame);
    }
    if (frames.empty()) {
        // A source file Python cannot even decode names its line in the message alone.
        static const QRegularExpression inMessage(QStringLiteral("in file (\\S+) on line (\\d+)"));
        const QRegularExpressionMatch m =
            pieces.isEmpty() ? QRegularExpressionMatch() : inMessage.match(pieces.last());
        if (!m.hasMatch())
            return std::nullopt;
        TracebackPlace place;
        place.file = m.captured(1);
        place.line = pystr::toInt(m.captured(2)).value_or(0);
        if (place.line <= 0)
            return std::nullopt;
        return place;
    }
    if (!learnerFile.isEmpty())
        for (auto f = frames.rbegin(); f != frames.rend(); ++f)
            if (sameFile(f->file, learnerFile))
                return *f;
    for (auto f = frames.rbegin(); f != frames.rend(); ++f)
        if (!isLibraryFile(f->file))
            return *f;
    return frames.back();
}

TracebackReport translateTraceback(const QString &message, const RuntimeErrorTexts &texts,
                                   const EnglishTemplateLookup &englishTemplate,
                                   const QString &learnerFile)
{
    try {
        return translate(message, texts, englishTemplate, learnerFile);
    } catch (const std::exception &) {
        // Any step that cannot go on: the report is shown as the interpreter wrote it.
    }
    TracebackReport report;
    report.record = runtimeRecordTemplate();
    report.record.severity = Severity::RuntimeError;
    report.record.message = message;
    report.shownText = message;
    // Untranslated, the row still names the failing line and shows the exception line
    // under its source text, not the whole report.
    const QStringList lines = pystr::splitLineEnds(message);
    const bool turtle = isTurtleClosing(message.split(QLatin1Char('\n')));
    if (const std::optional<TracebackPlace> place =
            turtle ? std::nullopt : failingPlace(message, learnerFile)) {
        report.record.range.start.line = place->line - 1;
        report.record.range.end.line = place->line - 1;
        QString last;
        for (auto l = lines.crbegin(); l != lines.crend() && last.isEmpty(); ++l)
            last = pystr::strip(*l);
        report.record.message =
            place->source.isEmpty() ? last : place->source + QLatin1Char('\n') + last;
    }
    report.kind =
        turtle ? TracebackReport::Kind::TurtleClosed : TracebackReport::Kind::Untranslated;
    return report;
}

} // namespace kelva::run
