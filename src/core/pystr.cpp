/*
 * Splits, strips, measures and parses QString text by the rules of Python's str and int, with one
 * helper for floor division. Where a character may need two UTF-16 units, the text is widened to
 * code points by points(), scanned by index, and cut back into strings by fromPoints(). isSpace()
 * and isLineBreak() are the shared tables behind splitting and stripping. The functions leave
 * their arguments unchanged and can be called in any order.
 */
#include "core/pystr.h"

#include <QRegularExpression>
#include <QVector>

#include <limits>

namespace kelva::core::pystr {

namespace {

QVector<uint> points(const QString &s)
{
    return s.toUcs4();
}

// Not QString::fromUcs4: it would take a leading U+FEFF for a byte-order mark and drop it.
QString fromPoints(const QVector<uint> &p, int from, int to)
{
    QString out;
    out.reserve(to - from);
    for (int i = from; i < to; ++i) {
        // Code points above U+FFFF take two UTF-16 units, high half first.
        if (QChar::requiresSurrogates(p[i])) {
            out += QChar(QChar::highSurrogate(p[i]));
            out += QChar(QChar::lowSurrogate(p[i]));
        } else {
            out += QChar(static_cast<ushort>(p[i]));
        }
    }
    return out;
}

template <typename Pred>
QString stripWith(const QString &s, bool left, bool right, Pred inSet)
{
    const QVector<uint> p = points(s);
    int from = 0;
    int to = p.size();
    if (left)
        while (from < to && inSet(p[from]))
            ++from;
    // Stops at `from`, so a text made up only of stripped characters gives an empty result and the
    // ends never cross.
    if (right)
        while (to > from && inSet(p[to - 1]))
            --to;
    return fromPoints(p, from, to);
}

// Every white space character lies in the Basic Multilingual Plane and no half of a
// surrogate pair is white space, so the UTF-16 units can be read as they are.
QString stripSpace(const QString &s, bool left, bool right)
{
    int from = 0;
    int to = s.size();
    if (left)
        while (from < to && isSpace(s[from].unicode()))
            ++from;
    if (right)
        while (to > from && isSpace(s[to - 1].unicode()))
            --to;
    if (s.isNull())
        return QString(0, QChar()); // empty, as for any other text
    return s.mid(from, to - from);
}

} // namespace

// Knows single characters only; splitlines() joins "\r\n" into one break itself.
bool isLineBreak(char32_t c)
{
    switch (c) {
    case '\n':
    case '\r':
    case 0x0b:
    case 0x0c:
    case 0x1c:
    case 0x1d:
    case 0x1e:
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

// Wider than isLineBreak(): every line break is also a space, as are U+001F, tab and the blanks.
// The range in the default case ends at U+200A, so the zero-width space U+200B is not one.
bool isSpace(char32_t c)
{
    switch (c) {
    case 0x09:
    case 0x0a:
    case 0x0b:
    case 0x0c:
    case 0x0d:
    case 0x1c:
    case 0x1d:
    case 0x1e:
    case 0x1f:
    case 0x20:
    case 0x85:
    case 0xa0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202f:
    case 0x205f:
    case 0x3000: return true;
    default: return c >= 0x2000 && c <= 0x200a;
    }
}

// Counts code points, not UTF-16 units: "a" followed by U+1F600 has size() 3 and length 2. An
// unpaired surrogate counts as one.
int length(const QString &s)
{
    int n = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// Runs of white space separate words and never give empty entries: "  a b " becomes "a", "b", and
// a blank text gives an empty list.
QStringList split(const QString &s)
{
    const QVector<uint> p = points(s);
    QStringList out;
    int i = 0;
    while (i < p.size()) {
        while (i < p.size() && isSpace(p[i]))
            ++i;
        const int start = i;
        while (i < p.size() && !isSpace(p[i]))
            ++i;
        if (i > start)
            out << fromPoints(p, start, i);
    }
    return out;
}

// Here every separator counts, so "a,,b" split at "," gives "a", "", "b".
QStringList split(const QString &s, const QString &sep)
{
    return s.split(sep, Qt::KeepEmptyParts);
}

QStringList splitlines(const QString &s)
{
    const QVector<uint> p = points(s);
    QStringList out;
    int start = 0;
    int i = 0;
    while (i < p.size()) {
        if (!isLineBreak(p[i])) {
            ++i;
            continue;
        }
        out << fromPoints(p, start, i);
        // Steps onto the "\n" of a "\r\n", so the pair ends one line rather than two.
        if (p[i] == '\r' && i + 1 < p.size() && p[i + 1] == '\n')
            ++i;
        start = ++i;
    }
    // Text after the last break is a line, but a final break adds no empty one: "a\r\nb\n" gives
    // "a", "b".
    if (start < p.size())
        out << fromPoints(p, start, p.size());
    return out;
}

QString strip(const QString &s)
{
    return stripSpace(s, true, true);
}
QString lstrip(const QString &s)
{
    return stripSpace(s, true, false);
}
QString rstrip(const QString &s)
{
    return stripSpace(s, false, true);
}

// `chars` is a set, not a prefix or suffix: stripping "ab" from "abcba" leaves "c".
QString strip(const QString &s, const QString &chars)
{
    const QVector<uint> set = points(chars);
    return stripWith(s, true, true, [&set](uint c) { return set.contains(c); });
}

QString replaceFirst(const QString &s, const QString &old, const QString &with)
{
    const int at = s.indexOf(old);
    if (at < 0)
        return s;
    return s.left(at) + with + s.mid(at + old.size());
}

// Accepts surrounding white space, one sign and single underscores between digits: " +1_000 "
// gives 1000, while "_1", "1_" and "1__0" give nothing.
std::optional<int> toInt(const QString &s)
{
    const QString t = strip(s);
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
        // Digits of other scripts count too: U+0663 is 3.
        const int d = t[i].digitValue();
        if (d < 0)
            return std::nullopt;
        value = value * 10 + d;
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // The limit applies before the sign, which makes the accepted range -2147483647 to
        // 2147483647.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
        lastWasDigit = true;
    }
    if (!lastWasDigit)
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

bool isDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch.digitValue() < 0)
            return false;
    return true;
}

// Breaks only at "\r\n", "\r" and "\n"; the other characters of isLineBreak() stay in the lines.
// "\r\n" comes first in the pattern, or it would match as two breaks. Just one empty last entry is
// removed: "a\n\n" gives "a", "".
QStringList splitLineEnds(const QString &s)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = s.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// C++ division rounds toward zero, so an inexact quotient of operands with different signs is
// lowered by one: -7 / 2 is -3 and becomes -4. `b` must not be 0.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace kelva::core::pystr
