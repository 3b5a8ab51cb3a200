/*
 * Turns a full name into what an avatar shows: up to two initials and a background colour.
 * initialsOf takes one code point from each of the first two words, and avatarColor looks the
 * first code point of such initials up in the table of userColor. The lookup is exact, so it
 * relies on initials that are upper-cased already.
 */
#include "portal/avatar.h"

#include <QStringList>
#include <QVector>

namespace kelva::portal {

namespace {
// The first character (code point) of `word`, upper-cased.
QString firstUpper(const QString &word)
{
    // `word` must not be empty, as its first character is read unchecked; initialsOf sees to that
    // by dropping empty pieces. A character beyond the 16-bit range takes two QChars, which are
    // joined here.
    const uint code = word.at(0).isHighSurrogate() && word.size() > 1
                          ? QChar::surrogateToUcs4(word.at(0), word.at(1))
                          : word.at(0).unicode();
    const uint upper = QChar::toUpper(code);
    return QString::fromUcs4(&upper, 1);
}
} // namespace

QString initialsOf(const QString &fullName)
{
    // "ali  can er" gives "AC": the double blank leaves no empty word and the third word is not
    // used.
    const QStringList words = fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString out;
    for (int i = 0; i < words.size() && i < 2; ++i)
        out += firstUpper(words.at(i));
    return out;
}

const QHash<QString, QString> &userColor()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QHash<QString, QString> table = {
        {QStringLiteral("A"), QStringLiteral("#f44336")},
        {QStringLiteral("B"), QStringLiteral("#E91E63")},
        {QStringLiteral("C"), QStringLiteral("#9C27B0")},
        {QStringLiteral("Ç"), QStringLiteral("#673AB7")},
        {QStringLiteral("D"), QStringLiteral("#3F51B5")},
        {QStringLiteral("E"), QStringLiteral("#2196F3")},
        {QStringLiteral("F"), QStringLiteral("#03A9F4")},
        {QStringLiteral("G"), QStringLiteral("#00BCD4")},
        {QStringLiteral("H"), QStringLiteral("#009688")},
        {QStringLiteral("I"), QStringLiteral("#4CAF50")},
        {QStringLiteral("İ"), QStringLiteral("#8BC34A")},
        {QStringLiteral("J"), QStringLiteral("#CDDC39")},
        {QStringLiteral("K"), QStringLiteral("#FFEB3B")},
        {QStringLiteral("L"), QStringLiteral("#FFC107")},
        {QStringLiteral("M"), QStringLiteral("#FF9800")},
        {QStringLiteral("N"), QStringLiteral("#FF5722")},
        {QStringLiteral("O"), QStringLiteral("#795548")},
        {QStringLiteral("Ö"), QStringLiteral("#9E9E9E")},
        {QStringLiteral("P"), QStringLiteral("#37474F")},
        {QStringLiteral("R"), QStringLiteral("#f44380")},
        {QStringLiteral("S"), QStringLiteral("#E91EFF")},
        {QStringLiteral("Ş"), QStringLiteral("#9C2760")},
        {QStringLiteral("T"), QStringLiteral("#219613")},
        {QStringLiteral("U"), QStringLiteral("#7955F1")},
        {QStringLiteral("Ü"), QStringLiteral("#FF57F2")},
        {QStringLiteral("V"), QStringLiteral("#FFEB43")},
        {QStringLiteral("Y"), QStringLiteral("#CDDC16")},
        {QStringLiteral("Z"), QStringLiteral("#10a167")},
    };
    return table;
}

QString avatarColor(const QString &initials)
{
    if (initials.isEmpty())
        return QStringLiteral("#9400D3");
    // A surrogate pair is kept whole. "AC" looks up "A" and gives "#f44336".
    const QString first = initials.at(0).isHighSurrogate() ? initials.left(2) : initials.left(1);
    return userColor().value(first, QStringLiteral("#9400D3"));
}

} // namespace kelva::portal
