/*
 * Text helpers that follow Python's string and number rules on QString. They hold no state, and
 * trimming, word splitting and number reading share one notion of white space.
 */
#include "run/pytext.h"

#include <QRegularExpression>

#include <limits>

namespace kelva::run::py {

bool isSpace(QChar ch)
{
    // str.isspace() also counts the separators \x1c to \x1f.
    const ushort u = ch.unicode();
    return ch.isSpace() || (u >= 0x1c && u <= 0x1f);
}

QString strip(const QString &text)
{
    int b = 0, e = text.size();
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QString lstrip(const QString &text)
{
    int b = 0;
    while (b < text.size() && isSpace(text[b]))
        ++b;
    return text.mid(b);
}

// Digits of other scripts count as well as 0 to 9; empty text does not.
bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text)
        if (ch.digitValue() < 0)
            return false;
    return true;
}

// Runs of white space act as one separator and no empty words arise: "  a  b " gives "a" and "b".
QStringList splitWhitespace(const QString &text)
{
    QStringList words;
    QString current;
    for (QChar ch : text) {
        if (isSpace(ch)) {
            if (!current.isEmpty())
                words << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.isEmpty())
        words << current;
    return words;
}

QStringList splitLines(const QString &text)
{
    // The pair \r\n comes first in the pattern so that it counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // Only one empty piece at the end is dropped: "a\n" gives one line, "a\n\n" gives "a" and an
    // empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString replaceFirst(const QString &text, const QString &from, const QString &to)
{
    const int at = text.indexOf(from);
    if (at < 0)
        return text;
    return text.left(at) + to + text.mid(at + from.size());
}

// Reads an optional sign, then digits with single underscores between them: " -1_000 " gives
// -1000, while "_1", "1__0" and "1_" give nothing.
std::optional<int> toInt(const QString &text)
{
    const QString t = strip(text);
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    qint64 value = 0;
    bool lastWasDigit = false;
    for (; i < t.size(); ++i) {
        if (t[i] == u'_' && lastWasDigit && i + 1 < t.size()) {
            lastWasDigit = false;
            continue;
        }
        const int d = t[i].digitValue();
        if (d < 0)
            return std::nullopt;
        value = value * 10 + d;
        // Tested after every digit, so the 64-bit value can't overflow however long the text is.
        // The limit applies before the sign, so results lie between -2147483647 and 2147483647.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
        lastWasDigit = true;
    }
    if (!lastWasDigit)
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

} // namespace kelva::run::py
