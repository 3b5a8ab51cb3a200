/*
 * Decides whether a one-line fix to a Python program may be accepted: it has to mend a fault and
 * leave the learner's meaning alone. gateFix checks the shape of the new line, then has the
 * interpreter probe the program before and after the change. meaningKept compares both lines
 * lexeme by lexeme, with a NameScope telling which names exist. What the probes report about
 * syntax, names, attributes and modules settles the rest, and the first objection becomes the
 * reason of the refusal. styledLine stands apart from the gate and changes nothing but blanks.
 */
#include "checks/fixgate.h"

#include "checks/hostedpython.h"
#include "checks/linelexer.h"
#include "core/editdistance.h"
#include "core/pythonwords.h"

#include <algorithm>
#include <vector>

namespace kelva::checks {

namespace {

GateVerdict refuse(const QString &reason)
{
    return GateVerdict{false, reason};
}

QString withoutCarriageReturns(QString line)
{
    line.remove(QLatin1Char('\r'));
    return line;
}

// Keeps one output line per input line, so that row i of the list is line i + 1 for the
// interpreter. The added newline ends the last line as well.
QString source(const QStringList &lines)
{
    QStringList clean;
    clean.reserve(lines.size());
    for (const QString &line : lines)
        clean.append(withoutCarriageReturns(line));
    return clean.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Letters folded so that wrong case and Turkish dotted or dotless letters do not count.
QString folded(const QString &word)
{
    // Each letter maps to exactly one letter, so the length stays the same and edit distances can
    // be taken on the result: "PRİNT" becomes "print".
    QString out = word;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x0131:
        case 0x0130: c = QLatin1Char('i'); break; // ı İ
        case 0x015F:
        case 0x015E: c = QLatin1Char('s'); break; // ş Ş
        case 0x011F:
        case 0x011E: c = QLatin1Char('g'); break; // ğ Ğ
        case 0x00E7:
        case 0x00C7: c = QLatin1Char('c'); break; // ç Ç
        case 0x00F6:
        case 0x00D6: c = QLatin1Char('o'); break; // ö Ö
        case 0x00FC:
        case 0x00DC: c = QLatin1Char('u'); break; // ü Ü
        default: c = c.toLower();
        }
    }
    return out;
}

// The names a fix may rely on, gathered for one line of one program. `known` refers to the static
// set of knownNames(), which outlives each scope; the other members belong to this scope.
struct NameScope
{
    const KnownNames &known;
    QSet<QString> bound; // names the program binds elsewhere
    QSet<QString> boundAttributes;
    bool starImport = false;

    bool exists(const QString &word, bool attribute) const
    {
        // After a dot, keywords and built-ins do not count, but a name bound anywhere in the
        // program does.
        if (attribute)
            return known.attributes.contains(word) || boundAttributes.contains(word)
                   || bound.contains(word);
        return known.keywords.contains(word) || known.builtins.contains(word)
               || bound.contains(word);
    }
    // A name that exists nowhere: the only kind a fix may rename. Behind a star import
    // any name may exist, but none of them can stand where a keyword belongs.
    bool misspelt(const QString &word, bool attribute, const QString &meant) const
    {
        // With a star import, "prnt" for "print" is not taken as misspelt, since the import may
        // supply "prnt"; "whlie" for "while" still is, because "while" is a keyword. Attributes
        // are not affected by the star import.
        return !exists(word, attribute)
               && !(starImport && !attribute && !known.keywords.contains(meant));
    }
};

bool invisibleOnly(const Lexeme &lexeme)
{
    return lexeme.kind == LexKind::Other
           && std::all_of(lexeme.text.begin(), lexeme.text.end(), isInvisibleOrOddSpace);
}

bool quoteLike(const Lexeme &lexeme)
{
    return lexeme.kind == LexKind::String
           || (lexeme.kind == LexKind::Other
               && std::any_of(lexeme.text.begin(), lexeme.text.end(), isSmartQuote));
}

// A stretch of a line without the marks a repair may add or drop, its blanks squeezed.
QString canonical(const QString &text)
{
    // Two stretches that differ in marks alone come out equal: `print("merhaba)` and
    // `print("merhaba")` both give `printmerhaba`. Blanks still count, so `a, b` gives "a b" while
    // `a,b` gives "ab".
    QString out;
    static const QString marks = QStringLiteral("()[]{},:\"'");
    for (QChar c : text) {
        if (marks.contains(c) || isSmartQuote(c))
            continue;
        out += isInvisibleOrOddSpace(c) ? QLatin1Char(' ') : c;
    }
    return out.simplified();
}

// The part of `line` the lexemes cover.
QString span(const QString &line, const QVector<Lexeme> &lexemes)
{
    if (lexemes.isEmpty())
        return {};
    // Cut from the line itself and not joined from the lexemes, so the blanks between them are
    // kept for canonical() to compare.
    const int start = lexemes.first().start;
    return line.mid(start, lexemes.last().start + lexemes.last().text.size() - start);
}

// Round and square brackets inside the closed strings of a stretch.
int bracketsInStrings(const QVector<Lexeme> &lexemes)
{
    // An unclosed string does not count, because its end is unknown and a code bracket may have
    // been swallowed by it. In `print("merhaba)` the count is 0, so `print("merhaba)"` with 1 puts
    // a bracket into the text, while `print("merhaba")` stays at 0.
    int count = 0;
    for (const Lexeme &lexeme : lexemes)
        if (lexeme.kind == LexKind::String && lexeme.closed)
            for (QChar c : lexeme.text)
                if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('[')
                    || c == QLatin1Char(']'))
                    ++count;
    return count;
}

// A lexeme with what its neighbours say about it. The flags are set on the whole line, before
// meaningKept cuts it into regions, because inside a region the dot or bracket next to a name may
// be gone.
struct Marked
{
    Lexeme lexeme;
    bool attribute = false; // right after a dot
    bool called = false;    // right before an opening round bracket
};

QVector<Marked> marked(const QVector<Lexeme> &lexemes)
{
    QVector<Marked> out;
    for (int k = 0; k < lexemes.size(); ++k)
        out.append({lexemes.at(k), k > 0 && lexemes.at(k - 1).text == QLatin1String("."),
                    k + 1 < lexemes.size() && lexemes.at(k + 1).text == QLatin1String("(")});
    return out;
}

// A built-in function that is not called, put where the learner wrote an unknown word:
// the word was meant as text (a key, an answer), and the built-in changes what the line does.
bool uncalledBuiltin(const Marked &to, const NameScope &scope)
{
    // These names are often passed on or used without a call, as in map(int, x), so they may stand
    // alone. By contrast "inpt" may become "input" before a round bracket, but not as a bare word,
    // unless the program binds "input" itself.
    static const QSet<QString> values{"int", "str",  "float", "list",  "dict", "tuple",
                                      "set", "bool", "True",  "False", "None"};
    return !to.attribute && !to.called && scope.known.builtins.contains(to.lexeme.text)
           && !values.contains(to.lexeme.text) && !scope.bound.contains(to.lexeme.text);
}

bool sameLexeme(const Lexeme &a, const Lexeme &b)
{
    // Leaves the position out, since a repair earlier in the line shifts all that follows.
    return a.kind == b.kind && a.text == b.text;
}

// Judges one lexeme of the old line against the one in the same place of the new line. `why` is
// written only when the answer is false. For names the tests run from the old word to the new: the
// old one must be unknown, the new one must exist, the two must look alike, and the new one must
// not be a built-in put in place of text.
bool pairAllowed(const Marked &from, const Marked &to, const NameScope &scope, bool condition,
                 QString *why)
{
    if (sameLexeme(from.lexeme, to.lexeme))
        return true;
    if (from.lexeme.kind == LexKind::Name && to.lexeme.kind == LexKind::Name) {
        if (!scope.misspelt(from.lexeme.text, from.attribute, to.lexeme.text)) {
            *why = QStringLiteral("\"%1\" exists and must stay").arg(from.lexeme.text);
            return false;
        }
        if (!scope.exists(to.lexeme.text, to.attribute)) {
            *why = QStringLiteral("\"%1\" exists nowhere either").arg(to.lexeme.text);
            return false;
        }
        if (!resemblesName(from.lexeme.text, to.lexeme.text)) {
            *why = QStringLiteral("\"%1\" does not resemble \"%2\"")
                       .arg(from.lexeme.text, to.lexeme.text);
            return false;
        }
        if (uncalledBuiltin(to, scope)) {
            *why = QStringLiteral("\"%1\" was meant as text, not as the built-in \"%2\"")
                       .arg(from.lexeme.text, to.lexeme.text);
            return false;
        }
        return true;
    }
    // Python does not accept a plain "=" as a comparison in a condition, so turning it into "=="
    // mends the line; outside a condition the same change would make an assignment into a
    // comparison.
    if (condition && from.lexeme.text == QLatin1String("=")
        && to.lexeme.text == QLatin1String("=="))
        return true;
    // The text between the quotes has to stay the same apart from marks, and the new string may
    // not hold more brackets than the old one.
    if (from.lexeme.kind == LexKind::String && to.lexeme.kind == LexKind::String
        && canonical(from.lexeme.text) == canonical(to.lexeme.text)
        && bracketsInStrings({to.lexeme}) <= bracketsInStrings({from.lexeme}))
        return true;
    *why = QStringLiteral("\"%1\" became \"%2\"").arg(from.lexeme.text, to.lexeme.text);
    return false;
}

// Judges one stretch where the lines differ. It passes if only repair punctuation or invisible
// characters changed, if already quoted text merely had its marks mended, or if the remaining
// lexemes pair up one by one. `from` and `to` are taken by value because they are stripped here.
bool regionAllowed(const QString &before, const QString &after, QVector<Marked> from,
                   QVector<Marked> to, const NameScope &scope, bool condition, QString *why)
{
    QVector<Lexeme> a;
    QVector<Lexeme> b;
    for (const Marked &m : from)
        a.append(m.lexeme);
    for (const Marked &m : to)
        b.append(m.lexeme);
    // Taken from the full lexeme lists a and b, because `from` and `to` lose their punctuation
    // below and could no longer give the stretch of the line.
    const QString textA = canonical(span(before, a));
    const QString textB = canonical(span(after, b));
    const auto drop = [](const Marked &m) {
        return isRepairPunctuation(m.lexeme) || invisibleOnly(m.lexeme);
    };
    from.erase(std::remove_if(from.begin(), from.end(), drop), from.end());
    to.erase(std::remove_if(to.begin(), to.end(), drop), to.end());
    if (from.isEmpty() && to.isEmpty())
        return true;
    // Quotes added to, taken from or straightened in text the learner already quoted;
    // a bracket of the code must not end up inside a text.
    if (std::any_of(a.begin(), a.end(), quoteLike) && textA == textB
        && bracketsInStrings(b) <= bracketsInStrings(a))
        return true;
    // A word added, dropped, split or joined leaves lists of different length, and there is no
    // pairing by position to judge.
    if (from.size() != to.size()) {
        *why = QStringLiteral("\"%1\" became \"%2\"").arg(textA, textB);
        return false;
    }
    for (int k = 0; k < from.size(); ++k)
        if (!pairAllowed(from.at(k), to.at(k), scope, condition, why))
            return false;
    return true;
}

// Longest common subsequence of the two lexeme lists, as pairs of matching positions.
std::vector<std::pair<int, int>> matches(const QVector<Lexeme> &a, const QVector<Lexeme> &b,
                                         bool condition)
{
    // In a condition "=" and "==" pair up, so that a change next to them stands apart.
    const auto sameLexeme = [condition](const Lexeme &x, const Lexeme &y) {
        return (x.kind == y.kind && x.text == y.text)
               || (condition && x.kind == LexKind::Op && y.kind == LexKind::Op
                   && x.text == QLatin1String("=") && y.text == QLatin1String("=="));
    };
    const int m = a.size();
    const int n = b.size();
    // l[i][j] is the length of the longest common subsequence of a from i on and b from j on. The
    // extra row and column of zeros stand for an exhausted list, and filling from the end upwards
    // has the neighbours ready when they are needed.
    std::vector<std::vector<int>> l(size_t(m + 1), std::vector<int>(size_t(n + 1), 0));
    for (int i = m - 1; i >= 0; --i)
        for (int j = n - 1; j >= 0; --j)
            l[size_t(i)][size_t(j)] =
                sameLexeme(a.at(i), b.at(j))
                    ? l[size_t(i + 1)][size_t(j + 1)] + 1
                    : std::max(l[size_t(i + 1)][size_t(j)], l[size_t(i)][size_t(j + 1)]);
    std::vector<std::pair<int, int>> out;
    int i = 0;
    int j = 0;
    // Follows the table from the front. For `prnt(x)` and `print(x)` l[0][0] is 3; the names
    // differ, so both are stepped over and the pairs are (1,1), (2,2) and (3,3). The unmatched
    // position 0 on either side is the region meaningKept goes on to judge.
    while (i < m && j < n) {
        if (sameLexeme(a.at(i), b.at(j))) {
            out.emplace_back(i++, j++);
        } else if (l[size_t(i + 1)][size_t(j)] >= l[size_t(i)][size_t(j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    return out;
}

// A line of a block that holds only comments, given "pass" before its comment.
bool passBeforeComment(const QString &before, const QString &after)
{
    // `# not` may become `pass  # not`: exactly one lexeme is added and the text of the comment
    // has to be identical.
    const QVector<Lexeme> a = lexLine(before);
    const QVector<Lexeme> b = lexLine(after);
    return a.size() == 1 && a.first().kind == LexKind::Comment && b.size() == 2
           && b.first().text == QLatin1String("pass") && b.last().kind == LexKind::Comment
           && b.last().text == a.first().text;
}

// Walks the matched lexemes of both lines and has regionAllowed judge each gap between them.
// Matched lexemes need no further check, so a change can be refused only inside a gap. The first
// refused gap ends the walk and leaves its reason in `why`.
bool meaningKept(const QString &before, const QString &after, const NameScope &scope, QString *why)
{
    // Has to come first: below, the comment is taken off and the added "pass" would face an empty
    // old line, which regionAllowed refuses.
    if (passBeforeComment(before, after))
        return true;
    QVector<Lexeme> a = lexLine(before);
    QVector<Lexeme> b = lexLine(after);
    // A comment is the learner's own text: it stays as it is.
    const auto code = [](QVector<Lexeme> &lexemes) {
        // Removes the comment from the list and returns it, so the same call both compares the
        // comments and leaves only code in a and b. A line without a comment gives an empty
        // string.
        QString comment;
        if (!lexemes.isEmpty() && lexemes.back().kind == LexKind::Comment)
            comment = lexemes.takeLast().text;
        return comment;
    };
    if (code(a) != code(b)) {
        *why = QStringLiteral("the comment changed");
        return false;
    }
    // Read from the new line, since the old keyword may be the misspelt word: in `whlie x = 3:`
    // becoming `while x == 3:` only the new line shows that this is a condition.
    const bool condition =
        !b.isEmpty()
        && (b.first().text == QLatin1String("if") || b.first().text == QLatin1String("elif")
            || b.first().text == QLatin1String("while"));
    const QVector<Marked> ma = marked(a);
    const QVector<Marked> mb = marked(b);
    int i = 0;
    int j = 0;
    auto pairs = matches(a, b, condition);
    // A pair just past both ends makes the loop judge what follows the last match too; without it
    // a change at the end of the line would pass unseen.
    pairs.emplace_back(a.size(), b.size());
    for (const auto &[mi, mj] : pairs) {
        if (mi > i || mj > j) {
            if (!regionAllowed(before, after, ma.mid(i, mi - i), mb.mid(j, mj - j), scope,
                               condition, why))
                return false;
        }
        // i and j point to the first lexemes not yet accounted for, so the next gap runs from
        // there up to the next match.
        i = mi + 1;
        j = mj + 1;
    }
    return true;
}

// The program's probe of the line before the fix, kept for the next candidate of the
// same program.
Outcome<hosted::LineProbe> probeBefore(const QString &text, int line)
{
    // A single entry, keyed by text and line: trying several candidates for one line runs the
    // interpreter once for the old program. The statics have no lock, so calls must not overlap
    // between threads.
    static QString lastText;
    static int lastLine = -1;
    static std::optional<Outcome<hosted::LineProbe>> last;
    if (!last || lastText != text || lastLine != line) {
        last = hosted::probeLine(text, line);
        lastText = text;
        lastLine = line;
    }
    return *last;
}

// Tests the program cut off after the given line, so that errors further down cannot hide whether
// the part up to it compiles. The index must be a valid row, since the last line of the prefix is
// read without a check.
bool standsOnItsOwn(const QStringList &lines, int index)
{
    QStringList prefix = lines.mid(0, index + 1);
    // A header as last line would be a syntax error for want of a body. It gets one four blanks
    // deeper: `    for x in y:` is followed by `        pass`.
    if (opensBlock(prefix.back()))
        prefix.append(indentationOf(prefix.back()) + QStringLiteral("    pass"));
    const Outcome<hosted::LineProbe> probe = hosted::probeLine(source(prefix), index + 1);
    return probe.ok() && !probe->syntax;
}

} // namespace

const KnownNames &knownNames()
{
    // Read from the interpreter on the first call and kept for the rest of the run. If that read
    // fails, the sets stay empty and only names bound in the program or found by a probe exist.
    static const KnownNames names = [] {
        KnownNames out;
        const Outcome<hosted::PythonNames> read = hosted::pythonNames();
        if (!read)
            return out;
        for (const QString &word : read->keywords)
            out.keywords.insert(word);
        for (const QString &word : read->builtins)
            out.builtins.insert(word);
        for (const QString &word : read->attributes)
            out.attributes.insert(word);
        // Keywords come before built-ins; the sets beside it have no order of their own.
        out.ordered = read->keywords + read->builtins;
        return out;
    }();
    return names;
}

int letterDistance(const QString &a, const QString &b)
{
    return core::editDistance(folded(a), folded(b));
}

// Tells whether one word can pass for a slip of the other, with a tolerance that grows with the
// length. Identical words do not count, as there would be nothing to mend, while a difference in
// case or Turkish letters alone is enough.
bool resemblesName(const QString &typed, const QString &meant)
{
    if (typed == meant)
        return false;
    const QString a = folded(typed);
    const QString b = folded(meant);
    if (a == b)
        return true;
    const int longest = std::max(a.size(), b.size());
    const int shortest = std::min(a.size(), b.size());
    const int distance = core::editDistance(a, b);
    const bool swapped = a.size() == 2 && b.size() == 2 && a.at(0) == b.at(1) && a.at(1) == b.at(0);
    // One edit is enough from three letters on: "fo" resembles "for". Between two-letter words it
    // has to be a swap, as "fi" for "if", and editDistance must count it as one step; "ib" for
    // "if" is refused. Two edits need five letters in the shorter word: "cotinu" passes for
    // "continue", but "wle" does not for "while".
    return (distance == 1 && (longest >= 3 || swapped)) || (distance == 2 && shortest >= 5);
}

bool hasStarImport(const QStringList &lines)
{
    for (const QString &line : lines) {
        const QVector<Lexeme> lx = lexLine(line);
        // Four lexemes are the least such a line can have: "from", a module, "import" and "*".
        if (lx.size() >= 4 && lx.first().text == QLatin1String("from")
            && lx.at(lx.size() - 1).text == QLatin1String("*")
            && lx.at(lx.size() - 2).text == QLatin1String("import"))
            return true;
    }
    return false;
}

bool opensBlock(const QString &line)
{
    // The trailing comment is taken off first, so `for x in y:  # not` opens a block. `if x: y =
    // 1` does not, as its body stands on the same line.
    QVector<Lexeme> lexemes = lexLine(line);
    if (!lexemes.isEmpty() && lexemes.back().kind == LexKind::Comment)
        lexemes.removeLast();
    return !lexemes.isEmpty() && lexemes.back().text == QLatin1String(":");
}

// Collects bound names from the lexemes alone, so it also works on a program that does not
// compile. Each row is read by itself and the bracket depth starts at 0 again. The row `except` is
// left out; -1 leaves out none.
QSet<QString> namesBoundInText(const QStringList &lines, int except)
{
    static const QSet<QString> binders{"def", "class", "as", "import", "global", "nonlocal"};
    static const QSet<QString> assignments{"=", "+=", "-=", "*=", "/=", "//=", "%=", "**=", ":="};
    QSet<QString> bound;
    for (int row = 0; row < lines.size(); ++row) {
        if (row == except)
            continue;
        const QVector<Lexeme> lx = lexLine(lines.at(row));
        if (lx.isEmpty())
            continue;
        const bool definition = lx.first().text == QLatin1String("def");
        int depth = 0;
        for (int k = 0; k < lx.size(); ++k) {
            const Lexeme &token = lx.at(k);
            if (token.text == QLatin1String("(") || token.text == QLatin1String("["))
                ++depth;
            else if (token.text == QLatin1String(")") || token.text == QLatin1String("]"))
                --depth;
            // Keywords cannot be bound, so they are passed over even where they follow a binder or
            // stand before an "=".
            if (token.kind != LexKind::Name || core::isPythonKeyword(token.text))
                continue;
            const QString before = k > 0 ? lx.at(k - 1).text : QString();
            const QString after = k + 1 < lx.size() ? lx.at(k + 1).text : QString();
            // For `def f(a, b):` the word "def" before it binds f, and a and b are bound because
            // they stand at bracket depth 1. An assignment sign after a name binds it at whatever
            // depth, so the `end` of `print(x, end="")` counts too.
            if (binders.contains(before) || (definition && depth == 1)
                || assignments.contains(after))
                bound.insert(token.text);
            if (lx.first().text == QLatin1String("for") && k > 0) {
                // A name in a "for" line is bound if an "in" still follows it: `for i, j in
                // pairs:` binds i and j, but not pairs.
                int in = k;
                while (in < lx.size() && lx.at(in).text != QLatin1String("in"))
                    ++in;
                if (in < lx.size())
                    bound.insert(token.text);
            }
            // a, b = ...: every name of a target list before the "=".
            if (depth == 0 && k == 0 && after == QLatin1String(",")) {
                // The search stops at the first "=", so `a, b = c, d` binds a and b and leaves c
                // and d out.
                for (int e = k; e < lx.size(); ++e)
                    if (lx.at(e).text == QLatin1String("=")) {
                        for (int t = 0; t < e; ++t)
                            if (lx.at(t).kind == LexKind::Name)
                                bound.insert(lx.at(t).text);
                        break;
                    }
            }
        }
    }
    return bound;
}

namespace {

// Comparisons and assignments: the style check wants a blank on either side.
bool spacedOperator(const Lexeme &lexeme)
{
    static const QSet<QString> spaced{"==", "!=",  "<",  ">",   "<=", ">=", "=", "+=", "-=", "*=",
                                      "/=", "//=", "%=", "**=", "+",  "-",  "*", "/",  "//", "%"};
    return lexeme.kind == LexKind::Op && spaced.contains(lexeme.text);
}

} // namespace

// Sets the blanks of one line and leaves its indentation and lexemes as they are. A first pass
// decides what each operator is, a second copies the lexemes and picks the gap before each one.
// `x=f(a ,b)` becomes `x = f(a, b)`. Mostly a missing blank is added; existing ones are dropped
// only next to brackets, before ":" and "," and around a keyword argument's "=".
QString styledLine(const QString &line)
{
    const QString indent = indentationOf(line);
    const QVector<Lexeme> lx = lexLine(line);
    if (lx.isEmpty())
        return indent;
    static const QStringList closers{":", ",", ")", "]", "}"};
    static const QStringList openers{"(", "[", "{"};
    static const QSet<QString> arithmetic{"+", "-", "*", "/", "//", "%"};
    // Tells whether a value ends here, which makes a following "-" or "*" binary. In `a-1` it is,
    // in `return -1` it is not, because a keyword stands before it. True, False and None are named
    // one by one since a keyword test would shut them out.
    const auto operandEnd = [](const Lexeme &t) {
        return (t.kind == LexKind::Name && !core::isPythonKeyword(t.text))
               || t.kind == LexKind::Number || t.kind == LexKind::String
               || t.text == QLatin1String(")") || t.text == QLatin1String("]")
               || t.text == QLatin1String("}") || t.text == QLatin1String("True")
               || t.text == QLatin1String("False") || t.text == QLatin1String("None");
    };
    // Which operators want a blank on either side: comparisons and assignments (a
    // keyword argument's "=" inside brackets aside) and binary arithmetic.
    std::vector<bool> binary(size_t(lx.size()), false);
    std::vector<bool> keywordArgument(size_t(lx.size()), false);
    int depth = 0;
    for (int k = 0; k < lx.size(); ++k) {
        const Lexeme &t = lx.at(k);
        if (t.kind == LexKind::Op && openers.contains(t.text))
            ++depth;
        else if (t.kind == LexKind::Op && closers.contains(t.text) && t.text != QLatin1String(":")
                 && t.text != QLatin1String(","))
            depth = std::max(0, depth - 1);
        // An operator at the very start has no lexeme before it to look at. "**" is not among the
        // spaced operators, so its blanks stay as typed.
        if (!spacedOperator(t) || k == 0)
            continue;
        if (arithmetic.contains(t.text))
            binary[size_t(k)] = operandEnd(lx.at(k - 1));
        else if (depth > 0 && t.text == QLatin1String("="))
            keywordArgument[size_t(k)] = true;
        else
            binary[size_t(k)] = true;
    }
    QString out = indent;
    for (int k = 0; k < lx.size(); ++k) {
        const Lexeme &token = lx.at(k);
        if (k > 0) {
            const Lexeme &previous = lx.at(k - 1);
            const int gapStart = previous.start + previous.text.size();
            const QString gap = line.mid(gapStart, token.start - gapStart);
            const bool tightBefore = token.kind == LexKind::Op && closers.contains(token.text);
            const bool tightAfter = previous.kind == LexKind::Op && openers.contains(previous.text);
            // An opening bracket right after a name or a closing bracket is a call or an index and
            // loses the blank before it: `print ("x")` becomes `print("x")`. After a keyword, as
            // in `in (1, 2)`, the blank stays.
            const bool call =
                (token.text == QLatin1String("(") || token.text == QLatin1String("["))
                && ((previous.kind == LexKind::Name && !core::isPythonKeyword(previous.text))
                    || previous.text == QLatin1String(")") || previous.text == QLatin1String("]"));
            // The order of the cases matters: a rule that forbids the blank is tried before those
            // that add one, so a minus after an opening bracket stays close to it. Where no case
            // applies, the gap is copied as typed.
            if (token.kind == LexKind::Comment)
                out += gap.isEmpty() ? QStringLiteral("  ") : gap;
            else if (tightBefore || tightAfter || call || keywordArgument[size_t(k)]
                     || keywordArgument[size_t(k - 1)])
                ;
            else if (gap.isEmpty()
                     && (previous.text == QLatin1String(",") || binary[size_t(k)]
                         || binary[size_t(k - 1)]))
                out += QLatin1Char(' ');
            else if (gap.isEmpty() && token.kind == LexKind::Name
                     && core::isPythonKeyword(token.text)
                     && (previous.kind != LexKind::Op || closers.contains(previous.text)))
                out += QLatin1Char(' ');
            else
                out += gap;
        }
        out += token.text;
    }
    // No gap is written after the last lexeme, so blanks at the end can come only from its own
    // text. The size check keeps the indentation from being cut.
    while (out.size() > indent.size()
           && (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('\t'))))
        out.chop(1);
    return out;
}

namespace {

// What the lines alone refuse, before the interpreter is asked.
std::optional<QString> shapeRefusal(const QString &oldLine, const QString &newLine)
{
    // A line break would shift the rows below, and the line numbers of the two probes would no
    // longer mean the same lines.
    if (newLine.contains(QLatin1Char('\n')) || newLine.contains(QLatin1Char('\r')))
        return QStringLiteral("more than one line");
    if (newLine == oldLine)
        return QStringLiteral("the line would stay as it is");
    if (newLine.trimmed().isEmpty())
        return QStringLiteral("the line would be emptied");
    return std::nullopt;
}

// The names the fix may use: those the program binds elsewhere or on the old line, and
// those the probes found bound, before and after the fix.
NameScope scopeOf(const QStringList &lines, int index, const QString &oldLine,
                  const hosted::LineProbe &before, const hosted::LineProbe &after)
{
    NameScope scope{knownNames(), namesBoundInText(lines, index), {}, false};
    scope.bound.unite(namesBoundInText({oldLine}, -1));
    scope.starImport = hasStarImport(lines);
    // A probe that ended in a syntax error adds no names. If both did, the scope rests on the scan
    // of the text alone.
    for (const hosted::LineProbe *probe : {&before, &after}) {
        if (probe->syntax)
            continue;
        for (const QString &name : probe->bound)
            scope.bound.insert(name);
        for (const QString &name : probe->boundAttributes)
            scope.boundAttributes.insert(name);
    }
    return scope;
}

// A program that had a syntax error before the fix: the fix must mend the one on its line
// and break nothing above it.
std::optional<QString> syntaxRefusal(const hosted::LineProbe &before,
                                     const hosted::LineProbe &after, const QStringList &fixed,
                                     int index, const QString &oldLine)
{
    // Called only when before.syntax is set, as it is read here without a check. Line numbers of
    // findings count from 1, hence index + 1.
    const QString &newLine = fixed.at(index);
    const int lineNo = index + 1;
    const core::Finding &was = *before.syntax;
    // The block the comment stands in has no statement: Python reports the line after it.
    const bool emptyBlock = was.rule == QLatin1String("IndentationError")
                            && was.lineNumber() == lineNo + 1
                            && passBeforeComment(oldLine, newLine);
    if (was.lineNumber() > lineNo && !emptyBlock)
        return QStringLiteral("the syntax error lies after the line");
    // The whole program compiles now; gateFix goes on to check its names.
    if (!after.syntax)
        return std::nullopt;
    const core::Finding &is = *after.syntax;
    // An error that remains has to lie strictly below the mended line. A line number of 0 gives no
    // place, so it cannot be shown to lie below.
    if (is.lineNumber() == 0 || is.lineNumber() <= lineNo)
        return QStringLiteral("still a syntax error on the line or before it: ") + is.message;
    // A bracket left open runs on over the indented lines below it: a fix that closes it on
    // its own line leaves them broken. A fault further on, at the line's own depth, is
    // another fault and may be mended later.
    const int broken = is.line();
    // line() counts from 0 and serves as an index here; the size test covers an error reported
    // past the last row.
    if (was.message.contains(QLatin1String("was never closed")) && broken < fixed.size()
        && indentationOf(fixed.at(broken)).size() > indentationOf(newLine).size())
        return QStringLiteral("the open bracket's lines stay broken: ") + is.message;
    if (opensBlock(newLine) && !opensBlock(oldLine) && is.lineNumber() == lineNo + 1
        && is.rule == QLatin1String("IndentationError"))
        return QStringLiteral("the added colon opens a block without a body");
    // The mended line opens a block whose body the next line does not give (a def moved
    // into a class while its body stayed where it was).
    if (opensBlock(newLine) && is.lineNumber() == lineNo + 1
        && is.message.startsWith(QLatin1String("expected an indented block")))
        return QStringLiteral("the mended line opens a block without a body");
    // Asked last because it costs another run of the interpreter, which the tests above often
    // spare.
    if (!standsOnItsOwn(fixed, index))
        return QStringLiteral("the program up to the line does not compile");
    return std::nullopt;
}

// A program that compiles after the fix: every name, attribute and module the line uses
// must exist.
std::optional<QString> namesRefusal(const hosted::LineProbe &before, const hosted::LineProbe &after)
{
    // Behind a star import any name may exist: only the other faults can be checked.
    if (!after.starImport && !after.undefined.isEmpty())
        return QStringLiteral("undefined name: ") + after.undefined.join(QLatin1Char(' '));
    // The program compiled before and had no faulty attribute or module, so an undefined name was
    // all there was to mend. As the star import may supply that name, the fix cannot be shown to
    // be needed.
    if (after.starImport && !before.syntax && before.attributes.isEmpty()
        && before.modules.isEmpty())
        return QStringLiteral("a star import may bind the name");
    if (!after.attributes.isEmpty())
        return QStringLiteral("no such attribute: ") + after.attributes.join(QLatin1Char(' '));
    if (!after.modules.isEmpty())
        return QStringLiteral("no such module: ") + after.modules.join(QLatin1Char(' '));
    return std::nullopt;
}

} // namespace

// Runs the checks from cheap to costly and stops at the first refusal: the index and the line's
// shape, the two probes, the meaning, then syntax and names. An accepted fix has an empty reason.
GateVerdict gateFix(const QStringList &lines, int index, const QString &newLine)
{
    if (index < 0 || index >= lines.size())
        return refuse(QStringLiteral("no such line"));
    // Without its carriage return the old line can be compared with the new one, which may not
    // contain any.
    const QString oldLine = withoutCarriageReturns(lines.at(index));
    if (const std::optional<QString> why = shapeRefusal(oldLine, newLine))
        return refuse(*why);

    QStringList fixed = lines;
    fixed[index] = newLine;
    const Outcome<hosted::LineProbe> before = probeBefore(source(lines), index + 1);
    const Outcome<hosted::LineProbe> after = hosted::probeLine(source(fixed), index + 1);
    // Without both probes there is nothing to compare, so a failing interpreter means a refusal
    // and not a pass.
    if (!before || !after)
        return refuse(QStringLiteral("the interpreter failed: ")
                      + (before ? after.failure().text : before.failure().text));

    QString why;
    if (!meaningKept(oldLine, newLine, scopeOf(lines, index, oldLine, *before, *after), &why))
        return refuse(QStringLiteral("meaning changed: ") + why);

    if (before->syntax) {
        if (const std::optional<QString> refusal =
                syntaxRefusal(*before, *after, fixed, index, oldLine))
            return refuse(*refusal);
    } else {
        if (after->syntax)
            return refuse(QStringLiteral("the fix breaks the program: ") + after->syntax->message);
        // A program that compiled has to show an undefined name, a missing attribute or a missing
        // module on the line. Otherwise nothing could prove that the change mends something, and
        // it would be mere rewriting.
        if (before->undefined.isEmpty() && before->attributes.isEmpty()
            && before->modules.isEmpty())
            return refuse(QStringLiteral("no fault on the line that a fix can be checked against"));
    }
    // If an error remains further down, the names reported by the probe are not consulted. A name
    // replaced on the line has still passed pairAllowed, which demands that the new one exists.
    if (!after->syntax) {
        if (const std::optional<QString> refusal = namesRefusal(*before, *after))
            return refuse(*refusal);
    }
    return GateVerdict{true, QString()};
}

} // namespace kelva::checks
