/*
 * Builds replacement texts for a faulty line of Python by fixed rules and picks one that passes
 * gateFix. Each repair step takes a line and returns alternatives, with an empty list meaning that
 * it does not apply. repairCandidates chains the steps in a set order and sorts the results by how
 * many repairs they took. chooseFix tries ready-made offers first and falls back on these
 * candidates for the lines near the problem; offerFromAnswer turns an answer text into such an
 * offer. Line indexes count from 0 here, while the hosted probe is given numbers from 1.
 */
#include "checks/rulerepair.h"

#include "checks/fixgate.h"
#include "checks/hostedpython.h"
#include "checks/linelexer.h"
#include "core/pythonwords.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace kelva::checks {

namespace {

// Where the code of a line ends: before a comment and the blanks before it.
int codeEnd(const QString &line, const QVector<Lexeme> &lx)
{
    // For "x = 1  # not" this gives 5, so text inserted there lands before the blanks and the
    // comment. With an empty lexeme list only blanks at the end are cut, and a comment counts as
    // code.
    int end = line.size();
    if (!lx.isEmpty() && lx.back().kind == LexKind::Comment)
        end = lx.back().start;
    while (end > 0
           && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
        --end;
    return end;
}

// Keywords are lexed as names too, so callers can compare the result with "if" or "print". A line
// that starts with anything else gives an empty string, which matches none of them.
QString firstWord(const QVector<Lexeme> &lx)
{
    return lx.isEmpty() || lx.first().kind != LexKind::Name ? QString() : lx.first().text;
}

// What the program itself defines, gathered once per repaired line so that its own names are not
// taken for misspellings.
struct Scope
{
    QSet<QString> bound;
    QSet<QString> boundAttributes;
    // With a star import, names may exist that cannot be seen here, so plain names are then
    // corrected to keywords only.
    bool starImport = false;
};

Scope programScope(const QStringList &lines, int index)
{
    Scope scope{namesBoundInText(lines, index), {}, false};
    // The probe gets lines joined by a bare line feed, so carriage returns are removed from a copy
    // first.
    QStringList clean = lines;
    for (QString &line : clean)
        line.remove(QLatin1Char('\r'));
    const Outcome<hosted::LineProbe> probe =
        hosted::probeLine(clean.join(QLatin1Char('\n')), index + 1);
    // The interpreter's names are added only if the whole program parses; otherwise the names
    // found in the text have to do.
    if (probe && !probe->syntax) {
        for (const QString &name : probe->bound)
            scope.bound.insert(name);
        for (const QString &name : probe->boundAttributes)
            scope.boundAttributes.insert(name);
    }
    scope.starImport = hasStarImport(lines);
    return scope;
}

using Step = std::function<QStringList(const QString &)>;

// Smart quotes straightened, typographic blanks made plain, invisible characters
// dropped; only outside the line's strings.
QStringList cleanCharacters(const QString &line)
{
    // Copies the line piece by piece: text between the odd tokens is taken over as it is, and only
    // tokens of kind Other are rewritten. That keeps typographic characters inside string tokens
    // unchanged.
    QString out;
    const QVector<Lexeme> lx = lexLine(line);
    int copied = 0;
    for (const Lexeme &token : lx) {
        if (token.kind != LexKind::Other)
            continue;
        out += line.mid(copied, token.start - copied);
        copied = token.start + token.text.size();
        // The order of the tests matters: the listed blanks come before the test for invisible
        // characters, so they turn into a plain blank and are not dropped, which could join two
        // words.
        for (QChar c : token.text) {
            const ushort u = c.unicode();
            if (u == 0x2018 || u == 0x2019 || u == 0x201A || u == 0x201B || u == 0x2032)
                out += QLatin1Char('\'');
            else if (isSmartQuote(c))
                out += QLatin1Char('"');
            else if (u == 0x00A0 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x3000)
                out += QLatin1Char(' ');
            else if (!isInvisibleOrOddSpace(c))
                out += c;
        }
    }
    out += line.mid(copied);
    // An unchanged line must give no alternative, or it would look like a repair.
    if (out == line)
        return {};
    return {out};
}

// A name of the line that nothing knows, and the existing words it may be a slip of.
struct Rename
{
    // Position and length in the line the names were read from; both are valid only for that exact
    // text.
    int start;
    int size;
    QStringList choices; // nearest first
};

// The nearest existing words to `word`, at most three: the fewest letters apart (case and
// Turkish letters aside), a longer word before a shorter one (letters are dropped more
// often than added), the same first letter first; keywords before built-ins before the
// program's own names.
QStringList nearestWords(const QString &word, bool attribute, const Scope &scope)
{
    const KnownNames &known = knownNames();
    QStringList pool;
    if (attribute) {
        // A QSet has no fixed order, so its words are sorted. Without that, words with equal
        // scores could change places from run to run.
        pool = QStringList(known.attributes.cbegin(), known.attributes.cend());
        pool.sort();
        QStringList own(scope.boundAttributes.cbegin(), scope.boundAttributes.cend());
        own.sort();
        pool += own;
    } else {
        pool = known.ordered;
        QStringList own(scope.bound.cbegin(), scope.bound.cend());
        own.sort();
        pool += own;
    }
    QVector<std::pair<int, QString>> ranked;
    for (const QString &candidate : pool) {
        // Behind a star import only a keyword is surely meant.
        if (!resemblesName(word, candidate)
            || (scope.starImport && !attribute && !known.keywords.contains(candidate)))
            continue;
        // One letter of distance weighs 4, and the two penalties add up to 3 at most, so they only
        // decide between equally distant words. One letter apart scores 4 to 7, and two letters
        // apart starts at 8.
        int score = letterDistance(word, candidate) * 4;
        if (candidate.size() < word.size())
            score += 2;
        if (candidate.at(0).toLower() != word.at(0).toLower())
            score += 1;
        ranked.append({score, candidate});
    }
    // The sort has to be stable: with equal scores the order of the pool decides, which puts known
    // words before the program's own.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    // A word can be both known and bound by the program, so repeats are skipped before the limit
    // of three is reached.
    QStringList choices;
    for (const auto &entry : ranked)
        if (choices.size() < 3 && !choices.contains(entry.second))
            choices.append(entry.second);
    return choices;
}

// The names of the line that neither Python, the program nor the line itself knows, each
// with its nearest words.
QVector<Rename> unknownNames(const QString &line, const Scope &scope)
{
    const KnownNames &known = knownNames();
    const QVector<Lexeme> lx = lexLine(line);
    // Names the line binds itself count as known, so a new variable is not "corrected" at the
    // place where it is created.
    const QSet<QString> ownOnLine = namesBoundInText({line}, -1);
    QVector<Rename> renames;
    for (int k = 0; k < lx.size(); ++k) {
        const Lexeme &token = lx.at(k);
        if (token.kind != LexKind::Name)
            continue;
        // A name right after a dot is looked up among attributes, any other among keywords,
        // built-ins and bound names.
        const bool attribute = k > 0 && lx.at(k - 1).text == QLatin1String(".");
        const QString &word = token.text;
        const bool exists =
            attribute ? (known.attributes.contains(word) || scope.boundAttributes.contains(word)
                         || scope.bound.contains(word))
                      : (known.keywords.contains(word) || known.builtins.contains(word)
                         || scope.bound.contains(word) || ownOnLine.contains(word));
        if (exists)
            continue;
        // A name that resembles nothing is left out, since there is no word to offer for it.
        Rename rename{token.start, int(word.size()), nearestWords(word, attribute, scope)};
        if (!rename.choices.isEmpty())
            renames.append(rename);
    }
    return renames;
}

QStringList renameMisspelt(const QString &line, const Scope &scope)
{
    const QVector<Rename> renames = unknownNames(line, scope);
    if (renames.isEmpty())
        return {};
    // Replaces from right to left, because a word of another length would shift the start of every
    // name behind it. The picks must therefore be in line order.
    const auto applied = [&line](const QVector<std::pair<const Rename *, QString>> &picks) {
        QString out = line;
        for (auto it = picks.crbegin(); it != picks.crend(); ++it)
            out.replace(it->first->start, it->first->size, it->second);
        return out;
    };
    QStringList out;
    // Every name at its nearest word; then each name alone, with its other choices.
    QVector<std::pair<const Rename *, QString>> all;
    for (const Rename &r : renames)
        all.append({&r, r.choices.first()});
    out.append(applied(all));
    for (const Rename &r : renames)
        for (const QString &choice : r.choices) {
            // With a single unknown name, its first choice equals the text already added for all
            // names together, so the test for repeats drops it.
            const QString one = applied({{&r, choice}});
            if (!out.contains(one))
                out.append(one);
        }
    return out;
}

// Puts the brackets of a call around what follows print: print "a", b  # not becomes print("a", b)
// # not. Indentation and comment stay as they are.
QStringList printStatement(const QString &line)
{
    const QVector<Lexeme> lx = lexLine(line);
    if (lx.size() < 2 || firstWord(lx) != QLatin1String("print"))
        return {};
    // An operator after print, such as an opening bracket or =, means this is no old-style
    // statement. The minus is let through because it can start a value: print -1 becomes
    // print(-1).
    const Lexeme &next = lx.at(1);
    if (next.kind == LexKind::Comment
        || (next.kind == LexKind::Op && next.text != QLatin1String("-")))
        return {};
    const int end = codeEnd(line, lx);
    const QString rest = line.mid(next.start, end - next.start);
    return {line.left(lx.first().start) + QStringLiteral("print(") + rest + QLatin1Char(')')
            + line.mid(end)};
}

QStringList conditionEquals(const QString &line)
{
    const QVector<Lexeme> lx = lexLine(line);
    const QString head = firstWord(lx);
    if (head != QLatin1String("if") && head != QLatin1String("elif")
        && head != QLatin1String("while"))
        return {};
    QString out = line;
    // Counts closing brackets as the loop walks from the right. An = within brackets may name an
    // argument, so it is kept: if f(a=1) = 2: becomes if f(a=1) == 2:.
    int depth = 0;
    bool changed = false;
    // Going backwards keeps the lexeme positions still to be visited valid while each replacement
    // makes the text one character longer.
    for (int k = lx.size() - 1; k >= 0; --k) {
        const QString &t = lx.at(k).text;
        if (t == QLatin1String(")") || t == QLatin1String("]") || t == QLatin1String("}"))
            ++depth;
        else if (t == QLatin1String("(") || t == QLatin1String("[") || t == QLatin1String("{"))
            --depth;
        else if (t == QLatin1String("=") && lx.at(k).kind == LexKind::Op && depth == 0) {
            out.replace(lx.at(k).start, 1, QStringLiteral("=="));
            changed = true;
        }
    }
    return changed ? QStringList{out} : QStringList();
}

QStringList closeQuote(const QString &line)
{
    const QVector<Lexeme> lx = lexLine(line);
    // If several strings are open, the last one is repaired.
    int open = -1;
    for (int k = 0; k < lx.size(); ++k)
        if (lx.at(k).kind == LexKind::String && !lx.at(k).closed)
            open = k;
    if (open < 0)
        return {};
    const Lexeme &string = lx.at(open);
    // The token may start with a prefix such as f or r, so the quote itself is searched for.
    int quoteAt = string.start;
    while (quoteAt < line.size() && line.at(quoteAt) != QLatin1Char('"')
           && line.at(quoteAt) != QLatin1Char('\''))
        ++quoteAt;
    const QChar quote = line.at(quoteAt);
    // The empty list is deliberate: only blanks are trimmed, and the open text is taken to run to
    // the end of the line.
    const int end = codeEnd(line, {});
    QStringList out;
    // Closed before the brackets and the colon that end the line...
    int before = end;
    // In an f-string the braces belong to the text.
    const bool formatted = string.text.at(0).toLower() == QLatin1Char('f')
                           || string.text.left(2).contains(QLatin1Char('f'), Qt::CaseInsensitive);
    // For print("merhaba) the walk back passes the bracket and gives print("merhaba"). In
    // print(f"{ad}) it stops at the brace, which gives print(f"{ad}").
    const QString tail = formatted ? QStringLiteral(")]:, ") : QStringLiteral(")]}:, ");
    while (before > quoteAt + 1 && tail.contains(line.at(before - 1)))
        --before;
    // Blanks passed on the way back are given to the text again, so print("a ) becomes print("a
    // ").
    while (before < end && line.at(before) == QLatin1Char(' '))
        ++before;
    if (before > quoteAt + 1 && before < end)
        out.append(line.left(before) + quote + line.mid(before));
    // ...or at the end of the line.
    out.append(line.left(end) + quote + line.mid(end));
    // A quote followed by nothing but closing marks closes a text whose opening quote is
    // missing: the text starts after the bracket, comma or operator before it.
    if (before <= quoteAt + 1) {
        // In print(merhaba") only a bracket follows the quote, so the walk goes left to the
        // opening bracket and puts a quote after it. This result goes first, as the likeliest
        // reading.
        int start = quoteAt;
        static const QString stops = QStringLiteral("(,=+[{");
        while (start > 0 && !stops.contains(line.at(start - 1)))
            --start;
        while (start < quoteAt && line.at(start) == QLatin1Char(' '))
            ++start;
        if (start < quoteAt)
            out.prepend(line.left(start) + quote + line.mid(start));
    }
    // A quote too many.
    out.append(line.left(quoteAt) + line.mid(quoteAt + 1));
    return out;
}

// Expects one of the three opening brackets; anything but ( and [ is answered with a brace.
QChar closerOf(QChar opener)
{
    return opener == QLatin1Char('(')   ? QLatin1Char(')')
           : opener == QLatin1Char('[') ? QLatin1Char(']')
                                        : QLatin1Char('}');
}

// Repairs in two passes: first wrong or surplus closing brackets are replaced or removed, then the
// missing ones are added. In [1, 2) the round bracket becomes a square one; in print(a)) the last
// one is removed.
QStringList balanceBrackets(const QString &line)
{
    const QVector<Lexeme> lx = lexLine(line);
    QString out = line;
    QVector<QChar> stack;
    QVector<std::pair<int, QString>> edits; // position in the line, replacement of one character
    for (const Lexeme &token : lx) {
        // Brackets inside strings and comments belong to other kinds of lexeme, so they are not
        // counted.
        if (token.kind != LexKind::Op || token.text.size() != 1)
            continue;
        const QChar c = token.text.at(0);
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            stack.append(c);
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (stack.isEmpty())
                edits.append({token.start, QString()}); // one too many
            else if (closerOf(stack.back()) != c)
                edits.append({token.start, QString(closerOf(stack.takeLast()))});
            else
                stack.removeLast();
        }
    }
    if (edits.isEmpty() && stack.isEmpty())
        return {};
    // Works from the right because removing a character shifts everything behind it.
    for (auto it = edits.crbegin(); it != edits.crend(); ++it)
        out.replace(it->first, 1, it->second);
    // The innermost bracket has to close first, so the stack is read from its top: print(a[0 needs
    // ]) in this order.
    QString closers;
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        closers += closerOf(*it);
    // The edits may have moved the tokens, so positions are read again from the edited text.
    const QVector<Lexeme> after = lexLine(out);
    int at = codeEnd(out, after);
    // In a block header the brackets belong before the colon, which is the last lexeme, or the
    // last but one when a comment follows.
    if (opensBlock(out)) {
        at = after.back().kind == LexKind::Comment ? after.at(after.size() - 2).start
                                                   : after.back().start;
        while (at > 0 && out.at(at - 1) == QLatin1Char(' '))
            --at;
    }
    QStringList results;
    // A call left open before a comparison is most often closed right before it:
    // "len(liste > 2" means "len(liste) > 2".
    if (closers.size() == 1 && closers.at(0) == QLatin1Char(')')) {
        static const QSet<QString> comparisons{"==", "!=", "<", ">", "<=", ">=", "and", "or", "in"};
        // Searches from the right for the opening bracket that has no partner; closed pairs on the
        // way cancel out through depth.
        int open = -1;
        int depth = 0;
        for (int k = after.size() - 1; k >= 0; --k) {
            const QString &t = after.at(k).text;
            if (after.at(k).kind != LexKind::Op)
                continue;
            if (t == QLatin1String(")") || t == QLatin1String("]") || t == QLatin1String("}"))
                ++depth;
            else if (t == QLatin1String("(") || t == QLatin1String("[")
                     || t == QLatin1String("{")) {
                if (depth == 0) {
                    open = k;
                    break;
                }
                --depth;
            }
        }
        // Only a bracket with a name before it can be a call. The loop then looks for the first
        // comparison outside inner brackets, with at least one lexeme between it and the opening
        // bracket.
        if (open > 0 && after.at(open - 1).kind == LexKind::Name) {
            int inner = 0;
            for (int k = open + 1; k < after.size(); ++k) {
                const QString &t = after.at(k).text;
                if (t == QLatin1String("(") || t == QLatin1String("["))
                    ++inner;
                else if (t == QLatin1String(")") || t == QLatin1String("]"))
                    --inner;
                else if (inner == 0 && comparisons.contains(t) && k > open + 1) {
                    int before = after.at(k).start;
                    while (before > 0 && out.at(before - 1) == QLatin1Char(' '))
                        --before;
                    results.append(QString(out).insert(before, QLatin1Char(')')));
                    break;
                }
            }
        }
    }
    // For if len(liste > 2: the earlier result is if len(liste) > 2: and this one is if len(liste
    // > 2):, so both readings are offered.
    results.append(QString(out).insert(at, closers));
    return results;
}

QStringList addColon(const QString &line)
{
    static const QSet<QString> heads{"if",    "elif", "else",   "for",     "while", "def",
                                     "class", "try",  "except", "finally", "with"};
    const QVector<Lexeme> lx = lexLine(line);
    if (!heads.contains(firstWord(lx)) || opensBlock(line))
        return {};
    // The colon goes right behind the code, so else  # not becomes else:  # not.
    const int end = codeEnd(line, lx);
    QString code = line.left(end);
    // "else if" is written "elif" only by those who know it: leave it to the learner.
    return {code + QLatin1Char(':') + line.mid(end)};
}

QStringList addCommas(const QString &line)
{
    const QVector<Lexeme> lx = lexLine(line);
    // Tells whether a token can end an item. Keywords cannot, so (a if b else c) gets no commas.
    const auto ends = [](const Lexeme &t) {
        return (t.kind == LexKind::Name && !core::isPythonKeyword(t.text))
               || t.kind == LexKind::Number || (t.kind == LexKind::String && t.closed)
               || t.text == QLatin1String(")") || t.text == QLatin1String("]");
    };
    // Tells whether a token can start an item. Opening brackets are left out, because a name
    // followed by one is a call or an index.
    const auto starts = [](const Lexeme &t) {
        return (t.kind == LexKind::Name && !core::isPythonKeyword(t.text))
               || t.kind == LexKind::Number || t.kind == LexKind::String;
    };
    QString out = line;
    int depth = 0;
    bool changed = false;
    QVector<int> at;
    for (int k = 0; k + 1 < lx.size(); ++k) {
        const QString &t = lx.at(k).text;
        if (lx.at(k).kind == LexKind::Op) {
            if (t == QLatin1String("(") || t == QLatin1String("[") || t == QLatin1String("{"))
                ++depth;
            else if (t == QLatin1String(")") || t == QLatin1String("]") || t == QLatin1String("}"))
                --depth;
        }
        // The depth already includes the current token, so after the inner bracket in (f(a) b) it
        // is still 1 and a comma is added. Outside brackets nothing is touched; [1 2] becomes [1,
        // 2].
        if (depth > 0 && ends(lx.at(k)) && starts(lx.at(k + 1)))
            at.append(lx.at(k).start + lx.at(k).text.size());
    }
    for (auto it = at.crbegin(); it != at.crend(); ++it) {
        out.insert(*it, QLatin1Char(','));
        changed = true;
    }
    return changed ? QStringList{out} : QStringList();
}

// New indentations for a line the interpreter reports an indentation error on.
QStringList reindent(const QStringList &lines, int index, const core::Finding &problem)
{
    const QString line = lines.at(index);
    const QString body = line.mid(indentationOf(line).size());
    QString previous;
    // Starts with the empty indentation, so the outermost level is among the choices even if no
    // line above uses it.
    QSet<QString> levels{QString()};
    for (int k = index - 1; k >= 0; --k) {
        // Blank lines and comments do not set Python's indentation, so they give neither a level
        // nor the previous line.
        if (lines.at(k).trimmed().isEmpty() || lines.at(k).trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (previous.isNull())
            previous = lines.at(k);
        levels.insert(indentationOf(lines.at(k)));
    }
    QStringList out;
    const QString expanded =
        QString(indentationOf(line)).replace(QLatin1Char('\t'), QStringLiteral("    "));
    if (problem.rule == QLatin1String("TabError")
        || indentationOf(line).contains(QLatin1Char('\t')))
        out.append(expanded + body);
    // The first line of code has no block to belong to, so it can only start at the margin.
    if (previous.isNull())
        return out << body;
    const QString base = indentationOf(previous);
    if (problem.message.startsWith(QLatin1String("expected an indented block")))
        out.append(base + QStringLiteral("    ") + body);
    else if (problem.message.startsWith(QLatin1String("unexpected indent")))
        out.append(base + body);
    else if (problem.message.startsWith(QLatin1String("unindent does not match"))) {
        // The levels of the lines before, nearest to the line's own first, deeper first.
        QStringList sorted(levels.cbegin(), levels.cend());
        // For a line indented by 6 under levels 0, 4 and 8, the distances are 6, 2 and 2. The tie
        // goes to the deeper level, so the order is 8, 4, 0.
        std::sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) {
            const int da = std::abs(a.size() - expanded.size());
            const int db = std::abs(b.size() - expanded.size());
            return da != db ? da < db : a.size() > b.size();
        });
        for (const QString &level : sorted)
            out.append(level + body);
    }
    return out;
}

} // namespace

QStringList repairCandidates(const QStringList &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return {};
    QString line = lines.at(index);
    line.remove(QLatin1Char('\r'));
    if (line.trimmed().isEmpty())
        return {};
    const Scope scope = programScope(lines, index);

    QStringList out;
    QStringList clean = lines;
    for (QString &l : clean)
        l.remove(QLatin1Char('\r'));
    const Outcome<hosted::LineProbe> probe =
        hosted::probeLine(clean.join(QLatin1Char('\n')), index + 1);
    std::optional<core::Finding> indentation;
    // Indentation is changed only if the interpreter reports the error on this very line; an error
    // elsewhere says nothing about it.
    if (probe && probe->syntax && probe->syntax->lineNumber() == index + 1
        && (probe->syntax->rule == QLatin1String("IndentationError")
            || probe->syntax->rule == QLatin1String("TabError")))
        indentation = probe->syntax;

    // Each step works on the text the earlier ones left. Quotes are straightened before open
    // strings are closed, and strings are closed before brackets are counted, since a bracket
    // within a string token is not seen.
    const std::vector<Step> steps{
        [&](const QString &l) {
            if (!indentation)
                return QStringList();
            // The draft is put into a copy of the program, because reindent compares it with the
            // lines above.
            QStringList program = clean;
            program[index] = l;
            return reindent(program, index, *indentation);
        },
        cleanCharacters,
        [&scope](const QString &l) { return renameMisspelt(l, scope); },
        printStatement,
        conditionEquals,
        closeQuote,
        balanceBrackets,
        addColon,
        addCommas,
    };
    // Every combination of the steps that apply, each step at most once, in this order.
    struct Draft
    {
        QString text;
        int repairs;
    };
    QVector<Draft> drafts{{line, 0}};
    for (const Step &step : steps) {
        // The count is fixed before the step adds drafts, so a step never works on its own
        // results. print("merhaba first gets its quote, then its bracket, and ends with 2 repairs.
        const int count = drafts.size();
        // Limits the growth of combinations. It is checked before each call of a step, so the last
        // call may go a little past 256.
        for (int d = 0; d < count && drafts.size() < 256; ++d) {
            for (const QString &alternative : step(drafts.at(d).text)) {
                // A text reached in two ways is kept once, with the repair count of the way found
                // first.
                const bool seen = std::any_of(drafts.cbegin(), drafts.cend(), [&](const Draft &x) {
                    return x.text == alternative;
                });
                if (!seen)
                    drafts.append({alternative, drafts.at(d).repairs + 1});
            }
        }
    }
    // Fewer repairs come first, and the stable sort keeps the order of the steps among equals.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft &a, const Draft &b) { return a.repairs < b.repairs; });
    for (const Draft &draft : drafts) {
        if (draft.repairs == 0)
            continue;
        // Styling can make different drafts equal, or turn one back into the original line, so
        // repeats are tested on the styled text.
        const QString styled = styledLine(draft.text);
        if (!out.contains(styled) && styled != line)
            out.append(styled);
    }
    return out;
}

std::optional<FixOffer> offerFromAnswer(const QStringList &lines, int target, const QString &answer)
{
    // Refuses an index outside the program and answers that are not a line of code: empty ones,
    // comments, texts ending in ".." and the marker word for an indentation error.
    if (target < 0 || target >= lines.size() || answer.trimmed().isEmpty()
        || answer.startsWith(QLatin1Char('#')) || answer.endsWith(QLatin1String(".."))
        || answer.startsWith(QLatin1String("girintihatasi")))
        return std::nullopt;
    QString line = lines.at(target);
    line.remove(QLatin1Char('\r'));
    // The answer's own indentation is replaced by that of the target line. The offer has not been
    // tested yet; chooseFix does that for the offers it is given.
    return FixOffer{target, styledLine(indentationOf(line) + answer.trimmed()), false};
}

std::optional<FixOffer> chooseFix(const QStringList &lines, const QVector<FixOffer> &suggested,
                                  int row)
{
    // The first offer that passes is returned at once, so the order of the list is its order of
    // preference.
    for (const FixOffer &offer : suggested)
        if (gateFix(lines, offer.line, offer.text).passed)
            return offer;

    QVector<int> targets;
    // Drops indexes outside the program and repeats, so the callers below need no checks and no
    // line is tried twice.
    const auto add = [&](int index) {
        if (index >= 0 && index < lines.size() && !targets.contains(index))
            targets.append(index);
    };
    add(row);
    QStringList clean = lines;
    for (QString &l : clean)
        l.remove(QLatin1Char('\r'));
    // Only the syntax error is of interest here, so the line number 1 passed to the probe is just
    // a placeholder.
    const Outcome<hosted::LineProbe> probe = hosted::probeLine(clean.join(QLatin1Char('\n')), 1);
    if (probe && probe->syntax && probe->syntax->lineNumber() > 0)
        add(probe->syntax->line());
    // The line above comes last: an open bracket or quote there can show up as an error one line
    // further down.
    add(row - 1);
    // Stops at the first candidate that passes the gate, so an earlier line wins even if a later
    // one would need fewer repairs.
    for (const int index : targets)
        for (const QString &candidate : repairCandidates(lines, index))
            if (gateFix(lines, index, candidate).passed)
                return FixOffer{index, candidate, true};
    return std::nullopt;
}

} // namespace kelva::checks
