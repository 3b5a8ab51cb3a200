/*
 * Prepares text for comparison by reducing its characters, cutting it into words, lower-casing and
 * stemming. word_token does the cutting: it filters characters, drops blank lines, collapses
 * blanks, mends hyphenated line ends and then scans for tokens. wordPreprocessing lower-cases and
 * stems those tokens, while sentencePreprocessing skips the tokeniser and works on the pieces
 * between blanks, so punctuation stays attached there.
 */
#include "chatbot/normaliser.h"

#include "chatbot/kwlist.h"
#include "chatbot/langaware.h"
#include "chatbot/pytext.h"
#include "chatbot/stemmer.h"

namespace kelva::chatbot {

namespace {

// Lists only characters beyond ASCII; _decode lets ASCII through by its own test.
bool isKept(char32_t c)
{
    switch (c) {
    case 0x00C7:
    case 0x00D6:
    case 0x00DC:
    case 0x00E7:
    case 0x00F6:
    case 0x00FC:
    case 0x011E:
    case 0x011F:
    case 0x0130:
    case 0x0131:
    case 0x015E:
    case 0x015F:
    case 0x2030:
    case 0x20AC:
    case 0x20BA: return true;
    default: return false;
    }
}

bool isAsciiLetter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The token pattern's main run: ASCII letters of either case, the digits when asked
// for, and everything from À to ž (which holds the Turkish letters).
bool isWordChar(char16_t c, bool numbers)
{
    return isAsciiLetter(c) || (numbers && c >= '0' && c <= '9') || (c >= 0x00C0 && c <= 0x017E);
}

// The run after an apostrophe: ASCII letters, matched case-insensitively the way the
// interpreter's regex engine does, which also lets in ı, İ, ſ and the Kelvin sign.
bool isSuffixChar(char16_t c)
{
    return isAsciiLetter(c) || c == 0x0131 || c == 0x0130 || c == 0x017F || c == 0x212A;
}

bool isApostrophe(char16_t c)
{
    return c == '\'' || c == 0x2019;
}

QStringList scanTokens(const QString &s, bool numbers)
{
    QStringList tokens;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        if (!isWordChar(s.at(i).unicode(), numbers)) {
            ++i;
            continue;
        }
        const int begin = i;
        while (i < n && isWordChar(s.at(i).unicode(), numbers))
            ++i;
        // An apostrophe joins the token only when a suffix letter follows directly. "Ali'nin" is
        // one token, but "Python'3" gives "Python" and, with numbers on, "3".
        if (i + 1 < n && isApostrophe(s.at(i).unicode()) && isSuffixChar(s.at(i + 1).unicode())) {
            // Steps over the apostrophe and the letter just tested.
            i += 2;
            while (i < n && isSuffixChar(s.at(i).unicode()))
                ++i;
        }
        tokens << s.mid(begin, i - begin);
    }
    return tokens;
}

// Carries the text before a line-end hyphen over to the next line. "prog-" followed by "ram yaz"
// leaves "prog" pending, then puts out "program" and "yaz" as separate lines. Several hyphenated
// lines in a row add up in pending.
QString joinHyphenatedLines(const QString &text)
{
    QStringList out;
    QString pending;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString piece = text::strip(raw);
        if (piece.endsWith(QLatin1Char('-'))) {
            pending += piece.left(piece.size() - 1);
        } else if (!pending.isEmpty()) {
            QStringList parts = piece.split(QLatin1Char(' '));
            // takeFirst has a piece to take even for an empty line, as split returns at least one.
            out << pending + parts.takeFirst();
            out << parts.join(QLatin1Char(' '));
            pending.clear();
        } else {
            out << piece;
        }
    }
    // A text that ends in a hyphen keeps its last part, without the hyphen.
    if (!pending.isEmpty())
        out << pending;
    return out.join(QLatin1Char('\n'));
}

QString collapseBlanks(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        // Only the blank character is collapsed; runs of tabs stay as they are.
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += c;
    }
    return out;
}

} // namespace

QString to_lower(const QString &word)
{
    return TurkishStr(word).lower().text();
}

QString convertToLowercase(const QString &word)
{
    if (!word.isEmpty()) {
        // The ordinary mapping has to be tried first: the Turkish one turns "STRING" into
        // "strıng", which the keyword list does not hold. A word outside the list, such as "KAPI",
        // goes on to become "kapı".
        const QString plain = text::lower(word);
        if (iskeyword(plain))
            return plain;
    }
    return to_lower(word);
}

QString convertSentenceToLowercase(const QString &sentence)
{
    QStringList pieces = sentence.split(QLatin1Char(' '));
    for (QString &p : pieces)
        p = convertToLowercase(p);
    return pieces.join(QLatin1Char(' '));
}

QString unitoascii(const QString &string)
{
    for (const QChar c : string) {
        if (c.unicode() >= 0x80)
            return _decode(string);
    }
    return string;
}

QString _decode(const QString &string)
{
    QString out;
    // Going by code points makes a surrogate pair one character, so it is dropped whole and never
    // split.
    for (const char32_t c : string.toUcs4()) {
        if (isKept(c) || c < 0x80)
            out += QString::fromUcs4(&c, 1);
        // Anything else would be looked up in a per-block transliteration table; none
        // is shipped, so the character is dropped.
    }
    return out;
}

QStringList word_token(const QString &utext, bool numbers, const QSet<QString> &sw)
{
    QString text = unitoascii(utext);
    text.replace(QStringLiteral("''"), QStringLiteral("\""));

    // Blank lines must go before the hyphen step; otherwise an empty line after "prog-" would take
    // up the pending part and the word would stay broken.
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!text::strip(line).isEmpty())
            lines << line;
    }
    text = joinHyphenatedLines(collapseBlanks(lines.join(QLatin1Char('\n'))));

    QStringList tokens;
    for (const QString &t : scanTokens(text, numbers)) {
        // The lookup uses to_lower and not convertToLowercase, so "PRINT" is looked up as "prınt"
        // even though it is a keyword.
        if (!sw.contains(to_lower(t)))
            tokens << t;
    }
    return tokens;
}

QStringList cleanStopWords(const QString &text)
{
    return word_token(text);
}

QStringList wordPreprocessing(const QString &sentence)
{
    QStringList stems;
    for (const QString &token : cleanStopWords(sentence))
        stems << stem(convertToLowercase(token));
    return stems;
}

QString sentencePreprocessing(const QString &sentence)
{
    // Two blanks in a row give an empty piece, so stem is called with an empty text as well.
    QStringList pieces = sentence.split(QLatin1Char(' '));
    for (QString &p : pieces)
        p = stem(convertToLowercase(p));
    return pieces.join(QLatin1Char(' '));
}

} // namespace kelva::chatbot
