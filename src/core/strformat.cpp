/*
 * Cuts a template into literal text and places, then joins it again with the values put in.
 * parse() checks the whole template and every index before formatFill() or shellFill() joins
 * anything, so a bad template gives no partial text. shellFill() also builds the line with a
 * marker at each place, from which quotedForPlace() reads the surrounding quotes and decides how
 * to write the value. fillNumbered() stands apart: it reads percent marks in its own loop and
 * throws no FormatError.
 */
#include "core/strformat.h"

#include "core/shellquote.h"

#include <vector>

namespace kelva::core {

namespace {

// A template cut into literal text and places (value indexes).
struct Piece
{
    QString text;
    int index = -1; // -1: literal text
};

// Literal text and places alternate, with literal pieces at both ends, empty ones included: "a{}"
// gives "a", place 0, "". Automatic and numbered places cannot be mixed, whichever comes first.
// One index may be used twice, as in "{0} {0}".
std::vector<Piece> parse(const QString &templ, int valueCount)
{
    std::vector<Piece> pieces;
    QString literal;
    int next = 0;
    bool automatic = false;
    bool manual = false;
    for (int i = 0; i < templ.size(); ++i) {
        const QChar c = templ[i];
        if (c == '}') {
            if (i + 1 < templ.size() && templ[i + 1] == '}') {
                literal += '}';
                ++i;
                continue;
            }
            throw FormatError(QStringLiteral("Single '}' encountered in format string"));
        }
        if (c != '{') {
            literal += c;
            continue;
        }
        if (i + 1 < templ.size() && templ[i + 1] == '{') {
            literal += '{';
            ++i;
            continue;
        }
        const int close = templ.indexOf('}', i + 1);
        if (close < 0)
            throw FormatError(QStringLiteral("expected '}' before end of string"));
        const QString field = templ.mid(i + 1, close - i - 1);
        int index = 0;
        if (field.isEmpty()) {
            if (manual)
                throw FormatError(QStringLiteral(
                    "cannot switch from numbered places to automatic field numbering"));
            automatic = true;
            index = next++;
        } else {
            bool digits = true;
            for (QChar d : field)
                digits = digits && d >= '0' && d <= '9';
            if (!digits)
                throw FormatError(QStringLiteral("cannot fill the place {%1}").arg(field));
            if (automatic)
                throw FormatError(QStringLiteral(
                    "cannot switch from automatic field numbering to numbered places"));
            manual = true;
            bool ok = false;
            index = field.toInt(&ok);
            // Digits that overflow int get the first invalid index, so the range check below
            // rejects them.
            if (!ok)
                index = valueCount; // too large for any list of values
        }
        if (index >= valueCount)
            throw FormatError(QStringLiteral("Replacement index %1 out of range for positional "
                                             "args tuple")
                                  .arg(index));
        pieces.push_back({literal, -1});
        literal.clear();
        pieces.push_back({QString(), index});
        i = close;
    }
    pieces.push_back({literal, -1});
    return pieces;
}

enum class Quote { None, Single, Double };

struct ShellState
{
    Quote quote = Quote::None;
    int open = -1;        // where the current quote began
    bool escaped = false; // a backslash waits for its character
};

// Follows POSIX quoting from index `from`, starting in state `st`, and returns the state after the
// last character read. With `closedAt` set it stops where the quote ends and stores that index; it
// must then start inside a quote, since any unquoted character would count as the end. `open`
// keeps the last opening index even after the quote closes.
ShellState scan(const QString &text, ShellState st = {}, int from = 0, int *closedAt = nullptr)
{
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (st.escaped) {
            st.escaped = false;
            continue;
        }
        switch (st.quote) {
        case Quote::None:
            if (c == '\\')
                st.escaped = true;
            else if (c == '\'' || c == '"') {
                st.quote = c == '\'' ? Quote::Single : Quote::Double;
                st.open = i;
            }
            break;
        // A backslash is an ordinary character between single quotes, so it sets no escape here.
        case Quote::Single:
            if (c == '\'')
                st.quote = Quote::None;
            break;
        case Quote::Double:
            if (c == '\\')
                st.escaped = true;
            else if (c == '"')
                st.quote = Quote::None;
            break;
        }
        if (closedAt && st.quote == Quote::None) {
            *closedAt = i;
            return st;
        }
    }
    return st;
}

// Writes text so that it can stand inside a quote already open in the template; the quotes
// themselves are not added. For double quotes, $x becomes \$x.
QString escapeFor(Quote quote, const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (quote == Quote::Single && c == '\'')
            out += QLatin1String("'\\''");
        else if (quote == Quote::Double && (c == '\\' || c == '"' || c == '$' || c == '`'))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

// What the outer shell hands on from the inside of a quote.
QString unescape(Quote quote, const QString &text)
{
    if (quote != Quote::Double)
        return text;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()
            && QStringLiteral("\\\"$`\n").contains(text[i + 1]))
            ++i;
        out += text[i];
    }
    return out;
}

const QChar kPlace(0xE000); // stands for a place while the quoting around it is read

// `pos` is the marker's index in `line`. Outside quotes the value gets quotes of its own; inside
// them, white space in the quoted text decides between one word and a command line for an inner
// shell. With sh -c "cat {}" and the value $x, the inner quoting gives '$x' and the outer escape
// '\$x', so the inner shell reads '$x' and cat receives $x unexpanded.
QString quotedForPlace(const QString &line, int pos, const QString &value)
{
    const ShellState st = scan(line.left(pos));
    if (st.escaped)
        throw FormatError(QStringLiteral("cannot fill a place that follows a backslash"));
    if (st.quote == Quote::None)
        return shellQuote(value);

    int close = -1;
    // Starts after the marker with the state found before it, so `close` belongs to the quote
    // around this place. A quote that never closes runs to the end of the line.
    scan(line, st, pos + 1, &close);
    if (close < 0)
        close = line.size();
    const QString inside = line.mid(st.open + 1, close - st.open - 1);
    bool word = true;
    for (QChar c : inside)
        word = word && !c.isSpace();
    if (word) // the place is (part of) one quoted word: escape for that quote only
        return escapeFor(st.quote, value);

    // A quoted command line for an inner shell: quote the value for that shell too.
    const ShellState inner = scan(unescape(st.quote, line.mid(st.open + 1, pos - st.open - 1)));
    // The value brings its own single quotes for the inner shell, which would clash with an inner
    // quote already open, as in "echo '{}'".
    if (inner.quote != Quote::None || inner.escaped)
        throw FormatError(QStringLiteral("cannot fill a place quoted at two shell levels"));
    return escapeFor(st.quote, shellQuote(value));
}

} // namespace

QString formatFill(const QString &templ, const QStringList &values)
{
    QString out;
    for (const Piece &p : parse(templ, values.size()))
        out += p.index < 0 ? p.text : values[p.index];
    return out;
}

QString shellFill(const QString &templ, const QStringList &values)
{
    const std::vector<Piece> pieces = parse(templ, values.size());
    // The line with a marker at every place, so the quoting around each can be read.
    // A literal marker character in the template would confuse nothing but this scan.
    QString line;
    for (const Piece &p : pieces)
        line += p.index < 0 ? p.text : QString(kPlace);

    QString out;
    int pos = 0;
    for (const Piece &p : pieces) {
        if (p.index < 0) {
            out += p.text;
            pos += p.text.size();
        } else {
            out += quotedForPlace(line, pos, values[p.index]);
            // Counts in the marked line, where a place is one character wide however long its
            // value is.
            ++pos;
        }
    }
    return out;
}

QString fillNumbered(const QString &form, const QStringList &values)
{
    QString out;
    for (int i = 0; i < form.size(); ++i) {
        // Reads one digit only, so "%10" is place 1 followed by "0". "%0", a lone "%" and a number
        // beyond the list are copied unchanged.
        const int n = form.at(i) == QLatin1Char('%') && i + 1 < form.size()
                          ? form.at(i + 1).digitValue()
                          : -1;
        if (n >= 1 && n <= values.size()) {
            // The value goes straight to the output: "%1" with the values "a%2" and "b" gives
            // "a%2".
            out += values.at(n - 1);
            ++i;
        } else {
            out += form.at(i);
        }
    }
    return out;
}

} // namespace kelva::core
