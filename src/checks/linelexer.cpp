/*
 * Cuts one line of Python text into lexemes from left to right, keeping nothing from one line to
 * the next. lexLine picks the kind from the first character of a piece, and the chosen branch sets
 * where the piece ends. The next piece starts there, at least one character further on, so the
 * loop always finishes.
 */
#include "checks/linelexer.h"

#include <QSet>

namespace kelva::checks {

namespace {

bool startsName(QChar c)
{
    // Combining marks count as part of a name, so a letter typed as a base plus a separate accent
    // does not split the word.
    return c.isLetter() || c == QLatin1Char('_') || c.isMark();
}

bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

bool isStringPrefix(const QString &word)
{
    static const QSet<QString> prefixes{"r", "u", "b", "f", "br", "rb", "fr", "rf"};
    return prefixes.contains(word.toLower());
}

// Longest first, so that "**=" is not read as "**" and "=".
const QStringList &operators()
{
    static const QStringList list{
        "**=", "//=", ">>=", "<<=", "...", "->", ":=", "==", "!=", "<=", ">=", "**",
        "//",  "+=",  "-=",  "*=",  "/=",  "%=", "&=", "|=", "^=", "@=", "<<", ">>",
        "+",   "-",   "*",   "/",   "%",   "@",  "&",  "|",  "^",  "~",  "<",  ">",
        "(",   ")",   "[",   "]",   "{",   "}",  ",",  ":",  ";",  ".",  "=",  "!"};
    return list;
}

// The end of the string that opens at `from` (its quote), or the line's end.
int stringEnd(const QString &line, int from, bool *closed)
{
    const QChar quote = line.at(from);
    // An empty string '' is not taken for a triple quote: three equal quotes are needed, and with
    // width 1 the second quote closes it at once.
    const bool triple = line.mid(from, 3) == QString(3, quote);
    const int width = triple ? 3 : 1;
    int i = from + width;
    while (i < line.size()) {
        // A backslash hides the character after it, so the middle quote in 'a\'b' does not close
        // the string. After a backslash at the very end i passes the line's size; the loop then
        // stops and the string counts as unclosed.
        if (line.at(i) == QLatin1Char('\\')) {
            i += 2;
            continue;
        }
        if (line.mid(i, width) == QString(width, quote)) {
            *closed = true;
            return i + width;
        }
        ++i;
    }
    *closed = false;
    return line.size();
}

} // namespace

bool isInvisibleOrOddSpace(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x200B && u <= 0x200F) || u == 0x2060 || u == 0xFEFF || u == 0x00AD || u == 0x00A0
           || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x3000;
}

bool isSmartQuote(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x2018 && u <= 0x201F) || u == 0x2032 || u == 0x2033 || u == 0x00AB || u == 0x00BB;
}

QString indentationOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == QLatin1Char(' ') || line.at(n) == QLatin1Char('\t')))
        ++n;
    return line.left(n);
}

bool isRepairPunctuation(const Lexeme &lexeme)
{
    static const QSet<QString> marks{"(", ")", "[", "]", "{", "}", ":", ","};
    return lexeme.kind == LexKind::Op && marks.contains(lexeme.text);
}

QVector<Lexeme> lexLine(const QString &line)
{
    QVector<Lexeme> out;
    const int n = line.size();
    int i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
            || c == QLatin1Char('\f')) {
            ++i;
            continue;
        }
        Lexeme lexeme;
        lexeme.start = i;
        int end = i + 1;
        if (c == QLatin1Char('#')) {
            lexeme.kind = LexKind::Comment;
            end = n;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            lexeme.kind = LexKind::String;
            end = stringEnd(line, i, &lexeme.closed);
        } else if (startsName(c)) {
            while (end < n && continuesName(line.at(end)))
                ++end;
            const QString word = line.mid(i, end - i);
            if (end < n && (line.at(end) == QLatin1Char('"') || line.at(end) == QLatin1Char('\''))
                && isStringPrefix(word)) {
                lexeme.kind = LexKind::String;
                // The scan starts at the quote and not at the prefix, because stringEnd takes the
                // character it is given as the quote to look for.
                end = stringEnd(line, end, &lexeme.closed);
            } else {
                lexeme.kind = LexKind::Name;
            }
        } else if (c.isDigit()
                   || (c == QLatin1Char('.') && i + 1 < n && line.at(i + 1).isDigit())) {
            lexeme.kind = LexKind::Number;
            // Letters and dots are taken too, so 0x1F, 3.14 and even 12abc are one lexeme each. A
            // sign belongs to the number only right after an e: 1e-5 is one lexeme, 1-5 is three.
            while (end < n) {
                const QChar d = line.at(end);
                const QChar before = line.at(end - 1);
                if (d.isLetterOrNumber() || d == QLatin1Char('_') || d == QLatin1Char('.')
                    || ((d == QLatin1Char('+') || d == QLatin1Char('-'))
                        && (before == QLatin1Char('e') || before == QLatin1Char('E'))))
                    ++end;
                else
                    break;
            }
        } else {
            // Stays so when no operator matches. The lexeme is then one QChar wide, so an emoji
            // outside the basic plane gives two of them.
            lexeme.kind = LexKind::Other;
            for (const QString &op : operators()) {
                if (line.midRef(i, op.size()) == op) {
                    lexeme.kind = LexKind::Op;
                    end = i + op.size();
                    break;
                }
            }
        }
        lexeme.text = line.mid(i, end - i);
        out.append(lexeme);
        i = end;
    }
    return out;
}

} // namespace kelva::checks
